/*
 * Draws a lever switch and toggles it. A mouse press, the space bar and the caption's mnemonic all
 * end in SetStateOn, which stores the state, schedules a repaint and then fires the matching
 * event. The two pictures are painted by code on first use and shared by all switches; paintEvent
 * picks one by the state and places the caption above or below it.
 */
#include "rxswitch.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShortcutEvent>

namespace {

// The sixteen colours of the classic palette.
enum Colour : QRgb {
    Black = 0xFF000000, Maroon = 0xFF800000, Gray = 0xFF808080, Silver = 0xFFC0C0C0,
    White = 0xFFFFFFFF, Red = 0xFFFF0000, Green = 0xFF008000, Lime = 0xFF00FF00,
};

// A slot with a lever: up and a green light when on, down and a dark red one when off.
QImage DrawSwitch(bool on)
{
    QImage img(15, 26, QImage::Format_Indexed8);
    img.setColorTable({0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080,
                       0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF,
                       0xFF00FFFF, 0xFFFFFFFF});
    // Painted in RGB32 first, as QPainter cannot draw on an indexed image.
    QImage rgb(15, 26, QImage::Format_RGB32);
    rgb.fill(Silver);
    QPainter p(&rgb);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Plate with a sunken slot.
    p.setPen(QColor::fromRgb(White));
    p.drawLine(0, 0, 14, 0);
    p.drawLine(0, 0, 0, 25);
    p.setPen(QColor::fromRgb(Gray));
    p.drawLine(14, 1, 14, 25);
    p.drawLine(1, 25, 14, 25);
    p.fillRect(5, 3, 5, 16, QColor::fromRgb(Black));
    // Lever.
    const int top = on ? 3 : 11;
    // The slot spans rows 3 to 18; the lever covers rows 3 to 10 when on and 11 to 18 when off.
    p.fillRect(4, top, 7, 8, QColor::fromRgb(Gray));
    p.setPen(QColor::fromRgb(White));
    p.drawLine(4, top, 10, top);
    p.drawLine(4, top, 4, top + 7);
    p.setPen(QColor::fromRgb(Black));
    p.drawLine(11, top, 11, top + 7);
    p.drawLine(4, top + 8, 11, top + 8);
    // Light.
    p.fillRect(5, 21, 5, 3, QColor::fromRgb(on ? Lime : Maroon));
    p.end();
    // Keep it to the 16 colours.
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 15; ++x) {
            const QRgb c = rgb.pixel(x, y);
            // A colour missing from the table would turn black, index 0, so paint with palette
            // colours and keep antialiasing off.
            int index = 0;
            for (int i = 0; i < 16; ++i)
                if (img.color(i) == c) index = i;
            img.setPixel(x, y, uint(index));
        }
    return img;
}

}  // namespace

TRxSwitch::TRxSwitch(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

const QImage& TRxSwitch::OnPicture()
{
    static const QImage img = DrawSwitch(true);
    return img;
}

const QImage& TRxSwitch::OffPicture()
{
    static const QImage img = DrawSwitch(false);
    return img;
}

void TRxSwitch::SetStateOn(bool on)
{
    if (on == stateOn_) return;
    // Stored before the events fire, so a handler reads the new state. A handler that sets the
    // state back recurses, and the tests on the parameter `on` keep this call from firing the
    // other event as well.
    stateOn_ = on;
    update();
    if (on && OnOn) OnOn(this);
    if (!on && OnOff) OnOff(this);
}

void TRxSwitch::SetCaption(const QString& caption)
{
    caption_ = caption;
    // The old mnemonic is released first, or its key would stay grabbed; id 0 stands for no
    // shortcut.
    if (shortcutId_) releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    if (!mnemonic.isEmpty()) shortcutId_ = grabShortcut(mnemonic);
    update();
}

void TRxSwitch::SetTextPosition(TTextPos pos)
{
    textPos_ = pos;
    update();
}

void TRxSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage& pic = stateOn_ ? OnPicture() : OffPicture();
    const int textHeight = textPos_ == tpNone ? 0 : fontMetrics().height();
    const int x = (width() - pic.width()) / 2;
    const int picTop = textPos_ == tpAbove ? textHeight : 0;
    p.drawImage(x, picTop, pic);
    if (textPos_ == tpNone) return;
    const QRect textRect(0, textPos_ == tpAbove ? 0 : pic.height(), width(), textHeight);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(textRect, int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic), caption_);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        // Pulled in by one, as a 1-pixel pen draws a rectangle's right and bottom edges one pixel
        // outside it.
        p.drawRect(textRect.adjusted(0, 0, -1, -1));
    }
}

void TRxSwitch::mousePressEvent(QMouseEvent* e)
{
    // Toggles on the press. Qt passes a double-click's second press here too, so a double-click
    // toggles twice.
    if (e->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    SetStateOn(!stateOn_);
}

void TRxSwitch::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
        SetStateOn(!stateOn_);
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TRxSwitch::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == shortcutId_) {
        setFocus(Qt::ShortcutFocusReason);
        SetStateOn(!stateOn_);
        return true;
    }
    return QWidget::event(e);
}
