// The page "Programm": the program list, its context menu, the command pages
// that build program lines, the run page with the output window and the run
// controls, and the program files (open, save, drop, command line, print).
#pragma once

#include "measure/language/velmnc.h"
#include "measure/language/velmrun.h"

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QWidget;
class Runner;
class TForm1;
class TPageControl;
class TPopupMenu;
class TTrackBar;

namespace platform {
class FileDialog;
class KeyRecorder;
}  // namespace platform

// The program list's items: the program, Windows-1252 bytes, shown converted.
class ProgramItems final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);
    void Insert(std::int32_t index, const std::string& text);
    // Removes `count` items from `index` on as one block of rows.
    void Delete(std::int32_t index, std::int32_t count);

private:
    std::vector<std::string> items_;
};

// The program list as the interpreter and the editor reach it: the items,
// the selection and the caret of ListBox1.
class ListBoxProgram final : public velmrun::ProgramList, public velmnc::EditList {
public:
    explicit ListBoxProgram(QListView* list);
    ~ListBoxProgram() override;

    std::int32_t Count() const override;
    std::string Item(std::int32_t index) const override;
    // The marking of a run: a marked item gets the caret at once, and the
    // list scrolls to it with the paced paint.
    void SetSelected(std::int32_t index, bool selected) override;
    void Insert(std::int32_t index, const std::string& text) override;
    void Delete(std::int32_t index, std::int32_t count) override;
    bool Selected(std::int32_t index) const override;
    void ClearSelection() override;
    // Selects the item, puts the caret on it and scrolls it into view at once.
    void Select(std::int32_t index) override;
    std::int32_t Caret() const override;
    // Paints the marking and scrolls to the caret now, where a pause holds
    // them back; the end of a run shows its last mark so.
    void ShowMarking();

    // Replaces every item.
    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& Items() const { return model_->Items(); }

private:
    // A run without step delay marks a new line thousands of times a second:
    // the list paints the marking, and scrolls to it, at most every
    // kPaintPauseMs, so that neither holds the run up (on a display every
    // scroll asks the display server where the mouse is); a mark waits that
    // long at the most.
    static constexpr int kPaintPauseMs = 20;
    // True when a change may show at once, false while a pause holds it.
    bool PaceRepaint();

    QListView* list_;
    ProgramItems* model_;
    std::unique_ptr<QTimer> paintPause_;
    bool scrollHeld_ = false;
};

// The output window over the memo.
class MemoOutput final : public velmrun::OutputWindow {
public:
    explicit MemoOutput(QPlainTextEdit* memo) : memo_(memo) {}
    void AppendLine(std::string_view text) override;
    void Clear() override;

private:
    QPlainTextEdit* memo_;
};

class TProgramPage final : public QObject {
public:
    static constexpr const char* kCaptionPrefix = "VelmoraDavadiziru - ";
    // The run button's captions.
    static constexpr const char* kStart = "&Start";
    static constexpr const char* kStop = "&Stop";

    // Builds the page's controls on `page` (TabSheet6 of `form`).
    TProgramPage(TForm1& form, QWidget* page);
    ~TProgramPage() override;

    // Runs the print dialog and returns its result; tests answer in its place.
    static std::function<int(QPrintDialog&)>& ExecPrintDialog();

    QListView* ListBox1;
    TPopupMenu* PopupMenu1;
    QAction *Lschen2, *Neu1, *ffnen1, *Speichern1, *Drucken1;
    QSplitter* Splitter2;
    TPageControl* PageControl2;
    QTabWidget* PageControl3;  // the loop's conditions
    QTabWidget* PageControl4;  // the branch's conditions
    QWidget* TabSheet19;       // "RUN"
    QPlainTextEdit* Memo1;
    QFrame* Panel6;
    QLabel *Label44, *Label37;
    QPushButton* ButtonRUN;
    QCheckBox* CheckBox2;
    TTrackBar* Slider1;
    std::unique_ptr<platform::FileDialog> OpenDialog1;
    std::unique_ptr<platform::FileDialog> SaveDialog1;
    std::unique_ptr<QPrinter> Printer;  // the printer PrintDialog1 sets up

    ListBoxProgram& ProgramList() { return *list_; }
    MemoOutput& Output() { return *memo_; }
    Runner* ProgramRunner() { return runner_.get(); }
    // The box of a page with the Tag 1 or 2; nullptr when it has none.
    static QComboBox* TagBox(QWidget* page, int tag);
    // The button that Enter clicks on the page now showing.
    QPushButton* DefaultButton() const;

    // Start-up and shut-down steps, in the order the window calls them.
    void CreateRunner();           // FormCreate
    void ResetCommandPages();      // FormShow
    void PutEmptyProgram();        // FormShow
    void SetDialogFolders(const QString& folder);  // FormShow
    // FormShow: loads the first parameter after the program's name, the
    // bytes as given; true when it was a program file.
    bool LoadCommandLineProgram(const std::vector<std::string>& parameters);
    void StopRunner();             // FormDestroy

    // Handlers.
    void Button1Click();
    void ListBox1DblClick();
    void ListBox1KeyUp(int key);
    void Lschen2Click();
    void ButtonRUNClick();
    void CheckBox2Click();
    void RxSlider1Change();
    void ffnen1Click();
    void Speichern1Click();
    void Neu1Click();
    void Drucken1Click();
    // Files dropped on the window, in order.
    void DropFiles(const std::vector<std::string>& paths);

    // The program-file reader: true when the file was accepted and loaded.
    bool LoadProgramFile(const std::string& path);
    void ShowLineInPages();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateListBox();
    void CreateCommandPages();
    void CreateRunPage();
    void CreateDialogs();
    // The runner's report that a run ended by itself.
    void RunEnded();
    QWidget* CommandPage(int index, const char* word, std::initializer_list<const char*> help);
    QWidget* ConditionPage(QTabWidget* pages, int index);

    TForm1& form_;
    QWidget* page_;
    std::unique_ptr<ListBoxProgram> list_;
    std::unique_ptr<MemoOutput> memo_;
    std::unique_ptr<Runner> runner_;
    platform::KeyRecorder* keys_ = nullptr;
};
