/*
 * Lets the user write, run, load, save and print a program shown as a list of lines. The command
 * pages turn the texts of their boxes into a line or a block, which goes through ListBoxProgram
 * into the ProgramItems model behind the list view. The run button starts and stops the Runner,
 * which works on the same list and writes to the memo; it exists only after CreateRunner, which
 * needs the list and memo adapters made by the constructor. Program lines stay in the code page's
 * bytes throughout and are decoded only for display, for the boxes and for printing.
 */
#include "velmora_program.h"

#include "measure/logic/programfile.h"
#include "measure/runner.h"
#include "measure/velmora.h"
#include "platform/core/keystate.h"
#include "platform/core/mmtimer.h"
#include "platform/qt/canvas.h"
#include "platform/qt/desktopbell.h"
#include "platform/qt/keyrecorder.h"
#include "platform/qt/opendialog.h"
#include "platform/qt/pagecontrol.h"
#include "platform/qt/popupmenu.h"
#include "platform/qt/qcodepages.h"
#include "platform/qt/textbox.h"
#include "platform/qt/trackbar.h"
#include "platform/qt/vclapp.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <filesystem>

using platform::FromAnsi;
using platform::ToAnsi;

namespace {

// The desktop's sound for "SignalTon".
class DesktopBeeper final : public velmrun::Beeper {
public:
    void Beep() override { platform::PlayDesktopBell(); }
};

// The list shows a tab as the width of one average character, as the list
// of the class library did with its tab stops of four dialog units.
QString DisplayText(const std::string& item)
{
    QString text = FromAnsi(item);
    text.replace(QLatin1Char('\t'), QStringLiteral("  "));
    return text;
}

// For literals of this source, which are UTF-8. Program lines are code page bytes and go through
// FromAnsi and ToAnsi instead; mixing the two would garble the umlauts in words such as Eingänge.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The name the open dialog offers at each use.
constexpr const char* kOpenName = "*.vlx";

// Runs a program-file dialog; its next use opens in the folder of this choice.
bool ChooseProgramFile(platform::FileDialog& dialog)
{
    // A cancelled dialog keeps the folder it had before.
    if (!dialog.Execute()) return false;
    dialog.InitialDir = std::filesystem::path(dialog.FileName()).parent_path().string();
    return true;
}

QLabel* Text(QWidget* parent, const char* utf8, int x, int y)
{
    auto* l = new QLabel(U(utf8), parent);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Makes one box of a command or condition page. The tag, 1 or 2, is how BoxText and
// ShowLineInPages find the box again, so it must be unique among the boxes lying directly on a
// page. The text argument counts only for a free-text box.
QComboBox* Box(QWidget* parent, const char* name, int tag, std::initializer_list<const char*> items, bool freeText,
               const char* text, int x, int w)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setProperty("Tag", tag);
    box->setEditable(freeText);
    // Otherwise Enter in the box would add the typed text to its list of items.
    if (freeText) box->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items) box->addItem(U(item));
    // A list box starts with no chosen item, a free-text box with its text.
    if (freeText) box->setEditText(U(text));
    else box->setCurrentIndex(-1);
    box->setGeometry(x, 6, w, 21);
    return box;
}

QPushButton* OkButton(QWidget* page)
{
    auto* ok = new QPushButton(U("&OK"), page);
    ok->setObjectName("OK");
    ok->setGeometry(4, 4, 50, 25);
    return ok;
}

// Indexed by the position of Slider1, whose range 0 to 5 has to match these six entries: position
// 0 gives 0, position 5 gives 500.
const std::array<std::int32_t, 6> kDelays = {0, 10, 20, 50, 100, 500};

std::initializer_list<const char*> kOperands = {"Zufallswert", "A-Eingang", "B-Eingang",
                                                "C-Eingang",   "D-Eingang", "Eingänge"};
std::initializer_list<const char*> kRelations = {"=", "<", ">"};
// The same signs as kRelations in another order, so an index does not name the same relation in
// both lists. The code therefore passes relations on as text.
std::initializer_list<const char*> kTimeRelations = {"=", ">", "<"};
std::initializer_list<const char*> kBits = {"0", "1", "2", "3", "4", "5", "6", "7"};

// The boxes of the condition pages of the loop and of the branch.
struct ConditionBoxes {
    // Object names of the boxes with tag 1 and tag 2 on one condition page.
    const char* relation;
    const char* operand;
};
// Indexed by condition, so the table must have a row for each entry of kConditionPages; row 0 is
// empty because that condition has no boxes. The names are matched exactly: cf0101 must be spelled
// the same here and in kResetBoxes, or start-up would not find the box.
constexpr ConditionBoxes kLoopBoxes[8] = {{nullptr, nullptr},     {"cf0101", "ComboBox5"},
                                          {"CF0201", "ComboBox7"}, {"CF0301", "ComboBox9"},
                                          {"CF0601", "ComboBox15"}, {"CF0701", "CF0702"},
                                          {"CF1001", "CF1002"},    {"CF1101", "ComboBox25"}};
