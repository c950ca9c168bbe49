#include "formparts.h"

#include "measure/controls/DefDiagram.h"
#include "platform/qt/canvas.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/colorbox.h"
#include "platform/qt/textbox.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

QFrame* Panel(QWidget* parent, const char* name, int x, int y, int w, int h, QFrame::Shadow bevel)
{
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameStyle(QFrame::Panel | bevel);
    p->setLineWidth(1);
    p->setGeometry(x, y, w, h);
    return p;
}

QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    return l;
}

int SideBySide(int x, std::initializer_list<QWidget*> controls, int gap)
{
    int right = x;
    for (QWidget* control : controls) {
        control->setGeometry(x, control->y(), control->minimumSizeHint().width(), control->height());
        right = x + control->width();
        x = right + gap;
    }
    return right;
}

QSplitter* RecorderSplitter(QWidget* page, const char* name, QWidget* diagram, QWidget* bar)
{
    auto* splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName(name);
    // Without this the user could drag the handle until the diagram or the bar vanished.
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(3);
    splitter->addWidget(diagram);
    splitter->addWidget(bar);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    // The page must not have a layout yet, because Qt refuses a second one.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    return splitter;
}

RecorderBar::RecorderBar(QWidget* page, const char* splitterName, QWidget* diagram, const char* barName, int height,
                         QObject* scope)
    : scope_(scope), bar_(Panel(nullptr, barName, 0, 0, kWidth, height))
{
    bar_->setMinimumHeight(height);
    splitter_ = RecorderSplitter(page, splitterName, diagram, bar_);
}

TTrackBar* RecorderBar::StartSwitch(const char* name, const QRect& at, int tag, std::function<void()> onChange)
{
    auto* s = new TTrackBar(Qt::Vertical, bar_);
    s->setObjectName(name);
    s->setRange(0, 1);
    s->setPageStep(1);
    s->setSingleStep(1);
    s->setInvertedAppearance(true);
    s->setInvertedControls(true);
    s->setValue(1);
    s->Tag = tag;
    s->setGeometry(at);
    platform::Connect(s, &TTrackBar::valueChanged, scope_, std::move(onChange));
    return s;
}

QComboBox* RecorderBar::DropDownList(const char* name, std::span<const char* const> items, int y,
                                     std::function<void()> onChoice)
{
    auto* box = new QComboBox(bar_);
    box->setObjectName(name);
    box->setEditable(false);
    for (const char* item : items) box->addItem(QString::fromUtf8(item));
    box->setGeometry(0, y, 0, 21);
    platform::Connect(box, &QComboBox::activated, scope_, std::move(onChoice));
    return box;
}

QComboBox* RecorderBar::RangeBox(const char* name, std::function<void()> onChoice)
{
    const char* items[recorders::kRunTable.size()];
    for (std::size_t i = 0; i < recorders::kRunTable.size(); ++i) items[i] = recorders::kRunTable[i].Text;
    return DropDownList(name, items, kRunRow, std::move(onChoice));
}

QCheckBox* RecorderBar::DauerBox(const char* name)
{
    auto* box = new QCheckBox(QString::fromUtf8("&Dauer"), bar_);
    box->setObjectName(name);
    box->setChecked(false);
    box->setGeometry(0, kRunRow + 2, 0, 17);
    return box;
}

TColorBox* RecorderBar::ColourBox(const char* name, int y, int style, std::function<void()> onChange)
{
    auto* box = new TColorBox(bar_, style);
    box->setObjectName(name);
    box->setGeometry(0, y, 0, 21);
    box->SetSelected(platform::clNavy);
    platform::Connect(box->OnChange, WhileAlive<TColorBox*>(scope_, std::move(onChange)));
    return box;
}

QPlainTextEdit* RecorderBar::CopyMemo(const char* name)
{
    auto* memo = new platform::TextBox(bar_);
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->hide();
    return memo;
}

CopyMenu RecorderCopyMenu(TDefDiagram* diagram, const char* menuName, const char* pictureName,
                          const char* textName, QObject* scope, std::function<void()> onPicture,
                          std::function<void()> onText)
{
    CopyMenu m{};
    m.Menu = new QMenu(diagram);
    m.Menu->setObjectName(menuName);
    m.Picture = m.Menu->addAction(QString::fromUtf8("Kopieren als Bild"));
    m.Picture->setObjectName(pictureName);
    m.Text = m.Menu->addAction(QString::fromUtf8("Kopieren als Text"));
    m.Text->setObjectName(textName);
    platform::Connect(m.Picture, &QAction::triggered, scope, std::move(onPicture));
    platform::Connect(m.Text, &QAction::triggered, scope, std::move(onText));
    diagram->SetPopupMenu(m.Menu);
    return m;
}

QTimer* RecorderTimer(QObject* scope, const char* name, std::function<void()> onTick)
{
    auto* timer = new QTimer(scope);
    timer->setObjectName(name);
    timer->setTimerType(Qt::PreciseTimer);
    platform::Connect(timer, &QTimer::timeout, scope, std::move(onTick));
    return timer;
}

void CopyThroughMemo(QPlainTextEdit* memo, const std::string& text)
{
    memo->clear();
    platform::ClipboardSetText(text);
}

void RecorderDiagram::SetColorLine(platform::TColor color) { diagram_.SetColorLine(color); }
void RecorderDiagram::DrawLine(double x1, double y1, double x2, double y2) { diagram_.DrawLine(x1, y1, x2, y2); }
void RecorderDiagram::DrawPoint(double x, double y) { diagram_.DrawPoint(x, y); }
void RecorderDiagram::SetXorPen(bool on) { diagram_.GetCanvas().Pen().Mode = on ? platform::pmXor : platform::pmCopy; }
