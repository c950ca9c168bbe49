// The page "XY-Schreiber" of the measurement window: one analog input
// plotted against another, with a cursor that follows the inputs on every
// page and a record of up to 8191 points while the switch is at 0.
#pragma once

#include "measure/logic/xyrecorder.h"

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QObject;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTimer;
class QWidget;
class TColorBox;
class TDefDiagram;
class TForm1;
class TTrackBar;

class TXYPage {
public:
    TXYPage(TForm1& form, QWidget* page);
    ~TXYPage();

    QSplitter* SplitterXY;
    TDefDiagram* xydiagram;
    QFrame* xypanel;
    QComboBox* xytime;
    TTrackBar* xystart;  // 0 = recording, 1 = not; its Tag: the position handled last
    QLabel* Label14;     // "Start/Stop"
    QLabel *LabelXAchse, *LabelYAchse;
    QComboBox *ComboBoxXYX, *ComboBoxXYY;
    QLabel *LabelX, *LabelY;
    TColorBox* xycolor;
    QProgressBar* xybar;
    QPlainTextEdit* xymemo;
    QTimer* xytimer;
    QMenu* xymenu;
    QAction *KopierenalsBild1, *KopierenalsText2;
    QMenu* xypop;
    QAction *Hintergrund1, *Gitter1, *StiftA1, *StiftB1, *Schrift1;

    // Start-up: the interval choice and the point buffer; later the memory bar.
    void FormCreateStep();
    void FillMemoryBar();
    // Shut-down: the timer stops and the buffer is freed.
    void FormDestroyStep();

    recorders::XYRecorder Recorder;
    // The separator of the labels' and the text copy's numbers: the system's.
    char DecimalSeparator;

    // Whether meter n (1 to 4) shows a sensor definition.
    bool TestDef(int n) const;

    // Handlers.
    void xytimeChange();
    void xytimerTimer();
    void xydiagramPainted();
    void xystartChange();
    void ComboBoxXYYChange();
    void Hintergrund1Click();
    void Gitter1Click();
    void StiftA1Click();
    void StiftB1Click();
    void Schrift1Click();
    void xycolorselChange();
    void xycolorChange();
    void KopierenalsText2Click();

private:
    class View;
    recorders::Choice CurrentChoice() const;

    TForm1& form_;
    // The context of the page's connections and the parent of its timer: they
    // go with the page.
    std::unique_ptr<QObject> scope_;
};