// Has no row for the last loop condition; its length has to cover kBranchConditions.
constexpr ConditionBoxes kBranchBoxes[7] = {{nullptr, nullptr},      {"CF01", "ComboBox6"},
                                            {"CF02", "ComboBox10"}, {"CF03", "ComboBox14"},
                                            {"CF06", "ComboBox21"}, {"CF07", "CF11"},
                                            {"CF10", "ComboBox28"}};

// The boxes that start-up sets to their first item, in this order.
constexpr const char* kResetBoxes[19] = {"CC0001", "CC0002", "CC0301", "cf0101", "CF0201", "CF0301", "CF0601",
                                         "CF0701", "CF0702", "CF1001", "CF1002", "CF1101", "CF01",   "CF02",
                                         "CF03",   "CF06",   "CF07",   "CF10",   "CF11"};

// A page without a box of this tag yields an empty string, so callers can ask for both tags on
// every page.
std::string BoxText(QWidget* page, int tag)
{
    const QComboBox* box = TProgramPage::TagBox(page, tag);
    return box ? ToAnsi(box->currentText()) : std::string();
}

// A run of text on a printed page: its left edge, its baseline, its text.
struct PrintedRun {
    // Already in the form drawText expects: y is the baseline, not the top of the line.
    int x, y;
    QString text;
};
using PrintedPage = std::vector<PrintedRun>;

// The class library's printer text device: from the top left corner of the
// printable area, a tab to the next multiple of eight average character
// widths, a line wider than the page continued on the next printed line, a
// new page when the next line would not fit.
std::vector<PrintedPage> LayOutListing(const QFontMetrics& fm, int width, int height,
                                       const std::vector<std::string>& items)
{
    // Starts with one page, so even an empty program gives a page to print and the page numbers
    // begin at 1.
    std::vector<PrintedPage> pages(1);
    // The lower bound of 1 keeps the division by tab valid for a font that reports no average
    // width.
    const int tab = std::max(1, 8 * fm.averageCharWidth());
    const int lineHeight = fm.height();
    int y = 0;  // the top of the line being printed
    auto nextLine = [&] {
        y += lineHeight;
        // With a height of 100 and lines of 30, tops 0, 30 and 60 fit; the next top would be 90,
        // and 90 + 30 exceeds 100, so the line opens a new page at 0.
        if (y + lineHeight > height) {
            pages.emplace_back();
            y = 0;
        }
    };
    auto print = [&](const std::string& item, bool first) {
        if (!first) nextLine();
        int x = 0;
        QString run;
        int runX = 0;
        // Stores the run collected so far and starts the next one at x. It uses the current y and
        // the last page, so it has to be called before nextLine moves either of them.
        auto flush = [&] {
            if (!run.isEmpty()) pages.back().push_back({runX, y + fm.ascent(), run});
            run.clear();
            runX = x;
        };
        for (const QChar c : FromAnsi(item)) {
            if (c == QLatin1Char('\t')) {
                flush();
                // Always moves on by at least one pixel to the next stop: with stops 80 apart, x =
                // 25 goes to 80 and x = 80 goes to 160.
                x = (x / tab + 1) * tab;
                if (x >= width) {
                    nextLine();
                    x = 0;
                }
                runX = x;
                continue;
            }
            const int w = fm.horizontalAdvance(c);
            // The test for x > 0 lets a character wider than the whole page stand alone on its
            // line; without it an empty line would be put before it.
            if (x > 0 && x + w > width) {
                flush();
                nextLine();
                x = runX = 0;
            }
            run += c;
            x += w;
        }
        flush();
    };
    // An empty line takes the top of the first page. It stores no run, but since each item begins
    // with nextLine, the first item is printed one line height further down.
    print(std::string(), true);
    for (const auto& item : items) print(item, false);
    return pages;
}

// The pages to print, numbered from 1, in the order they go out: the chosen
// range (none chosen: all), last page first when asked, and every copy that
// the printer does not make itself, collated or page by page.
std::vector<int> PrintOrder(const QPrinter& printer, int pageCount)
{
    // A page number of 0 means that no range was chosen. The end is cut to the pages there are but
    // the start is not: for pages 5 to 7 of a listing of 3 the loop runs from 5 to 3, and the
    // order stays empty.
    const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int to = printer.toPage() > 0 ? std::min(printer.toPage(), pageCount) : pageCount;
    std::vector<int> range;
    for (int p = from; p <= to; ++p) range.push_back(p);
    if (printer.pageOrder() == QPrinter::LastPageFirst) std::reverse(range.begin(), range.end());
    // When the printer multiplies the pages itself, each page must go out just once here, or the
    // copies would be multiplied twice.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> order;
    // For pages 1 and 2 in two copies, collated gives 1 2 1 2 and otherwise 1 1 2 2. The range was
    // reversed before this, so last page first gives 2 1 2 1 and 2 2 1 1.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c) order.insert(order.end(), range.begin(), range.end());
    } else {
        for (int p : range) order.insert(order.end(), std::size_t(copies), p);
    }
    return order;
}

