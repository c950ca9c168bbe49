// The measurement window: its pages, the input/output page's live view and
// 10 ms poll, and the fall-back to simulation.
#pragma once

#include <QMainWindow>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;
class TAMAdvLed;
class TCounter;
class TDefAnal;
class TBitPage;
class TDefDiagram;
class TDefMenus;
class THardwareChoice;
class TProgramPage;
class TRxLabel;
class TRxSwitch;
class TXYPage;
class TYtPage;

class TForm1 : public QMainWindow {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The texts of this window.
    static constexpr const char* kCaption = "VelmoraDavadiziru";
    static constexpr const char* kNoHardwareText = "Hardware: Keine, Simulation";

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QWidget* TabSheet3;
    QWidget* TabSheet4;
    QWidget* TabSheet5;
    QWidget* TabSheet6;
    QStatusBar* StatusBar1;
    QLabel* StatusText;  // the status bar's one text panel
    QMenu* PopupMenu3;
    QTimer* Timer1;

    TRxLabel* RxLabel1;
    TRxLabel* RxLabel2;

    QLabel *Label1, *Label2, *Label46, *Label47;
    QFrame *Panel1, *Panel2, *Panel7, *Panel8;
    TDefAnal *Anal1, *Anal2, *Anal3, *Anal4;
    std::array<TDefAnal*, 4> Meters{};  // Anal1 .. Anal4, the meters A to D
    QFrame *PIN, *Panel10, *Pout, *Panel3;
    TCounter *Counterin, *Counterout;
    std::array<TAMAdvLed*, 8> Leds{};      // AMAdvLed2 .. AMAdvLed9
    std::array<TRxSwitch*, 8> Switches{};  // RxSwitch1 .. RxSwitch8, in component order
    QPushButton *NoHard, *HardFind;
    // The page "Programm" with its program list, command pages and runner.
    std::unique_ptr<TProgramPage> Program;

    // The recorders' diagrams, set by the recorder pages; the hardware
    // choice sets their axis ranges.
    TDefDiagram* YTDiagram = nullptr;
    TDefDiagram* xydiagram = nullptr;

    // The pages and menus in files of their own.
    std::unique_ptr<TYtPage> YtPage;     // "TY-Schreiber"
    std::unique_ptr<TXYPage> XYPage;     // "XY-Schreiber"
    std::unique_ptr<TBitPage> BitPage;   // "Bit-Schreiber"
    std::unique_ptr<TDefMenus> DefMenus; // the meters' sensor definitions

    std::unique_ptr<THardwareChoice> HardwareChoice;

    void SetSimpleText(const QString& text);
    QString SimpleText() const;
    // Changes the page as the program does: PageControl1Change does not run.
    void SetActivePage(QWidget* page);

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void Timer1Timer();
    void PageControl1Change();
    void RxSwitch1Off();
    void NoHardClick();
    void RxLabel2Click();
    // "Kopieren als Bild" of all three recorders: a picture of the client
    // area (the pages with the one shown, and the status bar) to the clipboard.
    void Kopieren1Click();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Files dropped anywhere on the window go to the program page.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void CreateAboutPage();
    void CreateInOutPage();

    bool shown_ = false;
    bool pageSetByProgram_ = false;
};

// Raw counts per volt of the interface in use, for the recorders' volt axes
// and text copies; set by the hardware choice.
extern double CountsPerVolt;
