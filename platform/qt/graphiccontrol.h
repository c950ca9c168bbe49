// The stand-in for the class library's window-less graphic control: a Qt
// widget that shows its own canvas. Paint draws on Canvas(), the picture of
// the control; Repaint paints at once and puts the picture on the screen in
// the same call, so a setter that repaints is synchronous as the programs
// expect. Qt's own paint events only show the picture, painting first when
// the size changed since.
#pragma once

#include "platform/qt/canvas.h"
#include "platform/core/colors.h"

#include <QWidget>

#include <exception>
#include <functional>

class QMenu;

namespace platform {

class GraphicControl : public QWidget {
public:
    explicit GraphicControl(QWidget* parent = nullptr);

    // The control's canvas, of the control's size once painted. What is
    // drawn on it outside Paint reaches the screen with Qt's update().
    ImageCanvas& Canvas() { return canvas_; }
    // Draws the whole control on Canvas().
    virtual void Paint() = 0;
    // Paint now, then show the picture at once (nothing to show while hidden).
    void Repaint();
    // The picture is out of date: the next paint event paints it first
    // (while hidden, the one when the control is shown again).
    void Invalidate();
    // How often Paint ran since creation.
    int PaintCount() const { return paintCount_; }

    // Size and place; a change of size resizes the canvas and repaints.
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(x(), y(), width, height()); }
    void SetHeight(int height) { SetBounds(x(), y(), width(), height); }
    TRect ClientRect() const { return {0, 0, width(), height()}; }

    // The control's colour: the parent's window colour while ParentColor is
    // set (the default), else its own; clWindow without a parent.
    TColor Color() const;
    // Sets the own colour and clears ParentColor.
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool on);

    // Free for the program's use; the windows keep bit values in it.
    int Tag = 0;

    // Mouse events and the context menu (not owned; nullptr: none).
    std::function<void(GraphicControl* sender)> OnClick;
    std::function<void(GraphicControl* sender)> OnDblClick;
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* PopupMenu() const { return popupMenu_; }

protected:
    // Called after the parent's colour changed while ParentColor is set.
    virtual void ParentColorChanged() {}
    // Paint now on behalf of one of Qt's events: an exception goes to the
    // paint error handler, since none may cross the event loop.
    void PaintFromEvent();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void PaintCanvas();

    ImageCanvas canvas_;
    int paintCount_ = 0;
    bool invalid_ = false;
    TColor color_ = clWindow;
    bool parentColor_ = true;
    bool pressed_ = false;
    QMenu* popupMenu_ = nullptr;
};

// Where an exception goes that escapes a Paint run by Qt's events (one run
// by Repaint reaches Repaint's caller instead). Returns the handler set
// before; an empty one restores the default, which writes the text to stderr.
using PaintErrorHandler = std::function<void(const std::exception& error)>;
PaintErrorHandler SetPaintErrorHandler(PaintErrorHandler handler);

// Stores a property's new value; false when the field held it already, for
// the setters that do nothing then.
template <class T>
bool StoreChanged(T& field, const T& value)
{
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace platform