// The listing in the printer's default font; a range that holds none of its
// pages prints nothing.
void PrintListing(QPrinter& printer, const std::vector<std::string>& items)
{
    const QFont font;
    // The area is in pixels at the printer's resolution, and the font metrics are taken for the
    // printer too, so the layout compares widths in one unit. Screen metrics would break the lines
    // at wrong places.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const std::vector<PrintedPage> pages =
        LayOutListing(QFontMetrics(font, &printer), area.width(), area.height(), items);
    const std::vector<int> order = PrintOrder(printer, int(pages.size()));
    // Has to come before painter.begin, which starts the print job.
    if (order.empty()) return;
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Der Drucker kann nicht gestartet werden.");
    painter.setFont(font);
    for (std::size_t n = 0; n < order.size(); ++n) {
        // begin has already opened the first sheet, so a new page is asked for only between pages;
        // asking before the first would put out a blank sheet.
        if (n > 0) printer.newPage();
        for (const PrintedRun& run : pages[std::size_t(order[n] - 1)]) painter.drawText(run.x, run.y, run.text);
    }
    painter.end();
}

}  // namespace

// ---- the program list and the memo ----

int ProgramItems::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows, an item has no children.
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant ProgramItems::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || std::size_t(index.row()) >= items_.size()) return {};
    return DisplayText(items_[std::size_t(index.row())]);
}

void ProgramItems::SetItems(std::vector<std::string> items)
{
    // A reset makes the view drop its selection and its current item, so whoever replaces the
    // program has to select a line again, as PutEmptyProgram and LoadProgramFile do.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void ProgramItems::Insert(std::int32_t index, const std::string& text)
{
    // An index out of range is moved to the nearest end: -1 inserts before the first line, a too
    // large one appends.
    index = std::clamp(index, 0, std::int32_t(items_.size()));
    // The view has to hear of the rows before and after the change; this is how it shifts the
    // selection and the caret along with their lines.
    beginInsertRows(QModelIndex(), index, index);
    items_.insert(items_.begin() + index, text);
    endInsertRows();
}

void ProgramItems::Delete(std::int32_t index, std::int32_t count)
{
    const std::int32_t size = std::int32_t(items_.size());
    if (index < 0 || index >= size || count <= 0) return;
    // Cuts the count to the lines that are left: with 5 lines, index 3 and count 10 become count
    // 2. Subtracting instead of adding index and count also avoids an overflow for a huge count.
    count = std::min(count, size - index);
    // One block of rows: the selection of the other items stays.
    beginRemoveRows(QModelIndex(), index, index + count - 1);
    items_.erase(items_.begin() + index, items_.begin() + index + count);
    endRemoveRows();
}

// Limits how often the list repaints while lines are marked in quick succession. The first change
// after a quiet time shows at once and starts a pause; changes during the pause are made with the
// view's updates off and appear together when it ends. The model is a child of the list and is
// freed with it.
ListBoxProgram::ListBoxProgram(QListView* list)
    : list_(list), model_(new ProgramItems(list)), paintPause_(std::make_unique<QTimer>())
{
    list_->setModel(model_);
    paintPause_->setSingleShot(true);
    paintPause_->setInterval(kPaintPauseMs);
    // A pause that held a change back ends in showing it and begins the next.
    platform::Connect(paintPause_.get(), &QTimer::timeout, list_, [this] {
        // Nothing was held back, so the timer stays stopped and the next change shows at once.
        if (list_->updatesEnabled() && !scrollHeld_) return;
        ShowMarking();
        paintPause_->start();
    });
}

ListBoxProgram::~ListBoxProgram() = default;

// Call it before changing the selection: it returns true when the change may show now, and
// otherwise switches the view's updates off first, so that the change is not painted on its own.
bool ListBoxProgram::PaceRepaint()
{
    if (!paintPause_->isActive()) {
        paintPause_->start();
        return true;
    }
    if (list_->updatesEnabled()) list_->setUpdatesEnabled(false);
    return false;
}

void ListBoxProgram::ShowMarking()
{
    // Scrolls while updates are still off, so the list is painted once, at its final position.
    if (scrollHeld_) {
        scrollHeld_ = false;
        list_->scrollTo(list_->currentIndex());
    }
    // Enabling updates again repaints the list as it stands now.
    list_->setUpdatesEnabled(true);
}

std::int32_t ListBoxProgram::Count() const { return std::int32_t(model_->Items().size()); }

// An index outside the program gives an empty string, not an error.
std::string ListBoxProgram::Item(std::int32_t index) const
{
    const auto& items = model_->Items();
    return index >= 0 && std::size_t(index) < items.size() ? items[std::size_t(index)] : std::string();
}

void ListBoxProgram::SetSelected(std::int32_t index, bool selected)
{
    // Tested before PaceRepaint, so a call that changes nothing does not start a pause.
    if (index < 0 || index >= Count()) return;
    const bool now = PaceRepaint();
    const QModelIndex item = model_->index(index);
    // Unmarking neither moves the caret nor scrolls.
    if (!selected) {
        list_->selectionModel()->select(item, QItemSelectionModel::Deselect);
        return;
    }
    // The view would scroll to its new caret itself.
    const bool autoScroll = list_->hasAutoScroll();
    list_->setAutoScroll(false);
    // Select adds this line to the selection and leaves the other marked lines alone; a caller
    // that wants a single marked line has to clear the selection first.
    list_->selectionModel()->setCurrentIndex(item, QItemSelectionModel::Select);
    list_->setAutoScroll(autoScroll);
    // During a pause only a flag is kept. ShowMarking then scrolls once, to the caret as it stands
    // by that time, however many lines were marked in between.
    if (now) list_->scrollTo(item);
    else scrollHeld_ = true;
}

void ListBoxProgram::Insert(std::int32_t index, const std::string& text) { model_->Insert(index, text); }

void ListBoxProgram::Delete(std::int32_t index, std::int32_t count) { model_->Delete(index, count); }

bool ListBoxProgram::Selected(std::int32_t index) const
{
    return index >= 0 && index < Count() && list_->selectionModel()->isSelected(model_->index(index));
}

void ListBoxProgram::ClearSelection() { list_->selectionModel()->clearSelection(); }

// Differs from SetSelected in scrolling at once, even during a pause. That settles any scroll
// still held, so the flag is dropped; the painting may still wait for the end of the pause.
void ListBoxProgram::Select(std::int32_t index)
{
    if (index < 0 || index >= Count()) return;
    PaceRepaint();
    const QModelIndex item = model_->index(index);
    list_->selectionModel()->setCurrentIndex(item, QItemSelectionModel::Select);
    list_->scrollTo(item);
    scrollHeld_ = false;
}

// Returns -1 when no line is current, for instance right after the items were replaced.
std::int32_t ListBoxProgram::Caret() const
{
    const QModelIndex current = list_->selectionModel()->currentIndex();
    return current.isValid() ? std::int32_t(current.row()) : -1;
}

void ListBoxProgram::SetItems(std::vector<std::string> items) { model_->SetItems(std::move(items)); }

void MemoOutput::AppendLine(std::string_view text) { memo_->appendPlainText(FromAnsi(text)); }

void MemoOutput::Clear() { memo_->clear(); }

// ---- the page ----

std::function<int(QPrintDialog&)>& TProgramPage::ExecPrintDialog()
{
    // Returned by reference so that the way the dialog is run can be replaced; Drucken1Click calls
    // whatever function is stored here.
    static std::function<int(QPrintDialog&)> exec = [](QPrintDialog& d) { return d.exec(); };
    return exec;
}

TProgramPage::TProgramPage(TForm1& form, QWidget* page) : form_(form), page_(page)
{
    CreateListBox();
    CreateCommandPages();
    CreateRunPage();
    CreateDialogs();

    Splitter2 = new QSplitter(Qt::Vertical, page);
    Splitter2->setObjectName("Splitter2");
    Splitter2->addWidget(ListBox1);
    Splitter2->addWidget(PageControl2);
    // Extra height goes to the list, while the command pages keep theirs.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    Splitter2->setChildrenCollapsible(false);
    PageControl2->setMinimumHeight(146);
    Splitter2->setSizes({300, 146});
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter2);

    // The adapters wrap widgets made above, so they come after the Create calls. CreateRunner
    // hands both on to the Runner and can only be called once they exist.
    list_ = std::make_unique<ListBoxProgram>(ListBox1);
    memo_ = std::make_unique<MemoOutput>(Memo1);
    // Enter on the page clicks its default button. Installed before the key
    // recorder, whose filter then runs first and records Enter as well.
    QCoreApplication::instance()->installEventFilter(this);
}

