/*
 * Paints a wiring diagram into a new image at fixed pixel coordinates. The two chip boxes come
 * first, then the signal wires with their resistors, the supply circuit and the pin row at the
 * bottom. The order matters, because later shapes cover earlier ones. The helpers share one
 * painter, so a font or brush set in one step stays in force until it is set again.
 */
#include "startpicture.h"

#include <QPainter>
#include <QPainterPath>

namespace kit {

namespace {

constexpr int kSerialLeft = 28, kSerialRight = 118;
constexpr int kChipLeft = 292, kChipRight = 372;
constexpr int kBoxTop = 52, kBoxBottom = 222;

QFont LabelFont(int pixels, bool bold = false)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A resistor on a horizontal wire, centred at x, with its value above it.
void Resistor(QPainter& p, int x, int y, const QString& value)
{
    const QRect body(x - 17, y - 5, 34, 10);
    // The white fill hides the wire behind the body, so the wire must be drawn before its
    // resistor.
    p.fillRect(body, Qt::white);
    p.drawRect(body);
    p.setFont(LabelFont(10));
    p.drawText(QRect(x - 25, y - 19, 50, 13), Qt::AlignCenter, value);
}

void Dot(QPainter& p, int x, int y)
{
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(x, y), 3, 3);
    // Without this, a shape meant as an outline would be filled black if drawn after a dot.
    p.setBrush(Qt::NoBrush);
}

}  // namespace

