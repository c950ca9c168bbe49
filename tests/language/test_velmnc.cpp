// The program editor without its window: builders and the operand check,
// where lines and blocks go and where the caret lands, deletions, and what a
// double click loads into the pages.
#include "measure/language/velmnc.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmnc;
using V = std::vector<std::string>;

namespace {

class FakeEditList final : public EditList {
public:
    // Relies on items being declared before selected: members are initialised in that order, so
    // the flags are sized from the lines already moved in. A caret of -1 means that there is none.
    explicit FakeEditList(V lines, std::int32_t caret = -1) : items(std::move(lines)), selected(items.size()), caret_(caret) {}

    std::int32_t Count() const override { return std::int32_t(items.size()); }
    std::string Item(std::int32_t i) const override
    {
        EXPECT_TRUE(i >= 0 && i < Count()) << "item " << i;
        return i >= 0 && i < Count() ? items[std::size_t(i)] : std::string();
    }
    void Insert(std::int32_t i, const std::string& text) override
    {
        ASSERT_TRUE(i >= 0 && i <= Count()) << "insert at " << i;
        items.insert(items.begin() + i, text);
        selected.insert(selected.begin() + i, false);
        if (caret_ >= i) ++caret_;
    }
    void Delete(std::int32_t i, std::int32_t count) override
    {
        ++deletions;
        ASSERT_TRUE(i >= 0 && count > 0 && i + count <= Count()) << "delete " << count << " from " << i;
        items.erase(items.begin() + i, items.begin() + i + count);
        selected.erase(selected.begin() + i, selected.begin() + i + count);
        if (caret_ >= Count()) caret_ = Count() - 1;
    }
    bool Selected(std::int32_t i) const override
    {
        EXPECT_TRUE(i >= 0 && i < Count()) << "selected " << i;
        return i >= 0 && i < Count() && selected[std::size_t(i)];
    }
    void ClearSelection() override { std::fill(selected.begin(), selected.end(), false); }
    void Select(std::int32_t i) override
    {
        ASSERT_TRUE(i >= 0 && i < Count()) << "select " << i;
        selected[std::size_t(i)] = true;
        caret_ = i;
    }
    std::int32_t Caret() const override { return caret_; }
    void SetCaret(std::int32_t i) { caret_ = i; }

    std::vector<std::int32_t> Selection() const
    {
        std::vector<std::int32_t> out;
        for (std::size_t i = 0; i < selected.size(); ++i)
            if (selected[i]) out.push_back(std::int32_t(i));
        return out;
    }