TProgramPage::~TProgramPage()
{
    // Comes first, because the runner works on the list and memo adapters that go away with this
    // object.
    StopRunner();
    // The application object may already be gone when the page is destroyed; instance() is null
    // then.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void TProgramPage::CreateListBox()
{
    ListBox1 = new QListView;
    ListBox1->setObjectName("ListBox1");
    // One line height for all items: a long program lays out at once.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    platform::TFont bold;
    bold.SetSize(8);
    bold.Bold = true;
    ListBox1->setFont(platform::QtFontFor(bold));
    platform::Connect(ListBox1, &QListView::doubleClicked, this, [this] { ListBox1DblClick(); });

    PopupMenu1 = new TPopupMenu(ListBox1);
    PopupMenu1->setObjectName("PopupMenu1");
    auto add = [this](const char* name, const char* text, void (TProgramPage::*handler)()) {
        QAction* a = PopupMenu1->addAction(U(text));
        a->setObjectName(name);
        platform::Connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    Lschen2 = add("Lschen2", "Zeile Löschen", &TProgramPage::Lschen2Click);
    PopupMenu1->addSeparator();
    Neu1 = add("Neu1", "&Neu", &TProgramPage::Neu1Click);
    PopupMenu1->addSeparator();
    ffnen1 = add("ffnen1", "Öffnen ...", &TProgramPage::ffnen1Click);
    Speichern1 = add("Speichern1", "Speichern ...", &TProgramPage::Speichern1Click);
    PopupMenu1->addSeparator();
    Drucken1 = add("Drucken1", "Drucken", &TProgramPage::Drucken1Click);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    platform::Connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // ButtonRUNClick turns AutoPopup off for the time of a run, which keeps the menu for
        // deleting, loading and clearing the program closed.
        if (PopupMenu1->AutoPopup) PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at));
    });
}

