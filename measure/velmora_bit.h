// The page "Bit-Schreiber" of the measurement window: the eight digital
// inputs recorded over a chosen time and drawn as eight step traces.
#pragma once

#include "measure/logic/bitrecorder.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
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

class TBitPage {
public:
    TBitPage(TForm1& form, QWidget* page);
    ~TBitPage();

    QSplitter* Splitter4;
    TDefDiagram* dddiagram;
    QFrame* Panel12;
    TTrackBar* ddstart;  // 0 = recording, 1 = not; its Tag: the position handled last
    QLabel* Label13;     // "Start"
    QComboBox* timedd;
    QCheckBox* bitdauer;
    TColorBox* ddcolor;
    QComboBox* ddcolorsel;
    QPlainTextEdit* ddmemo;
    QTimer* ddtimer;
    QMenu* ddmenu;
    QAction *KopierenalsBild2, *MenuItem1;

    // Start-up: the range and colour-element choices, then the sample buffer.
    void FormCreateStep();
    // Shut-down: the timer stops and the buffer is freed.
    void FormDestroyStep();

    recorders::DDRecorder Recorder;
    // The separator of the text copy's numbers: the system's.
    char DecimalSeparator;

    // Handlers.
    void timeddChange();
    void ddstartChange();
    void ddtimerTimer();
    void dddiagramPainted();
    void ddcolorselChange();
    void colorddChange();
    void MenuItem1Click();

private:
    TForm1& form_;
    // The context of the page's connections and the parent of its timer: they
    // go with the page.
    std::unique_ptr<QObject> scope_;
};