    V items;
    std::vector<bool> selected;
    int deletions = 0;  // calls of Delete

private:
    std::int32_t caret_;
};

// An operand is empty, a number from 0 to 255 (leading blank and hexadecimal allowed), a pattern
// of I, O, X and T, or a value name in either case. The umlaut must be the small one, byte E4:
// with C4 the name is refused. A trailing blank is refused too.
TEST(IsValidOperand, TheOperandsOfThePageAusgaenge)
{
    for (const char* ok : {"oioi", "OIOX", "0", "255", "$FF", "", "1", " 7", "0x10", "Zahl", "zufallswert",
                           "a-eingang", "D-Eingang", "Eing\xE4nge", "EING\xE4NGE", "XXXXXXXT"})
        EXPECT_TRUE(IsValidOperand(ok)) << ok;
    for (const char* refused : {"256", "-1", "00", "1.0", "2,5", "A-Eing\xE4nge", "EING\xC4NGE", "5 ", "Zahl ",
                                "OIOA", "E-Eingang"})
        EXPECT_FALSE(IsValidOperand(refused)) << refused;
}

TEST(Builders, TheTextsOfEveryPage)
{
    // An empty line as the expected text means that the builder refuses the input or has no line
    // for that page.
    struct Case {
        int page;
        const char *t1, *t2, *line;
    };
    // On page 0 the texts are the output and its value, on page 2 the operator and the operand. An
    // operand such as 256 or -1 gives no line at all. Page 3 writes a decimal comma as a point:
    // "2,5" becomes "Warte 2.5 Sekunden".
    const Case commands[] = {
        {0, "0", "O", "Ausgang 0 = O"},
        {0, "Zufallswert", "T", "Ausgang Zufallswert = T"},
        {0, "", "I", "Ausgang  = I"},
        {1, "oioi", "", "Ausg\xE4nge = oioi"},
        {1, "", "", "Ausg\xE4nge = "},
        {1, "256", "", ""},
        {2, "=", "255", "Zahl = 255"},
        {2, "/", "0", "Zahl / 0"},
        {2, "+", "A-Eingang", "Zahl + A-Eingang"},
        {2, "+", "-1", ""},
        {3, "2,5", "", "Warte 2.5 Sekunden"},
        {3, "2", "", "Warte 2 Sekunden"},
        {4, "", "", "Uhr Start"},
        {5, "", "", "Uhr Stop"},
        {6, "", "", "Neues Blatt"},
        {7, "", "", "SignalTon"},
        {8, "Zeit ist Zahl", "", "Schreibe Zeit ist Zahl"},
        {9, "x", "y", ""},
        {11, "x", "y", ""},
    };
    for (const auto& c : commands) EXPECT_EQ(BuildCommandLine(c.page, c.t1, c.t2), c.line) << c.page;
    // Conditions have their own page numbers, so page 2 here is the analog input and not the
    // arithmetic of the commands. Page 6 passes its number on with the comma as typed.
    const Case conditions[] = {
        {0, "", "", "Tastendruck"},
        {1, "=", "255", "Zahl = 255"},
        {2, "<", "Zahl", "A-Eingang < Zahl"},
        {3, ">", "1000", ""},
        {4, "=", "XXXI", "Eing\xE4nge = XXXI"},
        {5, "3", "I", "Eingang 3 = I"},
        {6, ">", "2,5", "Zeit > 2,5 Sekunden"},
        {7, "=", "10", "Durchl\xE4ufe = 10"},
        {7, "=", "1 0", ""},
        {8, "=", "1", ""},
    };
    for (const auto& c : conditions) EXPECT_EQ(BuildCondition(c.page, c.t1, c.t2), c.line) << c.page;
}

TEST(InsertCommandLine, RepeatedLinesGoInOrderBeforeTheSameItem)
{
    FakeEditList list({"PROGRAMM", "ENDE."}, 1);
    // The caret is on "ENDE." at 1. The line goes in at 1 with a leading blank, and "ENDE." moves
    // to 2 together with caret and selection, so the next call inserts at 2.
    InsertCommandLine(list, "Ausgang 0 = O");
    EXPECT_EQ(list.items, (V{"PROGRAMM", " Ausgang 0 = O", "ENDE."}));
    EXPECT_EQ(list.Selection(), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(list.Caret(), 2);
    InsertCommandLine(list, "Zahl + 5");
    EXPECT_EQ(list.items, (V{"PROGRAMM", " Ausgang 0 = O", " Zahl + 5", "ENDE."}));
    // An empty text inserts nothing, which lets a refused result of a builder be passed on without
    // a check.
    InsertCommandLine(list, "");
    EXPECT_EQ(list.Count(), 4);
}

TEST(InsertCommandLine, TheDepthAndThePlaceComeFromTheCaretItem)
{
    struct Case {
        V items;
        std::int32_t caret;
        std::int32_t at;
        const char* line;  // as inserted
    };
    // The new line takes the tabs of the caret item, plus one if that item contains "Bis", "Sonst"
    // or "EndeWenn", as these stand one level outside the body they close. Before " \tBis
    // Tastendruck" that makes 1 + 1 = 2 tabs.
    const Case cases[] = {
        // Before a "Bis": into the loop's body.
        {{"PROGRAMM", " Wiederhole", " Bis Tastendruck", "ENDE."}, 2, 2, " \tZahl + 5"},
        // Before "Sonst": the then-part; before "EndeWenn": the else-part.
        {{"PROGRAMM", " Wenn Zahl = 255 Dann", " Sonst", " EndeWenn", "ENDE."}, 2, 2, " \tZahl + 5"},
        {{"PROGRAMM", " Wenn Zahl = 255 Dann", " Sonst", " EndeWenn", "ENDE."}, 3, 3, " \tZahl + 5"},
        // Nested: the tabs of the item count too.
        {{"PROGRAMM", " Wiederhole", " \tWiederhole", " \tBis Tastendruck", " Bis Tastendruck", "ENDE."}, 3, 3,
         " \t\tZahl + 5"},
        // A "Schreibe" line that merely contains the word.
        {{"PROGRAMM", " Schreibe Bis morgen", "ENDE."}, 1, 1, " \tZahl + 5"},
        // The caret on "PROGRAMM": after it, at the depth of the item below.
        {{"PROGRAMM", " \tZahl = 1", "ENDE."}, 0, 1, " \tZahl + 5"},
        // No caret, or a caret past the list after edits during a run.
        {{"PROGRAMM", " Zahl = 1", "ENDE."}, -1, 1, " Zahl + 5"},
        {{"PROGRAMM", " Zahl = 1", "ENDE."}, 7, 2, " Zahl + 5"},
        // A program of the one line "PROGRAMM": appended.
        {{"PROGRAMM"}, 0, 1, " Zahl + 5"},
    };
    for (const auto& c : cases) {
        FakeEditList list(c.items, c.caret);
        InsertCommandLine(list, "Zahl + 5");
        // Stops here if nothing was inserted, since the expected index may then lie past the end,
        // as with index 1 in the list of one line.
        ASSERT_EQ(list.Count(), std::int32_t(c.items.size()) + 1);
        EXPECT_EQ(list.items[std::size_t(c.at)], c.line) << c.caret;
    }
    // Without a first line there is no place to insert after, so an empty list stays empty.
    FakeEditList empty({}, -1);
    InsertCommandLine(empty, "Zahl + 5");
    EXPECT_EQ(empty.Count(), 0);
}

TEST(InsertBlock, LoopsAndBranchesLeaveTheCaretOnTheirMiddleLine)
{
    FakeEditList list({"PROGRAMM", "ENDE."}, 1);
    // Both lines go in before "ENDE.", and the caret lands on "Bis" so that the next command falls
    // into the loop's body.
    InsertBlock(list, BlockKind::Loop, BuildKeyCondition());
    EXPECT_EQ(list.items, (V{"PROGRAMM", " Wiederhole", " Bis Tastendruck", "ENDE."}));
    EXPECT_EQ(list.Caret(), 2);
    EXPECT_EQ(list.Selection(), (std::vector<std::int32_t>{2}));
    InsertCommandLine(list, "Zahl + 5");
    EXPECT_EQ(list.items[2], " \tZahl + 5");

    // The caret is still on "Bis", now item 3, so the branch goes into the loop with one tab. Its
    // three lines become items 3 to 5 and the caret rests on "Sonst" at 4, ready for the
    // then-part.
    InsertBlock(list, BlockKind::Branch, BuildNumberCondition("=", "255"));
    EXPECT_EQ(list.items, (V{"PROGRAMM", " Wiederhole", " \tZahl + 5", " \tWenn Zahl = 255 Dann", " \tSonst",
                             " \tEndeWenn", " Bis Tastendruck", "ENDE."}));
    EXPECT_EQ(list.Caret(), 4);
    InsertCommandLine(list, "SignalTon");
    EXPECT_EQ(list.items[4], " \t\tSignalTon");
    list.ClearSelection();
    // "SignalTon" went in at 4 and pushed "Sonst" to 5 and "EndeWenn" to 6. From there a line
    // joins the else-part.
    list.Select(6);  // "EndeWenn"
    InsertCommandLine(list, "Uhr Stop");
    EXPECT_EQ(list.items[6], " \t\tUhr Stop");

    const V before = list.items;
    // 300 is no operand, so the block is left out as a whole: a "Wenn" without its "EndeWenn" must
    // not get into the program.
    InsertBlock(list, BlockKind::Branch, BuildNumberCondition("=", "300"));
    EXPECT_EQ(list.items, before);
}

TEST(DeleteMarkedLines, TheRunOfSelectedItemsFromTheCaretDown)
{
    V ten{"PROGRAMM"};
    for (int i = 1; i < 9; ++i) ten.push_back(" Zahl = " + std::to_string(i));
    ten.push_back("ENDE.");
    FakeEditList list(ten);
    for (int i : {2, 3, 4}) list.Select(i);
    // Selecting left the caret on 4. Back on 3, the deletion takes items 3 and 4, while item 2
    // survives although selected, because it lies above the caret.
    list.SetCaret(3);
    DeleteMarkedLines(list);
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.items[2], " Zahl = 2");
    EXPECT_EQ(list.items[3], " Zahl = 5");
    // The item that moved up to the caret, " Zahl = 5", is selected, next to the old mark on 2.
    EXPECT_EQ(list.Selection(), (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(list.Caret(), 3);

    // An unselected caret item deletes nothing and becomes selected.
    list.ClearSelection();
    list.SetCaret(5);
    DeleteMarkedLines(list);
    EXPECT_EQ(list.Count(), 8);
    EXPECT_EQ(list.Selection(), (std::vector<std::int32_t>{5}));
}

TEST(DeleteMarkedLines, NeverItemZeroTheLastItemOrAProgramOfTwo)
{
    {
        FakeEditList list({"PROGRAMM", " Zahl = 1", "ENDE."});
        list.Select(0);
        list.Select(1);
        list.Select(2);
        // The three carets share one list in which everything is selected, so the position alone
        // has to prevent the deletion.
        for (std::int32_t caret : {0, 2, -1}) {
            list.SetCaret(caret);
            DeleteMarkedLines(list);
            EXPECT_EQ(list.Count(), 3) << caret;
        }
    }
    {
        // Item 1 is both the last line and the end of a program of two, the shortest that must
        // remain.
        FakeEditList list({"PROGRAMM", "ENDE."});
        list.Select(1);
        list.SetCaret(1);
        DeleteMarkedLines(list);
        EXPECT_EQ(list.Count(), 2);
    }
    {
        // A run that reaches the end stops before "ENDE.".
        FakeEditList list({"PROGRAMM", " Zahl = 1", " Zahl = 2", "ENDE."});
        for (int i : {1, 2, 3}) list.Select(i);
        list.SetCaret(1);
        DeleteMarkedLines(list);
        EXPECT_EQ(list.items, (V{"PROGRAMM", "ENDE."}));
        EXPECT_EQ(list.Caret(), 1);
    }
}

TEST(DeleteMarkedLines, WhichItemsGoInOneRemoval)
{
    // Items are letters: P is "PROGRAMM", E "ENDE.", n a line after it. Marks
    // give one character per item, '*' for a selected one.
    struct Case {
        const char* what;
        const char* items;
        const char* marks;
        std::int32_t caret;
        const char* kept;
        const char* marksAfter;
        std::int32_t caretAfter;
    };
    const Case cases[] = {
        {"one marked line at the caret", "PabE", ".*..", 1, "PbE", ".*.", 1},
        {"the run down to the first unmarked item", "PabcdE", ".***..", 1, "PdE", ".*.", 1},
        {"marked items above the caret stay marked", "PabcdE", ".***..", 2, "PadE", ".**.", 2},
        {"a marked item below a gap stays marked", "PabcdE", ".*.*..", 1, "PbcdE", ".**..", 1},
        {"a run reaching the last item stops before it", "PabE", ".***", 1, "PE", ".*", 1},
        {"every line between PROGRAMM and ENDE.", "PabcE", "*****", 1, "PE", "**", 1},
        {"ENDE. goes when a line follows it", "PaEn", ".***", 1, "Pn", ".*", 1},
        {"an unmarked caret item is marked, nothing goes", "PabE", "..*.", 1, "PabE", ".**.", 1},
        {"the caret on PROGRAMM", "PaE", "***", 0, "PaE", "***", 0},
        {"the caret on the last item", "PaE", "***", 2, "PaE", "***", 2},
        {"no caret", "PaE", ".*.", -1, "PaE", ".*.", -1},
        {"a program of two items", "PE", "**", 1, "PE", "**", 1},
    };
    auto letters = [](const V& items) {
        std::string out;
        for (const auto& i : items) out += i;
        return out;
    };
    for (const Case& c : cases) {
        ASSERT_EQ(std::string_view(c.marks).size(), std::string_view(c.items).size()) << c.what;
        V items;
        for (const char* l = c.items; *l; ++l) items.push_back(std::string(1, *l));
        FakeEditList list(items);
        for (std::int32_t i = 0; c.marks[i]; ++i)
            if (c.marks[i] == '*') list.Select(i);
        list.SetCaret(c.caret);
        DeleteMarkedLines(list);
        EXPECT_EQ(letters(list.items), c.kept) << c.what;
        std::string marks;
        for (bool m : list.selected) marks += m ? '*' : '.';
        EXPECT_EQ(marks, c.marksAfter) << c.what;
        EXPECT_EQ(list.Caret(), c.caretAfter) << c.what;
        EXPECT_LE(list.deletions, 1) << c.what;
    }
}

// Finds the page whose keyword begins the line and gives the second and the last word in upper
// case; page -1 means none. Single blanks separate the words: in " Ausgang  = T" the second word
// is empty, which is what the builder writes for an empty box. A doubled blank inside "Uhr  Start"
// breaks the keyword.
TEST(FindLineInPages, ThePageAndTheWordsOfALine)
{
    struct Case {
        const char* item;
        int page;
        const char *second, *last;
    };
    const Case cases[] = {
        {" \tAusgang 3 = I", 0, "3", "I"},
        {" Ausg\xE4nge = oioi", 1, "=", "OIOI"},
        {" Zahl + 5", 2, "+", "5"},
        {" Warte 2.5 Sekunden", 3, "2.5", "SEKUNDEN"},
        {" Schreibe Hallo Welt", 8, "HALLO", "WELT"},
        {" Wiederhole", 9, "", ""},
        {" Wenn Zahl = 3 Dann", 10, "ZAHL", "DANN"},
        {" Uhr  Start", -1, "", ""},
        {"PROGRAMM", -1, "", ""},
        {"ENDE.", -1, "", ""},
        {" Sonst", -1, "", ""},
        {" EndeWenn", -1, "", ""},
        {" Bis Tastendruck", -1, "", ""},
        {" A-Ausgang = 5", -1, "", ""},
        {"   ", -1, "", ""},
        {"", -1, "", ""},
        {" Ausgang  = T", 0, "", "T"},
    };
    for (const auto& c : cases) {
        const LineInPages found = FindLineInPages(c.item);
        EXPECT_EQ(found.page, c.page) << c.item;
        // Without a page the words are not looked at, so nothing is promised about them.
        if (found.page < 0) continue;
        EXPECT_EQ(found.second, c.second) << c.item;
        EXPECT_EQ(found.last, c.last) << c.item;
    }
}

// Two boxes get the second and the last word, a single box the last one. "Warte" is the exception:
// its last word is "SEKUNDEN", so the box gets the second word, the number. A box without a word
// is nullopt, which differs from an empty text.
TEST(WordsForBoxes, TwoBoxesOneBoxAndThePageWarte)
{
    const BoxWords two = WordsForBoxes(FindLineInPages(" Zahl + 5"), 2);
    EXPECT_EQ(two.tag1, "+");
    EXPECT_EQ(two.tag2, "5");
    const BoxWords write = WordsForBoxes(FindLineInPages(" Schreibe A-Eingang Zahl"), 1);
    EXPECT_EQ(write.tag1, "ZAHL");
    EXPECT_EQ(write.tag2, std::nullopt);
    EXPECT_EQ(WordsForBoxes(FindLineInPages(" Warte 5 Sekunden"), 1).tag1, "5");
    const BoxWords none = WordsForBoxes(FindLineInPages(" Uhr Start"), 0);
    EXPECT_EQ(none.tag1, std::nullopt);
}

}  // namespace
