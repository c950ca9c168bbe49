/*
 * Keeps a control's picture in its own canvas and separates painting it from showing it. Repaint
 * paints at once and lets exceptions reach its caller; Invalidate only sets a flag, and the next
 * paint event paints through PaintFromEvent, which catches them. Both ways meet in PaintCanvas,
 * which fits the canvas to the widget before Paint runs. Mouse events are turned into clicks with
 * one pressed flag.
 */
#include "graphiccontrol.h"

#include "platform/core/codepages.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

PaintErrorHandler& ErrorHandler()
{
    static PaintErrorHandler handler;
    return handler;
}

}  // namespace

PaintErrorHandler SetPaintErrorHandler(PaintErrorHandler handler)
{
    return std::exchange(ErrorHandler(), std::move(handler));
}

GraphicControl::GraphicControl(QWidget* parent) : QWidget(parent)
{
    // The control covers its whole area with its picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphicControl::PaintCanvas()
{
    if (canvas_.Width() != width() || canvas_.Height() != height()) canvas_.SetSize(width(), height());
    // Cleared before Paint, so an Invalidate called from within Paint still counts, and a Paint
    // that throws is not tried again at every paint event.
    invalid_ = false;
    ++paintCount_;
    Paint();
}

void GraphicControl::PaintFromEvent()
{
    try {
        PaintCanvas();
    } catch (const std::exception& e) {
        if (ErrorHandler())
            ErrorHandler()(e);
        else
            std::fprintf(stderr, "%s\n", Cp1252ToUtf8(e.what()).c_str());
    }
}

void GraphicControl::Invalidate()
{
    invalid_ = true;
    update();
}

void GraphicControl::Repaint()
{
    PaintCanvas();
    // Qt's repaint runs paintEvent before it returns; that finds the canvas fitted and valid, and
    // only shows it.
    if (isVisible()) repaint();
}

void GraphicControl::SetBounds(int left, int top, int width, int height)
{
    // Compared before setGeometry, which changes the size. While the control is hidden Qt holds
    // the resize event back, so Repaint is what fits the canvas then.
    const bool resized = width != this->width() || height != this->height();
    setGeometry(left, top, width, height);
    if (resized) Repaint();
}

TColor GraphicControl::Color() const
{
    if (parentColor_) {
        if (const QWidget* parent = parentWidget()) return FromQColor(parent->palette().color(parent->backgroundRole()));
    }
    return color_;
}

void GraphicControl::SetColor(TColor color)
{
    // Neither this nor SetParentColor marks the picture out of date; the caller asks for the
    // painting.
    color_ = color;
    parentColor_ = false;
}

void GraphicControl::SetParentColor(bool on) { parentColor_ = on; }

void GraphicControl::paintEvent(QPaintEvent*)
{
    if (invalid_ || canvas_.Width() != width() || canvas_.Height() != height()) PaintFromEvent();
    if (canvas_.Empty()) return;
    QPainter p(this);
    p.drawImage(0, 0, canvas_.Image());
}

void GraphicControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (canvas_.Width() != width() || canvas_.Height() != height()) PaintFromEvent();
}

void GraphicControl::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && parentColor_)
        ParentColorChanged();
}

void GraphicControl::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void GraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the control cancels the click, as does pressing another button while the
    // left one is held.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && OnClick) OnClick(this);
    QWidget::mouseReleaseEvent(event);
}

void GraphicControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The release after a double click is no second click.
    pressed_ = false;
    // Qt sends press, release, double click, release, so OnClick runs once and then OnDblClick
    // once.
    if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

void GraphicControl::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupMenu_)
        popupMenu_->popup(event->globalPos());
    else
        QWidget::contextMenuEvent(event);
}

}  // namespace platform
