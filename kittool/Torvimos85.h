// The kit tool window: the tab strip with its pages, the menus with the
// choice of the COM port, the settings file, and the handlers of the "Upload"
// and "Fuses" pages that drive the in-system programmer.
#pragma once

#include "kitisp.h"

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTimer;

namespace kit {

inline constexpr const char* kCaption = "Merovan Kitvor Mikrocontroller - ATtiny85 ";

class TForm1 final : public QMainWindow, private kitisp::KitView {
public:
    // Runs FormCreate: reads the settings file in the current working folder
    // and opens its port through the serial layer.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // What "Load Hex" shows to ask for the file; nothing when cancelled.
    // Tests put their own in place of the file dialog.
    std::function<std::optional<QString>()> chooseHexFile;

    kitisp::KitProgrammer& Programmer() { return programmer_; }

    // The unit's state.
    std::int32_t PortNumber = 0;  // 1 to 9, 0 for none
    std::int32_t TypedNumber = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class BusyScope;

    void BuildMenus();
    void BuildPages();
    void FormCreate();
    std::int32_t OpenSelectedPort();
    void ComClick(int k);
    void ShowComChecks();
    void TabControl1Change(int index);
    void FormClose();
    void beenden1Click();
    void ber1Click();
    void UploadClick();
    void Button7Click();
    void PrepareUpload();
    void ProgramHexClick();
    void ButtonKalClick();
    void CheckBoxDTRClick();
    void CheckBoxTXDClick();

    // What the programmer shows.
    void ClearListing() override;
    void AddListingLine(const std::string& line) override;
    void ShowFuseStatus(const std::string& text) override;
    void ShowUploadStatus(const std::string& text) override;
    void SetProgressMax(int max) override;
    void SetProgress(int position) override;
    void ProcessMessages() override;

    kitisp::KitProgrammer programmer_;
    // While the chip is programmed or its fuses written, the handlers that
    // would get in its way are ignored and closing waits for the end.
    bool busy_ = false;
    bool closePending_ = false;
    int comChecked_ = 0;
    int listingLines_ = 0;

    QTabBar* tabs_ = nullptr;
    QWidget* panels_[7] = {};
    QAction* comItems_[9] = {};
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QPlainTextEdit* memo1_ = nullptr;
    QProgressBar* progressBar2_ = nullptr;
    QLineEdit* edit4_ = nullptr;
    QLineEdit* edit6_ = nullptr;
    QCheckBox* checkBoxDtr_ = nullptr;
    QCheckBox* checkBoxTxd_ = nullptr;
};

}  // namespace kit
