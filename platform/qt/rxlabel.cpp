/*
 * Paints a word-wrapped caption, centred horizontally from the top edge, over an optional offset
 * copy in the shadow colour. The setters only store values and request a repaint, so several
 * changes before the event loop runs share one paintEvent.
 */
#include "rxlabel.h"

#include <QMouseEvent>
#include <QPainter>

TRxLabel::TRxLabel(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void TRxLabel::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TRxLabel::SetTextColor(const QColor& c)
{
    textColor_ = c;
    update();
}

void TRxLabel::SetShadow(const QColor& colour, int size, TShadowPosition pos)
{
    shadowColor_ = colour;
    shadowSize_ = size;
    shadowPos_ = pos;
    update();
}

void TRxLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    if (shadowSize_ > 0) {
        // Size 2 at spRightTop gives dx = 2 and dy = -2.
        const int dx = (shadowPos_ == spRightBottom || shadowPos_ == spRightTop) ? shadowSize_ : -shadowSize_;
        const int dy = (shadowPos_ == spRightBottom || shadowPos_ == spLeftBottom) ? shadowSize_ : -shadowSize_;
        p.setPen(shadowColor_);
        p.drawText(rect().translated(dx, dy), flags, caption_);
    }
    p.setPen(textColor_);
    p.drawText(rect(), flags, caption_);
}

void TRxLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // A press dragged off the label before the release is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
}
