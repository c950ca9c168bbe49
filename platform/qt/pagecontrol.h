// A page control whose tabs stand in as many rows as its width needs, so
// that every tab shows at once; Qt's tab bar keeps one row and scrolls. The
// pages are reached by index as in a QTabWidget.
#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QStackedWidget;

class TPageControl : public QWidget {
public:
    explicit TPageControl(QWidget* parent = nullptr);

    // Appends a page with its tab; the index of the new page.
    int addTab(QWidget* page, const QString& caption);
    int count() const;
    // -1 while there is no page.
    int currentIndex() const;
    QWidget* currentWidget() const;
    // nullptr for an index outside the pages.
    QWidget* widget(int index) const;
    int indexOf(QWidget* page) const;
    // Empty for an index outside the pages.
    QString tabText(int index) const;
    // The tab of a page, which a click makes current; nullptr outside the pages.
    QAbstractButton* tabButton(int index) const;

    // An index outside the pages, or a widget that is no page, changes nothing.
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* page);

    // After every change of the current page, by a click, a key or code.
    std::function<void(int index)> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Rows;

    Rows* rows_;
    QButtonGroup* tabs_;
    QStackedWidget* pages_;
};
