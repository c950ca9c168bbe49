// The "Terminal" page: bytes sent as decimal numbers or typed characters,
// received bytes shown as numbers and as text, the baud rate, and the DTR,
// RTS and TXD lines switched by hand while CTS is shown. Its 100 ms tick
// also shows PB1 on the "Ports" page.
#include "Torvimos85.h"

#include "RSCOM.h"
#include "Torvimos85_controls.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/vclapp.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

namespace kit {

namespace {

constexpr const char* kBaudRates[] = {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "115200"};

// Received text as the memo shows it. The carriage return, which counts on
// its line, is left out: the memo would take it for a line break of its own.
QString ShownText(const std::string& added)
{
    QString text = platform::FromAnsi(added);
    text.remove(QLatin1Char('\r'));
    return text;
}

// Appends at the end, '\n' starting a new line; a memo scrolled to its end
// stays there.
void Append(QPlainTextEdit* memo, const std::string& added)
{
    if (added.empty()) return;
    QScrollBar* bar = memo->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor end(memo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ShownText(added));
    if (atEnd) bar->setValue(bar->maximum());
}

}  // namespace

void TForm1::BuildTerminalPage(QWidget* panel)
{
    Label(panel, "Label8", "Bytes senden", {8, 4});
    memoBinOut_ = Memo(panel, "MemoBinOut", {8, 20, 81, 121}, false);
    Label(panel, "Label9", "Bytes empfangen", {96, 4});
    memoBinIn_ = Memo(panel, "MemoBinIn", {96, 20, 273, 121}, true);
    Label(panel, "Label10", "Text senden", {8, 152});
    memoTextOut_ = Memo(panel, "MemoTextOut", {8, 168, 185, 121}, false);
    Label(panel, "Label11", "Text empfangen", {200, 152});
    memoTextIn_ = Memo(panel, "MemoTextIn", {200, 168, 169, 121}, true);
    memoBinOut_->installEventFilter(this);
    memoTextOut_->installEventFilter(this);

    Label(panel, "Label2", "Baud", {384, 4});
    baudSel_ = new QComboBox(panel);
    baudSel_->setObjectName("BaudSel");
    baudSel_->setGeometry(384, 20, 81, 21);
    baudSel_->setEditable(true);
    baudSel_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* rate : kBaudRates) baudSel_->addItem(rate);
    baudSel_->setCurrentIndex(-1);
    // Every change of the text: an item chosen or a character typed.
    platform::Connect(baudSel_, &QComboBox::currentTextChanged, this, [this] { BaudSelChange(); });

    dtrSel_ = CheckBox(panel, "DTRsel", "DTR", {384, 56, 81, 17});
    rtsSel_ = CheckBox(panel, "RTSsel", "RTS", {384, 80, 81, 17});
    txdSel_ = CheckBox(panel, "TXDsel", "TXD", {384, 104, 81, 17});
    ctsIn_ = CheckBox(panel, "CTSin", "CTS", {384, 136, 81, 17});
    platform::Connect(dtrSel_, &QCheckBox::clicked, this, [this] { DTRselClick(); });
    platform::Connect(rtsSel_, &QCheckBox::clicked, this, [this] { RTSselClick(); });
    platform::Connect(txdSel_, &QCheckBox::clicked, this, [this] { TXDselClick(); });
    platform::Connect(Button(panel, "Clear", "Clear", {384, 264, 81, 25}), &QPushButton::clicked, this,
                      [this] { ClearClick(); });
}

void TForm1::TerminalPageEntry()
{
    ClearClick();
    PortPurge();
}

void TForm1::Memo1OnkeyPress(char key)
{
    if (const auto byte = kitterminal::BinOutKey(key, TypedNumber)) PortPutByte(*byte);
}

void TForm1::Memo3OnkeyPress(char key) { PortPutByte(static_cast<unsigned char>(key)); }

void TForm1::Timer1Timer()
{
    kitterminal::ReceiveWaiting(receiver_);
    Append(memoBinIn_, receiver_.TakeBinText());
    Append(memoTextIn_, receiver_.TakeTextText());
    ctsIn_->setChecked(PortGetCts() == 1);
    checkBoxCts_->setChecked(kitisp::ReadPb1() == 1);
}

void TForm1::ClearClick()
{
    memoBinIn_->clear();
    memoBinOut_->clear();
    memoTextIn_->clear();
    memoTextOut_->clear();
    receiver_.Clear();
}

// A checked box sets its line, which is logic 0 at the kit's pin.
void TForm1::DTRselClick() { PortSetDtr(dtrSel_->isChecked() ? 1 : 0); }
void TForm1::RTSselClick() { PortSetRts(rtsSel_->isChecked() ? 1 : 0); }
void TForm1::TXDselClick() { PortSetTxd(txdSel_->isChecked() ? 1 : 0); }

void TForm1::BaudSelChange()
{
    // Whether the port took the rate is not shown.
    PortOpen("COM" + std::to_string(PortNumber) + ":" + platform::ToAnsi(baudSel_->currentText()) + ",N,8,1");
    if (dtrSel_->isChecked()) PortSetDtr(1);
    if (rtsSel_->isChecked()) PortSetRts(1);
    if (txdSel_->isChecked()) PortSetTxd(1);
    // Short reads from now on, on every page, until the COM menu opens anew.
    PortSetTimeouts(2);
    timer1_->start();
}

// The sending memos see every key that makes a character, and keep it.
void TForm1::TerminalKeyPress(QObject* memo, const QKeyEvent& key)
{
    std::string typed;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) typed = "\r";
    else if (key.key() == Qt::Key_Backspace) typed = "\b";
    else if (key.key() != Qt::Key_Delete) typed = platform::ToAnsi(key.text());  // Delete edits, it types nothing
    for (char c : typed) {
        if (memo == memoBinOut_) Memo1OnkeyPress(c);
        else if (memo == memoTextOut_) Memo3OnkeyPress(c);
    }
}

}  // namespace kit
