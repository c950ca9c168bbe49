// The kit tool window: the tab strip with its pages, the menus with the
// choice of the COM port, the settings file, and the handlers of the pages.
// The pages' widgets and handlers live in files of their own:
// Torvimos85.cpp the window, "Upload", "Fuses" and "Ports";
// Torvimos85_terminal.cpp "Terminal"; Torvimos85_firmware.cpp "Interface"
// and "Scope", which talk to the kit's firmware.
#pragma once

#include "kitisp.h"
#include "kitterminal.h"

#include <QImage>
#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTimer;

namespace platform {
class FileDialog;
}  // namespace platform

namespace kit {

inline constexpr const char* kCaption = "Merovan Kitvor Mikrocontroller - ATtiny85 ";

class PaintBox;

class TForm1 final : public QMainWindow, private kitisp::KitView {
public:
    // Runs FormCreate: reads the settings file in the current working folder
    // and opens its port through the serial layer.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    kitisp::KitProgrammer& Programmer() { return programmer_; }

    // The unit's state.
    std::int32_t PortNumber = 0;  // 1 to 9, 0 for none
    std::int32_t TypedNumber = 0;
    std::int32_t DdrB = 0;   // the direction byte sent last
    std::int32_t PortB = 0;  // the output byte sent last
    std::int32_t BinLine() const { return receiver_.BinLine(); }
    std::int32_t TextLine() const { return receiver_.TextLine(); }

    // The handlers that the timers and the pages' controls call.
    void Timer1Timer();
    void Timer2Timer();
    void Memo1OnkeyPress(char key);
    void Memo3OnkeyPress(char key);
    void ClearClick();
    void DTRselClick();
    void RTSselClick();
    void TXDselClick();
    void BaudSelChange();
    void CheckBoxDTRClick();
    void CheckBoxTXDClick();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void ScrollBar1Change();
    void Button3Click();
    void Button4Click();
    void Button5Click();

    // What the scope page's paint box shows; a null image before the page
    // was first entered.
    QImage PlotPicture() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class BusyScope;

    void BuildMenus();
    void BuildPages();
    void BuildPortsPage(QWidget* panel);
    void BuildTerminalPage(QWidget* panel);
    void BuildInterfacePage(QWidget* panel);
    void BuildScopePage(QWidget* panel);
    void FormCreate();
    std::int32_t OpenSelectedPort();
    void ComClick(int k);
    void ShowComChecks();
    void TabControl1Change(int index);
    void TerminalPageEntry();
    void TerminalKeyPress(QObject* memo, const QKeyEvent& key);
    void InterfacePageEntry();
    void ScopePageEntry();
    void ClearPlot();
    void SendDirectionBoxes();
    void SendOutputBoxes();
    void WriteSettings();
    void FormClose();
    void beenden1Click();
    void ber1Click();
    void UploadClick();
    void Button7Click();
    void PrepareUpload();
    void ProgramHexClick();
    void ButtonKalClick();

    // What the programmer shows.
    void ShowListing(const std::string& text) override;
    void ShowFuseStatus(const std::string& text) override;
    void ShowUploadStatus(const std::string& text) override;
    void SetProgressMax(int max) override;
    void SetProgress(int position) override;
    void ProcessMessages() override;

    kitisp::KitProgrammer programmer_;
    kitterminal::Receiver receiver_;
    // While the chip is programmed or its fuses written, the handlers that
    // would get in its way are ignored and closing waits for the end.
    bool busy_ = false;
    bool closePending_ = false;
    int comChecked_ = 0;

    QTabBar* tabs_ = nullptr;
    QWidget* panels_[7] = {};
    QAction* comItems_[9] = {};
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    std::unique_ptr<platform::FileDialog> openDialog1_;  // "Load Hex"
    // "Upload" and "Fuses"
    QPlainTextEdit* memo1_ = nullptr;
    QProgressBar* progressBar2_ = nullptr;
    QLineEdit* edit4_ = nullptr;
    QLineEdit* edit6_ = nullptr;
    // "Ports"
    QCheckBox* checkBoxDtr_ = nullptr;
    QCheckBox* checkBoxTxd_ = nullptr;
    QCheckBox* checkBoxCts_ = nullptr;
    // "Terminal"
    QPlainTextEdit* memoBinOut_ = nullptr;
    QPlainTextEdit* memoBinIn_ = nullptr;
    QPlainTextEdit* memoTextOut_ = nullptr;
    QPlainTextEdit* memoTextIn_ = nullptr;
    QComboBox* baudSel_ = nullptr;
    QCheckBox* dtrSel_ = nullptr;
    QCheckBox* rtsSel_ = nullptr;
    QCheckBox* txdSel_ = nullptr;
    QCheckBox* ctsIn_ = nullptr;
    // "Interface": CheckBox1 to CheckBox9
    QScrollBar* scrollBar1_ = nullptr;
    QLabel* label13_ = nullptr;
    QCheckBox* checkBoxes_[9] = {};
    QLineEdit* edit2_ = nullptr;
    QLineEdit* edit3_ = nullptr;
    // "Scope"
    PaintBox* paintBox1_ = nullptr;
};

}  // namespace kit
