// The program editor without its window: the line builders of the command
// pages, the operand check, where a built line or block goes in the program
// list and what a double click loads back into a page's boxes. Texts are
// Windows-1252 bytes, as the program list holds them.
#pragma once

#include "velmrun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmnc {

// The program list as the editor sees it: items, the selected ones and the
// caret (the item with the focus rectangle).
class EditList {
public:
    virtual ~EditList() = default;
    virtual std::int32_t Count() const = 0;
    virtual std::string Item(std::int32_t index) const = 0;
    // Inserts before `index`; Count() appends.
    virtual void Insert(std::int32_t index, const std::string& text) = 0;
    // Removes `count` items from `index` on, in one go (the items below move up).
    virtual void Delete(std::int32_t index, std::int32_t count) = 0;
    virtual bool Selected(std::int32_t index) const = 0;
    virtual void ClearSelection() = 0;
    // Selects the item and puts the caret on it.
    virtual void Select(std::int32_t index) = 0;
    // -1 when no item has the caret.
    virtual std::int32_t Caret() const = 0;
};

// The captions of the command pages in index order; the OK dispatch and the
// double click go by these indexes.
inline constexpr int kRunPage = 11;
extern const std::vector<std::string> kCommandPages;
// The condition pages of the loop; the branch has the first seven.
extern const std::vector<std::string> kConditionPages;
inline constexpr int kLoopPage = 9;
inline constexpr int kBranchPage = 10;
inline constexpr int kBranchConditions = 7;

// The operand of a built line: a keyword operand, "0", an integer 1 to 255
// or a bit pattern (the empty text too).
bool IsValidOperand(std::string_view text);

// Builders; t1 and t2 are the texts of the page's first and second box. The
// empty text means refused.
std::string BuildOutputBitLine(std::string_view t1, std::string_view t2);
std::string BuildOutputsLine(std::string_view t1);
std::string BuildNumberLine(std::string_view t1, std::string_view t2);
std::string BuildWaitLine(std::string_view t1);
std::string BuildClockStartLine();
std::string BuildClockStopLine();
std::string BuildNewSheetLine();
std::string BuildBeepLine();
std::string BuildWriteLine(std::string_view t1);
std::string BuildKeyCondition();
std::string BuildNumberCondition(std::string_view t1, std::string_view t2);
std::string BuildInputACondition(std::string_view t1, std::string_view t2);
std::string BuildInputBCondition(std::string_view t1, std::string_view t2);
std::string BuildInputsCondition(std::string_view t1, std::string_view t2);
std::string BuildInputBitCondition(std::string_view t1, std::string_view t2);
std::string BuildTimeCondition(std::string_view t1, std::string_view t2);
std::string BuildPassesCondition(std::string_view t1, std::string_view t2);
// The builder of command page 0 to 8, or of a condition page, by index;
// empty for any other index.
std::string BuildCommandLine(int page, std::string_view t1, std::string_view t2);
std::string BuildCondition(int page, std::string_view t1, std::string_view t2);

// The number of tabs anywhere in the line: the interpreter's block depth,
// counted by the interpreter's own routine.
inline constexpr auto& CountTabs = LineDepth;
// The line without its leading characters of code 32 or less.
std::string StripLeadingBlanks(std::string_view line);
// The text after the last blank; empty without a blank.
std::string LastWord(std::string_view line);
// The text after the first blank up to the next blank; empty when there is
// no blank or another blank follows it at once.
std::string SecondWord(std::string_view line);

// Inserts a built line before the caret item (never before item 0), at the
// depth the caret item dictates, and puts the caret back on that item. An
// empty line, or a list without items, changes nothing.
void InsertCommandLine(EditList& list, std::string_view line);
enum class BlockKind { Loop = kLoopPage, Branch = kBranchPage };
// "Wiederhole" / "Bis" + condition, or "Wenn" + condition + " Dann" /
// "Sonst" / "EndeWenn", inserted as a line; the caret goes to the "Bis" or
// "Sonst" line. An empty condition changes nothing.
void InsertBlock(EditList& list, BlockKind kind, std::string_view condition);
// Deletes the run of selected items from the caret down, never item 0 and
// never the last item, and selects the item after the run. Nothing happens
// in a list of two items or with the caret on item 0 or the last item.
void DeleteMarkedLines(EditList& list);

// What a double click on an item loads into the command pages: the page
// whose caption begins the item's text (blanks stripped, upper-cased), and
// the words for its boxes. No page: page is -1.
struct LineInPages {
    int page = -1;
    std::string second;  // second word of the prepared line
    std::string last;    // last word of the prepared line
};
LineInPages FindLineInPages(std::string_view item);
// The words a page's boxes take: with two boxes the second and the last word,
// with one the last word, on the page "Warte" the second.
struct BoxWords {
    std::optional<std::string> tag1, tag2;
};
BoxWords WordsForBoxes(const LineInPages& line, int boxes);

}  // namespace velmnc
