// The page "TY-Schreiber" of the measurement window: the Y-t recorder's
// diagram, its bottom bar of controls, the hidden memo of the text copy, the
// sample timer and the diagram's context menu, with their handlers. The
// run, the store and the copies belong to recorders::YTRecorder.
#pragma once

#include "measure/logic/ytrecorder.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QMenu;
class QObject;
class QPlainTextEdit;
class QSplitter;
class QTimer;
class QWidget;
class TColorBox;
class TDefDiagram;
class TForm1;
class TTrackBar;

class TYtPage {
public:
    // The texts of this page.
    static constexpr const char* kCaptionX = "t in Sekunden";
    static constexpr const char* kCaptionY = "U in Volt";

    // Builds the page's controls on `page` with their settings; no handler runs.
    TYtPage(TForm1& form, QWidget* page);
    ~TYtPage();

    // Start-up, the recorders' first step: the range and colour-element
    // choices, then the sample store. Runs no handler.
    void FormCreateStep();
    // Shut-down: the timer stops and the sample store is freed.
    void FormDestroyStep();

    TDefDiagram* YTDiagram;
    QSplitter* YTSplitter;
    QFrame* YTBar;  // the bottom bar
    TTrackBar* ytstart;  // 0 = running, 1 = stopped
    QComboBox* Timeyt;
    QComboBox* ytchannel;
    QCheckBox* YTDauer;
    TColorBox* ytcolor;
    QComboBox* ytcolorsel;
    QPlainTextEdit* ytmemo;
    QTimer* yttimer;
    QMenu* PopupMenu2;
    QAction* Kopieren1;
    QAction* KopierenalsText1;

    recorders::YTRecorder Recorder;
    // The separator of the text copy's numbers: the system's.
    char DecimalSeparator;

    // Handlers.
    void TimeytChange();
    void ytstartChange();
    void yttimerTimer();
    void YTDiagramPainted();
    // Also run after a sensor definition was loaded or removed.
    void ytchannelChange();
    void ytcolorselChange();
    void ytcolorChange();
    void KopierenalsText1Click();

private:
    recorders::YTPlotContext PlotContext() const;

    TForm1& form_;
    // The context of the page's connections and the parent of its timer: they
    // go with the page.
    std::unique_ptr<QObject> scope_;
};