QImage DrawStartPicture()
{
    QImage image(kStartPictureWidth, kStartPictureHeight, QImage::Format_RGB888);
    // The pixels of a new QImage are undefined, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));

    p.setFont(LabelFont(13, true));
    p.drawText(QRect(0, 6, kStartPictureWidth, 18), Qt::AlignCenter, "Kitvor ATtiny85: Programmieren über COM");

    // The USB-to-serial chip with its plug.
    p.fillRect(QRect(kSerialLeft, kBoxTop, kSerialRight - kSerialLeft, kBoxBottom - kBoxTop), QColor(232, 240, 250));
    p.drawRect(QRect(kSerialLeft, kBoxTop, kSerialRight - kSerialLeft, kBoxBottom - kBoxTop));
    p.setFont(LabelFont(13, true));
    // The origin moves to the middle of the text before the turn, so a rectangle centred on 0, 0
    // turns in place. The restore undoes both for the steps that follow.
    p.save();
    p.translate(kSerialLeft + 14, (kBoxTop + kBoxBottom) / 2);
    p.rotate(-90);
    p.drawText(QRect(-50, -9, 100, 18), Qt::AlignCenter, "CH340");
    p.restore();
    p.drawRect(QRect(8, 120, 20, 34));
    p.setFont(LabelFont(9));
    p.drawText(QRect(0, 156, 36, 12), Qt::AlignCenter, "USB");

    // The ATtiny85 as its eight-pin package.
    p.fillRect(QRect(kChipLeft, kBoxTop, kChipRight - kChipLeft, kBoxBottom - kBoxTop), QColor(236, 236, 236));
    p.drawRect(QRect(kChipLeft, kBoxTop, kChipRight - kChipLeft, kBoxBottom - kBoxTop));
    p.setFont(LabelFont(12, true));
    p.save();
    p.translate(kChipRight - 16, (kBoxTop + kBoxBottom) / 2);
    p.rotate(90);
    p.drawText(QRect(-50, -8, 100, 16), Qt::AlignCenter, "ATtiny85");
    p.restore();

    struct Wire {
        const char* serial;
        const char* pin;
        const char* pinNumber;
        int y;
        const char* resistor;
    };
    // The y of a row places its labels, pin number, wire and resistor together. The 124 of CTS is
    // written out again at the RXD junction below, so the two must change together.
    const Wire wires[] = {
        {"RTS", "PB0", "5", 76, "10 k"},
        {"CTS", "PB1", "6", 124, "1 k"},
        {"TXD", "PB2", "7", 164, "10 k"},
        {"DTR", "RES", "1", 204, "1 k"},
    };
    for (const auto& w : wires) {
        p.setFont(LabelFont(11));
        p.drawText(QRect(kSerialRight - 40, w.y - 7, 36, 14), Qt::AlignRight | Qt::AlignVCenter, w.serial);
        p.drawText(QRect(kChipLeft + 4, w.y - 7, 36, 14), Qt::AlignLeft | Qt::AlignVCenter, w.pin);
        p.setFont(LabelFont(9));
        p.drawText(QRect(kChipLeft - 18, w.y - 14, 14, 11), Qt::AlignCenter, w.pinNumber);
        p.drawLine(kSerialRight, w.y, kChipLeft, w.y);
        Resistor(p, 214, w.y, w.resistor);
    }
    // RXD joins CTS before the resistor: PB1 answers on both.
    const int rxdY = 100;
    p.setFont(LabelFont(11));
    p.drawText(QRect(kSerialRight - 40, rxdY - 7, 36, 14), Qt::AlignRight | Qt::AlignVCenter, "RXD");
    p.drawLine(kSerialRight, rxdY, 160, rxdY);
    // The resistor's body begins at 214 - 17 = 197, so a junction at x 160 lies on the serial side
    // of it.
    p.drawLine(160, rxdY, 160, 124);
    Dot(p, 160, 124);

    // Supply: +5 V on VCC, 100 nF from VCC to ground.
    const int vccX = 332, gndX = 332;
    p.drawLine(vccX, kBoxTop, vccX, 36);
    p.drawLine(vccX, 36, 396, 36);
    Dot(p, vccX, 36);
    p.setFont(LabelFont(11));
    p.drawText(QRect(vccX - 50, 26, 46, 14), Qt::AlignRight | Qt::AlignVCenter, "+5 V");
    p.setFont(LabelFont(9));
    p.drawText(QRect(vccX + 3, kBoxTop + 2, 40, 12), Qt::AlignLeft, "VCC 8");
    p.drawText(QRect(gndX + 3, kBoxBottom - 14, 40, 12), Qt::AlignLeft, "GND 4");
    p.drawLine(gndX, kBoxBottom, gndX, 240);
    p.drawLine(gndX, 240, 396, 240);
    p.drawLine(396, 36, 396, 128);
    // The capacitor's plates are 7 pixels apart; the wire stops at the upper one and goes on from
    // the lower one.
    p.drawLine(386, 128, 406, 128);
    p.drawLine(386, 135, 406, 135);
    p.drawLine(396, 135, 396, 240);
    Dot(p, gndX, 240);
    p.save();
    p.translate(406, 186);
    p.rotate(90);
    p.drawText(QRect(-30, -6, 60, 12), Qt::AlignCenter, "100 nF");
    p.restore();
    // The ground symbol is three lines of 24, 14 and 4 pixels, each centred on x 396.
    p.drawLine(384, 246, 408, 246);
    p.drawLine(389, 250, 403, 250);
    p.drawLine(394, 254, 398, 254);
    p.drawLine(396, 240, 396, 246);

    // The board's pin row.
    const char* pins[] = {"PB0", "PB1", "PB2", "PB3", "PB4", "VCC", "GND", "RES"};
    const int rowLeft = 56, pitch = 38, rowTop = 272;
    p.setFont(LabelFont(10));
    for (int i = 0; i < 8; ++i) {
        // The square, its inner contact and the label are all centred on x + 17. The last pin has
        // x = 56 + 7 * 38 = 322, so its label ends at 358, within the width of 414.
        const int x = rowLeft + i * pitch;
        p.fillRect(QRect(x + 9, rowTop, 16, 16), QColor(60, 60, 60));
        p.fillRect(QRect(x + 14, rowTop + 5, 6, 6), QColor(220, 180, 60));
        p.drawText(QRect(x - 2, rowTop + 18, 38, 14), Qt::AlignCenter, pins[i]);
    }
    p.drawText(QRect(0, rowTop - 16, kStartPictureWidth, 14), Qt::AlignCenter, "Anschlüsse der Platine");
    return image;
}

}  // namespace kit
