#include "velmnc.h"

#include "velmrun.h"

#include <algorithm>
#include <array>

namespace velmnc {

// An entry's index selects its builder in BuildCommandLine, and FindLineInPages takes the first
// caption that begins a line, so no caption may be a prefix of a later one.
const std::vector<std::string> kCommandPages = {
    "Ausgang",  "Ausg\xE4" "nge", "Zahl",       "Warte",      "Uhr Start", "Uhr Stop",
    "Neues Blatt", "SignalTon",   "Schreibe",   "Wiederhole", "Wenn",      "RUN",
};

// The last entry is the one the branch lacks, so a condition meant for both has to go before it.
const std::vector<std::string> kConditionPages = {
    "Tastendruck", "Zahl", "A-Eingang", "B-Eingang", "Eing\xE4" "nge", "Eingang", "Zeit", "Durchl\xE4" "ufe",
};

namespace {

const std::array<std::string, 7> kKeywordOperands = {
    "ZUFALLSWERT", "ZAHL", "A-EINGANG", "B-EINGANG", "C-EINGANG", "D-EINGANG", "EING\xE4" "NGE",
};

std::string Concat(std::initializer_list<std::string_view> parts)
{
    std::string s;
    for (auto p : parts) s += p;
    return s;
}

std::string IfValid(std::string_view operand, std::string line)
{
    return IsValidOperand(operand) ? line : std::string();
}

// Only t2 is checked: "Zahl", ">", "5" gives "Zahl > 5", while "300" as t2 gives the empty string.
std::string Relation(std::string_view keyword, std::string_view t1, std::string_view t2)
{
    return IfValid(t2, Concat({keyword, " ", t1, " ", t2}));
}

// The index at which a new line goes, or -1 for a list without items.
std::int32_t InsertIndex(const EditList& list)
{
    // With five items, caret -1 or 0 gives 1, caret 3 gives 3 and caret 7 gives 4, before the last
    // item. A list of one item gives 1, which appends.
    const std::int32_t count = list.Count();
    if (count == 0) return -1;
    // Never before item 0; and a list edited during a run never puts the
    // caret past the last item.
    return std::min(std::max(list.Caret(), 1), std::max(count - 1, 1));
}

// A closing line stands at the depth of its opening line, so what goes in before it belongs to the
// block's body, one tab deeper: before a "Bis" with one tab the new line gets two. Past the end
// the depth is 0.
std::string Indent(const EditList& list, std::int32_t i)
{
    std::int32_t depth = 0;
    if (i < list.Count()) {
        const std::string cur = list.Item(i);
        depth = CountTabs(cur);
        for (const char* deeper : {"Bis", "Sonst", "EndeWenn"})
            if (cur.find(deeper) != std::string::npos) ++depth;
    }
    return " " + std::string(std::size_t(depth), '\t');
}

void SelectOnly(EditList& list, std::int32_t i)
{
    list.ClearSelection();
    if (i < list.Count()) list.Select(i);
}

}  // namespace

bool IsValidOperand(std::string_view text)
{
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    copy = velmrun::UpperCase(copy);
    if (copy == "0") return true;
    if (std::find(kKeywordOperands.begin(), kKeywordOperands.end(), copy) != kKeywordOperands.end()) return true;
    if (const auto n = velmrun::ReadInteger(copy); n && *n >= 1 && *n <= 255) return true;
    // all_of is true for an empty range, which is what lets the empty text through. "oix" passes
    // as "OIX"; "256" fails both the range and the pattern.
    return std::all_of(copy.begin(), copy.end(), [](char c) { return c == 'O' || c == 'I' || c == 'T' || c == 'X'; });
}

std::string BuildOutputBitLine(std::string_view t1, std::string_view t2) { return Concat({"Ausgang ", t1, " = ", t2}); }
std::string BuildOutputsLine(std::string_view t1) { return IfValid(t1, Concat({"Ausg\xE4" "nge = ", t1})); }
std::string BuildNumberLine(std::string_view t1, std::string_view t2) { return Relation("Zahl", t1, t2); }
std::string BuildWaitLine(std::string_view t1)
{
    std::string seconds(t1);
    std::replace(seconds.begin(), seconds.end(), ',', '.');
    return Concat({"Warte ", seconds, " Sekunden"});
}
std::string BuildClockStartLine() { return "Uhr Start"; }
std::string BuildClockStopLine() { return "Uhr Stop"; }
std::string BuildNewSheetLine() { return "Neues Blatt"; }
std::string BuildBeepLine() { return "SignalTon"; }
std::string BuildWriteLine(std::string_view t1) { return Concat({"Schreibe ", t1}); }
std::string BuildKeyCondition() { return "Tastendruck"; }
std::string BuildNumberCondition(std::string_view t1, std::string_view t2) { return Relation("Zahl", t1, t2); }
std::string BuildInputACondition(std::string_view t1, std::string_view t2) { return Relation("A-Eingang", t1, t2); }
std::string BuildInputBCondition(std::string_view t1, std::string_view t2) { return Relation("B-Eingang", t1, t2); }
std::string BuildInputsCondition(std::string_view t1, std::string_view t2)
{
    return Relation("Eing\xE4" "nge", t1, t2);
}
std::string BuildInputBitCondition(std::string_view t1, std::string_view t2)
{
    return Concat({"Eingang ", t1, " = ", t2});
}
std::string BuildTimeCondition(std::string_view t1, std::string_view t2)
{
    return Concat({"Zeit ", t1, " ", t2, " Sekunden"});
}
std::string BuildPassesCondition(std::string_view t1, std::string_view t2)
{
    return Relation("Durchl\xE4" "ufe", t1, t2);
}

std::string BuildCommandLine(int page, std::string_view t1, std::string_view t2)
{
    switch (page) {
    case 0: return BuildOutputBitLine(t1, t2);
    case 1: return BuildOutputsLine(t1);
    case 2: return BuildNumberLine(t1, t2);
    case 3: return BuildWaitLine(t1);
    case 4: return BuildClockStartLine();
    case 5: return BuildClockStopLine();
    case 6: return BuildNewSheetLine();
    case 7: return BuildBeepLine();
    case 8: return BuildWriteLine(t1);
    default: return {};
    }
}

std::string BuildCondition(int page, std::string_view t1, std::string_view t2)
{
    switch (page) {
    case 0: return BuildKeyCondition();
    case 1: return BuildNumberCondition(t1, t2);
    case 2: return BuildInputACondition(t1, t2);
    case 3: return BuildInputBCondition(t1, t2);
    case 4: return BuildInputsCondition(t1, t2);
    case 5: return BuildInputBitCondition(t1, t2);
    case 6: return BuildTimeCondition(t1, t2);
    case 7: return BuildPassesCondition(t1, t2);
    default: return {};
    }
}

std::string StripLeadingBlanks(std::string_view line)
{
    // Where char is signed, a byte such as \xE4 is negative and would count as a blank without the
    // cast.
    std::size_t n = 0;
    while (n < line.size() && static_cast<unsigned char>(line[n]) <= 32) ++n;
    return std::string(line.substr(n));
}

std::string LastWord(std::string_view line)
{
    const auto blank = line.rfind(' ');
    return blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1));
}

