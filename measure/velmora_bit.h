// The page "Bit-Schreiber" of the measurement window: the eight digital
// inputs recorded over a chosen time and drawn as eight step traces.
#pragma once

#include "measure/logic/bitrecorder.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class TTrackBar;
class QSplitter;
class QTimer;
class QWidget;
class TColorBox;
class TDefDiagram;
class TForm1;

class TBitPage {
public:
    TBitPage(TForm1& form, QWidget* page);
    ~TBitPage();

    QSplitter* Splitter4;
    TDefDiagram* dddiagram;
    QWidget* Panel12;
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
    void CreateRecorder();
    // Shut-down: the buffer is freed.
    void FreeRecorder();
    recorders::DDRecorder* Recorder() { return rec_.get(); }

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
    std::unique_ptr<recorders::DDRecorder> rec_;
    char separator_;
};
