// Small builders for the controls that the measurement window's pages place
// by hand, at the positions and sizes the form declares, and what the three
// recorder pages share: the bottom bar with its controls, the diagram's copy
// menu, the text copy through a hidden memo, and the diagram control as the
// recorders' logic draws on it.
#pragma once

#include "measure/logic/recorders.h"

#include <QFrame>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTimer;
class QWidget;
class TColorBox;
class TDefDiagram;
class TTrackBar;

// A beveled panel at x, y of w x h.
QFrame* Panel(QWidget* parent, const char* name, int x, int y, int w, int h,
              QFrame::Shadow bevel = QFrame::Raised);
// A label sized to its text (UTF-8) at x, y.
QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y);
// Moves `controls` side by side from column x on, `gap` pixels apart, each
// as wide as its text needs (a combo box: its widest item, so that every
// choice reads whole); their rows and heights stay. Returns the column after
// the last one.
int SideBySide(int x, std::initializer_list<QWidget*> controls, int gap = 4);
// A recorder page's vertical splitter filling `page`: the diagram above takes
// the page's growth, the bar of controls below keeps its height.
QSplitter* RecorderSplitter(QWidget* page, const char* name, QWidget* diagram, QWidget* bar);

// A callback for one of our controls' events: `handler` while `scope`
// lives, nothing once it is gone.
template <typename... Args>
std::function<void(Args...)> WhileAlive(QObject* scope, std::function<void()> handler)
{
    return [alive = QPointer<QObject>(scope), handler = std::move(handler)](Args...) {
        if (alive) handler();
    };
}

// The bottom bar of a recorder page below its diagram, and the bar's
// controls, made in the order the page asks for them: that order is their
// tab order. Each handler runs guarded and only while `scope` lives; a combo
// box's only for the user's choice, since Qt's index signal fires on changes
// by code as well, which the form's handlers must not see.
class RecorderBar {
public:
    // The rows of a bar of two, the Y-t and the bit recorder's: the run's
    // controls, then the colours.
    static constexpr int kRunRow = 4, kColourRow = 29, kTwoRowsHeight = 54;
    // The bar's width before the splitter sizes it to the page.
    static constexpr int kWidth = 430;

    // The bar, `height` high, and the splitter that holds `diagram` above it
    // and fills `page`.
    RecorderBar(QWidget* page, const char* splitterName, QWidget* diagram, const char* barName, int height,
                QObject* scope);

    QFrame* Bar() const { return bar_; }
    QSplitter* Splitter() const { return splitter_; }

    // The start/stop switch at `at`: vertical, 0 at the top as the class
    // library's track bar has it, at Position 1 with `tag`.
    TTrackBar* StartSwitch(const char* name, const QRect& at, int tag, std::function<void()> onChange);
    // A drop-down list of `items` on the row at y; its column and width come
    // with the rest of its row.
    QComboBox* DropDownList(const char* name, std::span<const char* const> items, int y,
                            std::function<void()> onChoice);
    // The range choice: the run table's items on the run row.
    QComboBox* RangeBox(const char* name, std::function<void()> onChoice);
    // "&Dauer" on the run row, unchecked.
    QCheckBox* DauerBox(const char* name);
    // A colour box of `style` on the row at y, showing clNavy.
    TColorBox* ColourBox(const char* name, int y, int style, std::function<void()> onChange);
    // The hidden memo that carries a text copy to the clipboard.
    QPlainTextEdit* CopyMemo(const char* name);

private:
    QObject* scope_;
    QFrame* bar_;
    QSplitter* splitter_;
};

// A recorder diagram's context menu: "Kopieren als Bild" and "Kopieren als
// Text", with their handlers, guarded, while `scope` lives.
struct CopyMenu {
    QMenu* Menu;
    QAction* Picture;
    QAction* Text;
};
CopyMenu RecorderCopyMenu(TDefDiagram* diagram, const char* menuName, const char* pictureName,
                          const char* textName, QObject* scope, std::function<void()> onPicture,
                          std::function<void()> onText);

// A recorder's timer, stopped, a child of `scope`: precise, since the
// shortest intervals (10 ms, 20 ms) need their ticks on time, not within Qt's
// 5 % slack. `onTick` runs guarded.
QTimer* RecorderTimer(QObject* scope, const char* name, std::function<void()> onTick);

// "Kopieren als Text": the memo is cleared and the text goes to the
// clipboard with its own bytes (a text edit would hand over its lines with LF
// alone), as a cut of the memo's whole text leaves it.
void CopyThroughMemo(QPlainTextEdit* memo, const std::string& text);

// A diagram control as the recorders' logic draws on it.
class RecorderDiagram final : public recorders::Diagram {
public:
    explicit RecorderDiagram(TDefDiagram& diagram) : diagram_(diagram) {}
    void SetColorLine(platform::TColor color) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    void DrawPoint(double x, double y) override;
    void SetXorPen(bool on) override;

private:
    TDefDiagram& diagram_;
};
