#include "pagecontrol.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// A tab, drawn by the style as the tab of a tab bar.
class Tab final : public QAbstractButton {
public:
    Tab(const QString& caption, QWidget* parent) : QAbstractButton(parent)
    {
        setText(caption);
        setCheckable(true);
        // The rows take the focus as one, as a tab bar does.
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        ensurePolished();
        QStyleOptionTab option;
        InitStyleOption(option);
        const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
        const QSize contents(textSize.width() + style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this),
                             textSize.height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this));
        return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this);
    }

    QStyleOptionTab::TabPosition position = QStyleOptionTab::OnlyOneTab;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionTab option;
        InitStyleOption(option);
        QStylePainter painter(this);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }

private:
    void InitStyleOption(QStyleOptionTab& option) const
    {
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.text = text();
        option.position = position;
        option.state &= ~QStyle::State_HasFocus;
        if (isChecked()) {
            option.state |= QStyle::State_Selected;
            if (parentWidget()->hasFocus()) option.state |= QStyle::State_HasFocus;
        }
        if (isDown()) option.state |= QStyle::State_Sunken;
    }
};

}  // namespace

// The tabs, left to right, a new row begun where the next tab would cross
// the right edge.
class TPageControl::Rows final : public QWidget {
public:
    explicit Rows(TPageControl* control) : QWidget(control), control_(control)
    {
        setFocusPolicy(Qt::TabFocus);
    }

    void Add(Tab* tab)
    {
        tabs_.push_back(tab);
        tab->show();
        updateGeometry();
        Place(width(), true);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return Place(width, false); }

    QSize sizeHint() const override
    {
        int width = 0;
        for (const Tab* tab : tabs_) width += tab->sizeHint().width();
        return {width, RowHeight()};
    }

    QSize minimumSizeHint() const override
    {
        int width = 0;
        for (const Tab* tab : tabs_) width = std::max(width, tab->sizeHint().width());
        return {width, RowHeight()};
    }

protected:
    bool event(QEvent* event) override
    {
        // A tab's size changed (its font or style): the rows are laid anew.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            Place(width(), true);
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { Place(width(), true); }

    void focusInEvent(QFocusEvent*) override { RepaintTabs(); }
    void focusOutEvent(QFocusEvent*) override { RepaintTabs(); }

    void keyPressEvent(QKeyEvent* event) override
    {
        const int step = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (step == 0 || control_->count() == 0) {
            QWidget::keyPressEvent(event);
            return;
        }
        control_->setCurrentIndex(std::clamp(control_->currentIndex() + step, 0, control_->count() - 1));
    }

private:
    int RowHeight() const
    {
        int height = 0;
        for (const Tab* tab : tabs_) height = std::max(height, tab->sizeHint().height());
        return height;
    }

    void RepaintTabs()
    {
        for (Tab* tab : tabs_) tab->update();
    }

    // The height of the rows at `width`; with `move`, the tabs go there.
    int Place(int width, bool move) const
    {
        if (tabs_.empty()) return 0;
        const int height = RowHeight();
        int x = 0;
        int y = 0;
        std::size_t rowStart = 0;
        auto endRow = [&](std::size_t end) {
            if (!move) return;
            for (std::size_t i = rowStart; i < end; ++i) {
                const bool first = i == rowStart, last = i + 1 == end;
                tabs_[i]->position = first && last ? QStyleOptionTab::OnlyOneTab
                                     : first       ? QStyleOptionTab::Beginning
                                     : last        ? QStyleOptionTab::End
                                                   : QStyleOptionTab::Middle;
            }
        };
        for (std::size_t i = 0; i < tabs_.size(); ++i) {
            const int w = std::min(tabs_[i]->sizeHint().width(), std::max(width, 1));
            if (x > 0 && x + w > width) {
                endRow(i);
                rowStart = i;
                x = 0;
                y += height;
            }
            if (move) tabs_[i]->setGeometry(x, y, w, height);
            x += w;
        }
        endRow(tabs_.size());
        return y + height;
    }

    TPageControl* control_;
    std::vector<Tab*> tabs_;
};

TPageControl::TPageControl(QWidget* parent)
    : QWidget(parent), rows_(new Rows(this)), tabs_(new QButtonGroup(this)), pages_(new QStackedWidget(this))
{
    tabs_->setExclusive(true);
    pages_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(rows_);
    layout->addWidget(pages_, 1);
    // A tab goes to its page when it is pressed, as in a tab bar.
    connect(tabs_, &QButtonGroup::idPressed, this, [this](int index) { setCurrentIndex(index); });
    connect(pages_, &QStackedWidget::currentChanged, this, [this](int index) {
        if (QAbstractButton* tab = tabButton(index)) tab->setChecked(true);
        if (OnChange) OnChange(index);
    });
}

int TPageControl::addTab(QWidget* page, const QString& caption)
{
    auto* tab = new Tab(caption, rows_);
    const int index = pages_->count();
    tabs_->addButton(tab, index);
    rows_->Add(tab);
    pages_->addWidget(page);
    return index;
}

int TPageControl::count() const { return pages_->count(); }

int TPageControl::currentIndex() const { return pages_->currentIndex(); }

QWidget* TPageControl::currentWidget() const { return pages_->currentWidget(); }

QWidget* TPageControl::widget(int index) const { return pages_->widget(index); }

int TPageControl::indexOf(QWidget* page) const { return pages_->indexOf(page); }

QString TPageControl::tabText(int index) const
{
    const QAbstractButton* tab = tabButton(index);
    return tab ? tab->text() : QString();
}

QAbstractButton* TPageControl::tabButton(int index) const { return tabs_->button(index); }

void TPageControl::setCurrentIndex(int index)
{
    if (index >= 0 && index < count()) pages_->setCurrentIndex(index);
}

void TPageControl::setCurrentWidget(QWidget* page) { setCurrentIndex(indexOf(page)); }

void TPageControl::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and Ctrl+Shift+Tab go round the pages, as in a tab widget.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier) && count() > 1) {
        const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        setCurrentIndex((currentIndex() + (back ? count() - 1 : 1)) % count());
        return;
    }
    QWidget::keyPressEvent(event);
}