// Adds the next tab to PageControl2. Button1Click and DefaultButton take the tab's position as the
// command's index, so the calls must come in ascending order of index without a gap.
QWidget* TProgramPage::CommandPage(int index, const char* word, std::initializer_list<const char*> help)
{
    auto* page = new QWidget;
    // Index 0 becomes TabSheet7, index 8 becomes TabSheet15.
    page->setObjectName(QString("TabSheet%1").arg(index + 7));
    PageControl2->addTab(page, FromAnsi(velmnc::kCommandPages[std::size_t(index)]));
    // Higher indexes get a bare holder; the caller fills it with condition tabs, each of which has
    // its own OK button.
    if (index > 8) return page;
    platform::Connect(OkButton(page), &QPushButton::clicked, this, [this] { Button1Click(); });
    Text(page, word, 60, 9);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(4, 34, 420, 2);
    int y = 40;
    int x = 4;
    for (const char* h : help) {
        Text(page, h, x, y);
        // The heading stays on its line and the examples stand to its right: Beispiel: at x 4, y
        // 40, the first example at x 60, y 40, the second at x 60, y 54.
        if (std::string_view(h) == "Beispiel:") {
            x = 60;
        } else {
            y += 14;
        }
    }
    return page;
}

QWidget* TProgramPage::ConditionPage(QTabWidget* pages, int index)
{
    // Told by comparing pointers, so PageControl3 must be assigned before its first condition page
    // is made.
    const bool loop = pages == PageControl3;
    auto* page = new QWidget;
    pages->addTab(page, FromAnsi(velmnc::kConditionPages[std::size_t(index)]));
    platform::Connect(OkButton(page), &QPushButton::clicked, this, [this] { Button1Click(); });
    auto* word = new QLabel(FromAnsi(velmnc::kConditionPages[std::size_t(index)]), page);
    word->move(60, 9);
    word->adjustSize();
    const ConditionBoxes names = loop ? kLoopBoxes[index] : kBranchBoxes[index];
    // Index 0 falls to the default and shows only the OK button and its word, in line with the
    // empty first row of the name tables.
    switch (index) {
    case 1: case 2: case 3: case 4:
        Box(page, names.relation, 1, kRelations, false, "", 130, 40);
        Box(page, names.operand, 2, kOperands, true, "255", 175, 100);
        break;
    case 5:
        Box(page, names.relation, 1, kBits, false, "", 130, 40);
        Text(page, "=", 176, 9);
        Box(page, names.operand, 2, {"O", "I"}, false, "", 190, 40);
        break;
    case 6:
        Box(page, names.relation, 1, kTimeRelations, false, "", 130, 40);
        Box(page, names.operand, 2, {"3", "4", "5"}, true, "2", 175, 60);
        Text(page, "Sekunden", 240, 9);
        break;
    case 7:
        Box(page, names.relation, 1, kTimeRelations, false, "", 130, 40);
        Box(page, names.operand, 2, {"1", "2", "3", "4", "5", "6", "10"}, true, "10", 175, 60);
        break;
    default: break;
    }
    return page;
}

void TProgramPage::CreateCommandPages()
{
    PageControl2 = new TPageControl;
    PageControl2->setObjectName("PageControl2");

    QWidget* p = CommandPage(0, "Ausgang", {"Beispiel:", "Ausgang 0 = O", "Ausgang Zufallswert = T"});
    Box(p, "CC0001", 1, {"0", "1", "2", "3", "4", "5", "6", "7", "Zufallswert"}, false, "", 120, 90);
    Text(p, "=", 216, 9);
    Box(p, "CC0002", 2, {"O", "I", "T"}, false, "", 230, 40);

    p = CommandPage(1, "Ausgänge", {"Beispiel:", "Ausgänge = OIOI", "Ausgänge = 15", "Ausgänge = Zahl"});
    Text(p, "=", 116, 9);
    Box(p, "CC0101", 1, {"OIOI", "Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang"}, true, "OIOI", 130, 100);

    p = CommandPage(2, "Zahl", {"Beispiel:", "Zahl = 255", "Zahl + 5", "Zahl / 2"});
    Box(p, "CC0301", 1, {"=", "+", "-", "/", "*"}, false, "", 100, 40);
    Box(p, "ComboBox2", 2, {"Zufallswert", "A-Eingang", "B-Eingang", "Eingänge"}, true, "255", 145, 100);

    p = CommandPage(3, "Warte", {"Beispiel:", "Warte 5 Sekunden", "Warte 2,5 Sekunden"});
    Box(p, "ComboBox1", 1, {"1.0", "1.5", "2.0", "2.5", "3.0"}, true, "2", 100, 60);
    Text(p, "Sekunden", 166, 9);

    CommandPage(4, "Uhr Start",
                {"Startet die Zeitaufnahme (Interner Zeitgeber).", "Abfrage mit Wenn Zeit ...", "Ausgabe mit Schreibe Zeit"});
    CommandPage(5, "Uhr Stop", {"Stoppt Zeitaufnahme.", "Abfrage mit Wenn Zeit ...", "Ausgabe mit Schreibe Zeit"});
    CommandPage(6, "Neues Blatt", {"Löscht das Ausgabefenster"});
    CommandPage(7, "SignalTon", {"Wiedergabe des Windows-Standard-Signals"});

    p = CommandPage(8, "Schreibe", {"Schreibt in das Ausgabefenster, z.B.:", "Schreibe Zeit", "Schreibe A-Eingang"});
    Box(p, "ComboBox3", 1, {"Zahl", "Zufallswert", "Eingänge", "A-Eingang", "B-Eingang", "C-Eingang", "D-Eingang"},
        true, "Zeit", 120, 120);

    for (int k : {velmnc::kLoopPage, velmnc::kBranchPage}) {
        QWidget* holder = CommandPage(k, "", {});
        auto* pages = new QTabWidget(holder);
        pages->setObjectName(k == velmnc::kLoopPage ? "PageControl3" : "PageControl4");
        pages->setUsesScrollButtons(true);
        (k == velmnc::kLoopPage ? PageControl3 : PageControl4) = pages;
        // The branch offers the first conditions of the same list, so an index means the same
        // condition on both pages.
        const int count = k == velmnc::kLoopPage ? int(velmnc::kConditionPages.size()) : velmnc::kBranchConditions;
        for (int i = 0; i < count; ++i) ConditionPage(pages, i);
        pages->setCurrentIndex(0);
        auto* l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(pages);
    }
}

