// The pages that talk to the kit's firmware: "Interface" (port B's direction
// and output bits, the PWM output, the input pins and the two analog inputs,
// polled by Timer2) and "Scope" (one- and two-channel captures plotted onto
// the paint box).
#include "Torvimos85.h"

#include "RSCOM.h"
#include "Torvimos85_controls.h"
#include "kitfirmware.h"
#include "platform/core/numformat.h"
#include "platform/qt/canvas.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/vclapp.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>

namespace kit {

// The class library's paint box: what is drawn on it stays until the next
// clear; before the first one it shows the panel beneath.
class PaintBox final : public QWidget {
public:
    PaintBox(QWidget* parent, const char* name, QRect geometry) : QWidget(parent)
    {
        setObjectName(name);
        setGeometry(geometry);
    }
    platform::ImageCanvas& Canvas() { return canvas_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (canvas_.Empty()) return;
        QPainter p(this);
        p.drawImage(0, 0, canvas_.Image());
    }

private:
    platform::ImageCanvas canvas_;
};

namespace {

struct BoxRow {
    const char* name;
    const char* caption;
};
// CheckBox1 to CheckBox9: direction, output and input bits of PB0, PB3, PB4.
constexpr BoxRow kBitBoxes[9] = {
    {"CheckBox1", "ddrb.0"}, {"CheckBox2", "ddrb.3"}, {"CheckBox3", "ddrb.4"},
    {"CheckBox4", "portb.0"}, {"CheckBox5", "portb.3"}, {"CheckBox6", "portb.4"},
    {"CheckBox7", "pinb.0"}, {"CheckBox8", "pinb.3"}, {"CheckBox9", "pinb.4"},
};

void DrawTrace(platform::Canvas& canvas, const kitfirmware::Trace& trace)
{
    if (trace.empty()) return;
    canvas.MoveTo(trace.front().x, trace.front().y);
    for (std::size_t i = 1; i < trace.size(); ++i) canvas.LineTo(trace[i].x, trace[i].y);
}

}  // namespace

void TForm1::BuildInterfacePage(QWidget* panel)
{
    Label(panel, "Label7", "PWM am Ausgang B0", {16, 8});
    scrollBar1_ = new QScrollBar(Qt::Horizontal, panel);
    scrollBar1_->setObjectName("ScrollBar1");
    scrollBar1_->setGeometry(16, 28, 329, 17);
    scrollBar1_->setRange(0, 255);
    scrollBar1_->setPageStep(0);
    scrollBar1_->setValue(0);
    label13_ = Label(panel, "Label13", "0", {360, 30});
    label13_->setFixedWidth(40);
    platform::Connect(scrollBar1_, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    platform::Connect(Button(panel, "Button3", "PWM initialisieren ", {16, 56, 145, 25}), &QPushButton::clicked,
                      this, [this] { Button3Click(); });

    for (int i = 0; i < 9; ++i) {
        const int column = i / 3, row = i % 3;
        checkBoxes_[i] = CheckBox(panel, kBitBoxes[i].name, kBitBoxes[i].caption,
                                  {16 + 104 * column, 112 + 32 * row, 89, 17});
    }
    // Also when code changes a box, as the page entry and "PWM initialisieren " do.
    void (TForm1::*const clicks[6])() = {&TForm1::CheckBox1Click, &TForm1::CheckBox2Click, &TForm1::CheckBox3Click,
                                         &TForm1::CheckBox4Click, &TForm1::CheckBox5Click, &TForm1::CheckBox6Click};
    for (int i = 0; i < 6; ++i)
        platform::Connect(checkBoxes_[i], &QCheckBox::toggled, this, [this, c = clicks[i]] { (this->*c)(); });

    Label(panel, "Label15", "ADC2", {336, 96});
    edit2_ = StatusBox(panel, "Edit2", {336, 112, 97, 21});
    Label(panel, "Label12", "ADC3", {336, 152});
    edit3_ = StatusBox(panel, "Edit3", {336, 168, 97, 21});
}

void TForm1::BuildScopePage(QWidget* panel)
{
    paintBox1_ = new PaintBox(panel, "PaintBox1", {8, 8, 363, 258});
    platform::Connect(Button(panel, "Button4", "1 Kanal", {384, 8, 81, 25}), &QPushButton::clicked, this,
                      [this] { Button4Click(); });
    platform::Connect(Button(panel, "Button5", "2 Kanäle", {384, 40, 81, 25}), &QPushButton::clicked, this,
                      [this] { Button5Click(); });
}

void TForm1::InterfacePageEntry()
{
    PortPurge();
    // Each box that changes sends its bytes.
    for (int i = 0; i < 6; ++i) checkBoxes_[i]->setChecked(false);
}

void TForm1::SendDirectionBoxes()
{
    DdrB = kitfirmware::PinByte(checkBoxes_[0]->isChecked(), checkBoxes_[1]->isChecked(), checkBoxes_[2]->isChecked());
    kitfirmware::SendDirectionFirst(DdrB, PortB);
}

void TForm1::SendOutputBoxes()
{
    PortB = kitfirmware::PinByte(checkBoxes_[3]->isChecked(), checkBoxes_[4]->isChecked(), checkBoxes_[5]->isChecked());
    kitfirmware::SendOutputFirst(PortB, DdrB);
}

void TForm1::CheckBox1Click() { SendDirectionBoxes(); }
void TForm1::CheckBox2Click() { SendDirectionBoxes(); }
void TForm1::CheckBox3Click() { SendDirectionBoxes(); }
void TForm1::CheckBox4Click() { SendOutputBoxes(); }
void TForm1::CheckBox5Click() { SendOutputBoxes(); }
void TForm1::CheckBox6Click() { SendOutputBoxes(); }

void TForm1::ScrollBar1Change()
{
    label13_->setText(QString::number(scrollBar1_->value()));
    kitfirmware::SendPwm(scrollBar1_->value());
}

void TForm1::Button3Click()
{
    kitfirmware::SendInitPwm();
    checkBoxes_[0]->setChecked(true);  // sends the bytes when it was unchecked
    kitfirmware::SendPwm(scrollBar1_->value());
}

void TForm1::Timer2Timer()
{
    const kitfirmware::Inputs in = kitfirmware::ReadInputs();
    for (int i = 0; i < 3; ++i) checkBoxes_[6 + i]->setChecked(kitfirmware::PinSet(in.pinB, i));
    const char separator = platform::SystemDecimalSeparator();
    edit2_->setText(platform::FromAnsi(kitfirmware::VoltageText(in.adc2, separator)));
    edit3_->setText(platform::FromAnsi(kitfirmware::VoltageText(in.adc3, separator)));
}

void TForm1::ScopePageEntry()
{
    // The panel is painted first, then the plot area cleared on it.
    QCoreApplication::processEvents();
    ClearPlot();
}

void TForm1::ClearPlot()
{
    platform::ImageCanvas& canvas = paintBox1_->Canvas();
    if (canvas.Width() != paintBox1_->width() || canvas.Height() != paintBox1_->height())
        canvas.SetSize(paintBox1_->width(), paintBox1_->height());
    canvas.Pen().Color = platform::clBlack;
    canvas.Brush().Color = platform::clWhite;
    canvas.Brush().Style = platform::bsSolid;
    canvas.Rectangle(0, 0, paintBox1_->width(), paintBox1_->height());
    // Shown now: a capture's reads hold the window up to two minutes.
    paintBox1_->repaint();
}

void TForm1::Button4Click()
{
    ClearPlot();
    DrawTrace(paintBox1_->Canvas(), kitfirmware::CaptureOneChannel());
    paintBox1_->update();
}

void TForm1::Button5Click()
{
    ClearPlot();
    for (const auto& trace : kitfirmware::CaptureTwoChannels()) DrawTrace(paintBox1_->Canvas(), trace);
    paintBox1_->update();
}

QImage TForm1::PlotPicture() const { return paintBox1_->Canvas().Empty() ? QImage() : paintBox1_->Canvas().Image(); }

}  // namespace kit