std::string SecondWord(std::string_view line)
{
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) return {};
    const std::string_view rest = line.substr(blank + 1);
    return std::string(rest.substr(0, rest.find(' ')));
}

void InsertCommandLine(EditList& list, std::string_view line)
{
    if (line.empty()) return;
    const std::int32_t i = InsertIndex(list);
    if (i < 0) return;
    list.Insert(i, Indent(list, i) + std::string(line));
    // The insertion moved the caret item to i + 1, so repeated calls add lines in the order they
    // are made.
    SelectOnly(list, i + 1);
}

void InsertBlock(EditList& list, BlockKind kind, std::string_view condition)
{
    if (condition.empty()) return;
    const std::int32_t i = InsertIndex(list);
    if (i < 0) return;
    const std::string indent = Indent(list, i);
    const std::string c(condition);
    if (kind == BlockKind::Loop) {
        list.Insert(i, indent + "Wiederhole");
        list.Insert(i + 1, indent + "Bis " + c);
    } else {
        list.Insert(i, indent + "Wenn " + c + " Dann");
        list.Insert(i + 1, indent + "Sonst");
        list.Insert(i + 2, indent + "EndeWenn");
    }
    // With the caret there, the next inserted line falls inside the loop or the first branch.
    SelectOnly(list, i + 1);
}

void DeleteMarkedLines(EditList& list)
{
    if (list.Count() == 2) return;
    const std::int32_t i = list.Caret();
    if (i <= 0 || i >= list.Count() - 1) return;
    // The run stops before the last item, normally "ENDE.". It goes in one
    // removal: item by item, a long run costs the square of its length.
    std::int32_t end = i;
    while (end < list.Count() - 1 && list.Selected(end)) ++end;
    if (end > i) list.Delete(i, end - i);
    list.Select(i);
}

LineInPages FindLineInPages(std::string_view item)
{
    // Both sides are upper-cased, so the words returned are upper case too: "Warte 2.5 Sekunden"
    // gives page 3, second "2.5" and last "SEKUNDEN".
    const std::string line = velmrun::UpperCase(StripLeadingBlanks(item));
    LineInPages found;
    for (std::size_t p = 0; p < kCommandPages.size(); ++p) {
        if (line.starts_with(velmrun::UpperCase(kCommandPages[p]))) {
            found.page = int(p);
            break;
        }
    }
    if (found.page < 0) return found;
    found.second = SecondWord(line);
    found.last = LastWord(line);
    return found;
}

BoxWords WordsForBoxes(const LineInPages& line, int boxes)
{
    BoxWords words;
    if (boxes >= 2) {
        words.tag1 = line.second;
        words.tag2 = line.last;
    } else if (boxes == 1) {
        // A wait line ends in its unit, so its number is the second word.
        words.tag1 = line.page == 3 ? line.second : line.last;
    }
    return words;
}

}  // namespace velmnc