void TProgramPage::CreateRunPage()
{
    TabSheet19 = new QWidget;
    TabSheet19->setObjectName("TabSheet19");
    PageControl2->addTab(TabSheet19, U("RUN"));

    Panel6 = new QFrame(TabSheet19);
    Panel6->setObjectName("Panel6");
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel6->setFixedWidth(120);
    Label44 = new QLabel(U("Programm"), Panel6);
    Label44->setObjectName("Label44");
    Label44->setGeometry(8, 4, 60, 14);
    ButtonRUN = new QPushButton(QString::fromLatin1(kStart), Panel6);
    ButtonRUN->setObjectName("ButtonRUN");
    ButtonRUN->setGeometry(8, 20, 65, 25);
    platform::Connect(ButtonRUN, &QPushButton::clicked, this, [this] { ButtonRUNClick(); });
    CheckBox2 = new QCheckBox(U("&Markiert"), Panel6);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox2->setGeometry(8, 52, 70, 17);
    CheckBox2->setChecked(true);
    // clicked is emitted for the user's action, not for setChecked, so the tick set above does not
    // call SetMarkLines.
    platform::Connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    Label37 = new QLabel(U("Turbo"), Panel6);
    Label37->setObjectName("Label37");
    Label37->setGeometry(84, 4, 32, 14);
    Slider1 = new TTrackBar(Qt::Vertical, Panel6);
    Slider1->setObjectName("Slider1");
    Slider1->setRange(0, 5);
    // Set before valueChanged is connected, so building the page does not call SetStepDelay.
    Slider1->setValue(5);
    // The class library's vertical track bar has its first position at the
    // top; Up and Down move the thumb the way they point.
    Slider1->setInvertedAppearance(true);
    Slider1->setInvertedControls(true);
    Slider1->setTickPosition(QSlider::TicksLeft);
    Slider1->setTickInterval(1);
    Slider1->setPageStep(1);
    Slider1->setGeometry(84, 18, 30, 70);
    platform::Connect(Slider1, &TTrackBar::valueChanged, this, [this] { RxSlider1Change(); });

    Memo1 = new platform::TextBox(TabSheet19);
    Memo1->setObjectName("Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QHBoxLayout(TabSheet19);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel6);
    layout->addWidget(Memo1, 1);
    PageControl2->setCurrentWidget(TabSheet19);
}

void TProgramPage::CreateDialogs()
{
    OpenDialog1 = platform::MakeFileDialog(&form_, "OpenDialog1");
    OpenDialog1->Filter = "Velmora-Programme |*.vlx|Tekko-Programme|*.qzt";
    OpenDialog1->DefaultExt = "vlx";
    SaveDialog1 = platform::MakeFileDialog(&form_, "SaveDialog1");
    SaveDialog1->Save = true;
    SaveDialog1->Filter = "Velmora-Programme|*.vlx";
    SaveDialog1->DefaultExt = "vlx";
    SaveDialog1->SetFileName("Ohnename");

    // One printer object serves the page for its whole life, so what the user sets in the print
    // dialog is still set at the next print.
    Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    Printer->setCopyCount(1);
}

// Looks at direct children only: a holder of condition tabs yields nullptr, and the boxes on its
// inner tabs are found only through the inner page.
QComboBox* TProgramPage::TagBox(QWidget* page, int tag)
{
    for (QComboBox* box : page->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
        if (box->property("Tag").toInt() == tag) return box;
    return nullptr;
}

// Picks the button that Enter stands for: the run button on the RUN page, the OK button of the
// inner tab on the loop and branch pages, and otherwise the page's own. Every page names its
// button OK, hence the search among direct children only.
QPushButton* TProgramPage::DefaultButton() const
{
    QWidget* page = PageControl2->currentWidget();
    if (page == TabSheet19) return ButtonRUN;
    if (const int k = PageControl2->currentIndex(); k == velmnc::kLoopPage || k == velmnc::kBranchPage)
        page = (k == velmnc::kLoopPage ? PageControl3 : PageControl4)->currentWidget();
    return page ? page->findChild<QPushButton*>("OK", Qt::FindDirectChildrenOnly) : nullptr;
}

// Installed on the application, so it sees the events of all objects and has to narrow them down
// itself: key releases of the list, and Enter presses inside this page.
bool TProgramPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && watched == ListBox1) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Releases that come from a held key are skipped, so holding Delete removes the marked
        // lines once.
        if (!key.isAutoRepeat()) platform::Guarded([&] { ListBox1KeyUp(key.key()); });
    } else if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        auto* w = qobject_cast<QWidget*>(watched);
        // Enter in a control that does not take it itself; a combo box's open
        // list is a window of its own and keeps it.
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && w && w->window() == page_->window() &&
            page_->isAncestorOf(w) && !qobject_cast<QPlainTextEdit*>(w)) {
            // A button that has the focus takes Enter for itself; only other controls pass it to
            // the default button.
            QPushButton* target = qobject_cast<QPushButton*>(w);
            if (!target) target = DefaultButton();
            if (target && target->isVisible()) {
                target->click();
                // Ends the event here; otherwise the control would also handle the same Enter.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- start-up and shut-down ----

void TProgramPage::CreateRunner()
{
    // The interpreter on the production services, with the desktop's bell.
    static DesktopBeeper bell;
    // The standard services are taken over one by one, with only the beeper exchanged for the
    // static bell, which lives until the program ends.
    const velmrun::Services system = velmrun::SystemServices();
    velmrun::ReplaceInterpreter(std::make_unique<velmrun::VelmRun>(
        velmrun::Services{system.devices, system.clock, system.keys, bell, system.random, system.numbers}));
    keys_ = new platform::KeyRecorder(this);
    // Made last, after the interpreter has been replaced; RunEnded is the runner's way back to the
    // controls here.
    runner_ = std::make_unique<Runner>(*memo_, *list_, [this] { RunEnded(); });
}

void TProgramPage::ResetCommandPages()
{
    // Boxes not named in the table keep their preset text. A free-text box gets the text of its
    // first item: CF1002 is created with 2 and shows 3 after this.
    for (const char* name : kResetBoxes)
        if (QComboBox* box = page_->findChild<QComboBox*>(name)) {
            if (box->isEditable()) box->setEditText(box->itemText(0));
            else box->setCurrentIndex(0);
        }
}

void TProgramPage::PutEmptyProgram()
{
    list_->SetItems({"PROGRAMM", "ENDE."});
    // Row 1 is the closing ENDE. line. SetItems has just dropped the old selection, so it is the
    // only one marked.
    list_->Select(1);
}

void TProgramPage::SetDialogFolders(const QString& folder)
{
    OpenDialog1->InitialDir = platform::PathBytes(folder);
    SaveDialog1->InitialDir = OpenDialog1->InitialDir;
}

bool TProgramPage::LoadCommandLineProgram(const std::vector<std::string>& parameters)
{
    // The file is taken from element 1, so a list with fewer than two elements loads nothing.
    if (parameters.size() < 2) return false;
    if (!LoadProgramFile(parameters[1])) return false;
    form_.SetActivePage(form_.TabSheet6);
    return true;
}

void TProgramPage::StopRunner()
{
    // There is no runner until CreateRunner has been called.
    if (runner_) runner_->Terminate();
}

// ---- the editor ----

void TProgramPage::Button1Click()
{
    // Serves the OK buttons of all pages, so it works out the page from the current tab. Pages 0
    // to 8 produce a single line; loop and branch pages build a condition from the inner tab and
    // insert a block around it. The RUN page matches neither.
    const int k = PageControl2->currentIndex();
    if (k >= 0 && k <= 8) {
        QWidget* page = PageControl2->widget(k);
        velmnc::InsertCommandLine(*list_, velmnc::BuildCommandLine(k, BoxText(page, 1), BoxText(page, 2)));
    } else if (k == velmnc::kLoopPage || k == velmnc::kBranchPage) {
        QTabWidget* conditions = k == velmnc::kLoopPage ? PageControl3 : PageControl4;
        QWidget* page = conditions->currentWidget();
        if (!page) return;
        const std::string c = velmnc::BuildCondition(conditions->currentIndex(), BoxText(page, 1), BoxText(page, 2));
        velmnc::InsertBlock(*list_, k == velmnc::kLoopPage ? velmnc::BlockKind::Loop : velmnc::BlockKind::Branch, c);
    }
}

void TProgramPage::ShowLineInPages()
{
    // Without a caret the first line is taken; an empty program ends at the next test.
    const std::int32_t caret = std::max(list_->Caret(), 0);
    if (caret >= list_->Count()) return;
    const velmnc::LineInPages line = velmnc::FindLineInPages(list_->Item(caret));
    // The line fits no command page, so the pages stay as they are.
    if (line.page < 0) return;
    QWidget* page = PageControl2->widget(line.page);
    PageControl2->setCurrentWidget(page);
    // The boxes of loops and branches lie on inner tabs and are not found from the holder; for
    // such a page only the tab is brought to the front.
    QComboBox* boxes[2] = {TagBox(page, 1), TagBox(page, 2)};
    const int count = (boxes[0] ? 1 : 0) + (boxes[1] ? 1 : 0);
    const velmnc::BoxWords words = velmnc::WordsForBoxes(line, count);
    const std::optional<std::string>* texts[2] = {&words.tag1, &words.tag2};
    for (int b = 0; b < 2; ++b) {
        // Skips a box the page does not have and a box the line has no word for; the latter keeps
        // its content.
        if (!boxes[b] || !*texts[b]) continue;
        const QString word = FromAnsi(**texts[b]);
        // A free-text box takes any word. A list box looks it up without regard to case, and a
        // word not in its list leaves it with no item chosen.
        if (boxes[b]->isEditable()) boxes[b]->setEditText(word);
        else boxes[b]->setCurrentIndex(boxes[b]->findText(word, Qt::MatchFixedString));
    }
}

void TProgramPage::ListBox1DblClick() { ShowLineInPages(); }

void TProgramPage::ListBox1KeyUp(int key)
{
    if (key == Qt::Key_Delete) velmnc::DeleteMarkedLines(*list_);
}

void TProgramPage::Lschen2Click() { velmnc::DeleteMarkedLines(*list_); }

// ---- the run controls ----

void TProgramPage::ButtonRUNClick()
{
    // The caption is the state: whatever changes it also decides whether the next click starts or
    // stops. RunEnded therefore has to put it back to kStart.
    if (ButtonRUN->text() == QString::fromLatin1(kStart)) {
        // Every start begins at the first line, also after a stop by this button, so a stopped
        // program is not continued. Counter, caption and marking are set before Resume, because
        // the runner then works with them.
        SetProgramCounter(0);
        PopupMenu1->AutoPopup = false;
        ButtonRUN->setText(QString::fromLatin1(kStop));
        // Select only adds to the selection, so the lines the user had marked are cleared first.
        list_->ClearSelection();
        list_->Select(0);
        runner_->Resume();
    } else {
        runner_->Suspend();
        PopupMenu1->AutoPopup = true;
        ButtonRUN->setText(QString::fromLatin1(kStart));
    }
}

// The runner's callback at the end of a program. It shows a marking still held by the repaint
// pause and then restores the controls as a stop by the button does.
void TProgramPage::RunEnded()
{
    list_->ShowMarking();
    ButtonRUN->setText(QString::fromLatin1(kStart));
    PopupMenu1->AutoPopup = true;
}

void TProgramPage::CheckBox2Click() { SetMarkLines(CheckBox2->isChecked()); }

void TProgramPage::RxSlider1Change()
{
    const int position = Slider1->value();
    if (position >= 0 && position < int(kDelays.size())) SetStepDelay(kDelays[std::size_t(position)]);
}

// ---- the program files ----

bool TProgramPage::LoadProgramFile(const std::string& path)
{
    // When the file cannot be read, the program in the list, the caption and the program counter
    // all stay as they were.
    const auto program = programfile::ReadProgramFile(path);
    if (!program) return false;
    list_->SetItems(*program);
    list_->ClearSelection();
    list_->Select(0);
    form_.setWindowTitle(QString::fromLatin1(kCaptionPrefix) + platform::PathText(path));
    SetProgramCounter(0);
    return true;
}

void TProgramPage::ffnen1Click()
{
    // Set anew each time, since the dialog would otherwise offer the file chosen last; the folder
    // comes from InitialDir.
    OpenDialog1->SetFileName(kOpenName);
    if (ChooseProgramFile(*OpenDialog1)) LoadProgramFile(OpenDialog1->FileName());
}

void TProgramPage::Speichern1Click()
{
    if (!ChooseProgramFile(*SaveDialog1)) return;
    const QString path = platform::PathText(SaveDialog1->FileName());
    // A save that fails leaves the chosen file as it was and the caption as
    // it stood.
    if (!programfile::WriteProgramFile(SaveDialog1->FileName(), list_->Items())) {
        platform::AppMessageBox(U("Das Programm konnte nicht in die Datei „%1“ gespeichert werden.").arg(path),
                                platform::ApplicationTitle(), platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return;
    }
    form_.setWindowTitle(QString::fromLatin1(kCaptionPrefix) + path);
}

void TProgramPage::Neu1Click()
{
    PutEmptyProgram();
    SetProgramCounter(0);
}

void TProgramPage::Drucken1Click()
{
    QPrintDialog dialog(Printer.get(), &form_);
    dialog.setObjectName("PrintDialog1");
    // The range of pages, the copies, their collation and the reverse order
    // are honoured; the selection is not offered.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintPageRange);
    // Anything but acceptance prints nothing.
    if (ExecPrintDialog()(dialog) != QDialog::Accepted) return;
    PrintListing(*Printer, list_->Items());
}

void TProgramPage::DropFiles(const std::vector<std::string>& paths)
{
    // Each file that can be read replaces the one before, so the last readable one stays: of three
    // files with an unreadable third, the second remains in the list.
    for (const std::string& path : paths) LoadProgramFile(path);
}
