// Sensor definition files: the record of one loaded definition, the four
// records the meters use, and the reader, which runs the caller's open
// dialog and parses the file's lines from the caller's memo.
//
// All texts are Windows-1252 bytes; the three header lines are converted
// from the DOS code page on reading, everything else is taken byte for byte.
// No Qt here: the diagrams use it too, and logic without a window may.
#pragma once

#include "platform/core/filedialog.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace defunit {

// A string of at most N single-byte characters, cut when assigned.
template <std::size_t N>
class ShortString {
public:
    ShortString() = default;
    ShortString(std::string_view text) { *this = text; }
    ShortString& operator=(std::string_view text)
    {
        size_ = text.size() < N ? text.size() : N;
        text.copy(data_.data(), size_);
        return *this;
    }
    std::string_view View() const { return {data_.data(), size_}; }
    operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(View()); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    static constexpr std::size_t MaxSize() { return N; }
    friend bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& os, const ShortString& s) { return os << s.View(); }

private:
    std::size_t size_ = 0;
    std::array<char, N> data_{};
};

inline constexpr int kMaxScaleMarks = 50;
inline constexpr int kTableSize = 256;

// One loaded sensor definition, copied by value. A value-initialised record
// is the empty one: empty texts, no marks, all table entries 0.
struct TSensorDef {
    ShortString<255> FileName;  // without its folder
    ShortString<40> SensorName;
    ShortString<20> Quantity;
    ShortString<20> UnitText;
    ShortString<80> ScaleText;  // the unit as in the file, then ";" and each label
    std::int32_t ScaleCount = 0;
    // Marks 1 to ScaleCount (entry 0 is unused): position 0 to 1 along the
    // scale, and label (empty: a minor mark).
    std::array<double, kMaxScaleMarks + 1> ScalePos{};
    std::array<ShortString<20>, kMaxScaleMarks + 1> ScaleLabel{};
    // For each raw reading 0 to 255: the needle position in thousandths of
    // the scale, and the physical value in UnitText.
    std::array<std::int32_t, kTableSize> NeedlePos{};
    std::array<double, kTableSize> PhysValue{};

    // ScaleCount within 0 to 50, for loops over the marks.
    std::int32_t MarkCount() const;
    // The table entries of a raw reading; readings outside 0 to 255 take the
    // nearest end (interfaces deliver up to 259 and 1023).
    std::int32_t NeedleAt(std::int64_t raw) const;
    double PhysAt(std::int64_t raw) const;

    friend bool operator==(const TSensorDef&, const TSensorDef&) = default;
};

// The definitions last loaded for the meters A to D, indexes 1 to 4; empty
// at start. Only the main window reads and writes them.
class TDefs {
public:
    // Throws std::out_of_range for an index outside 1 to 4.
    TSensorDef& operator[](int meter) { return defs_.at(static_cast<std::size_t>(meter - 1)); }
    const TSensorDef& operator[](int meter) const { return defs_.at(static_cast<std::size_t>(meter - 1)); }

private:
    std::array<TSensorDef, 4> defs_{};
};
TDefs& Defs();

// The text with every "." replaced by ",".
std::string PointToComma(std::string_view text);

// The caller's memo: the lines of the file loaded last, line k of the file
// at index k - 1.
class TextMemo {
public:
    virtual ~TextMemo() = default;
    // Replaces the lines by those of the file; throws platform::EFOpenError
    // when it cannot be read, is no regular file or is larger than
    // kMaxDefFileBytes, and then keeps the old lines.
    virtual void LoadFromFile(const std::string& path) = 0;
    virtual const std::vector<std::string>& Lines() const = 0;
};

// The largest file a memo loads: real definition files have some 15 KiB.
inline constexpr std::size_t kMaxDefFileBytes = 1u << 20;

// A memo that keeps its lines in memory; "DefMemo" until a file was loaded.
class LineMemo final : public TextMemo {
public:
    explicit LineMemo(std::vector<std::string> lines = {"DefMemo"}) : lines_(std::move(lines)) {}
    void LoadFromFile(const std::string& path) override;
    const std::vector<std::string>& Lines() const override { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Fills `def` from the lines of a definition file (line k at index k - 1;
// missing lines read as empty) and returns 1; returns 0 and leaves `def`
// untouched when line 1 does not begin with "Sensor:". A scale-mark position
// that is no number, or a mark or table number too large for a double, throws platform::EConvertError ("'%s' ist kein gültiger
// Gleitkommawert") and leaves in `def` what was written before it.
std::int32_t ParseSensorDef(TSensorDef& def, const std::vector<std::string>& lines, std::string_view fileName);

// Runs the dialog; when the user chose a file, loads it into the memo. Then
// parses the memo's lines as ParseSensorDef does, so a cancel applies the
// file loaded last again. Returns 1 when `def` was filled, else 0; an
// unreadable file throws platform::EFOpenError before anything changed.
std::int32_t LoadSensorDef(TSensorDef& def, platform::FileDialog& dialog, TextMemo& memo);

// The number forms of the file, read without regard to the C locale.
// A scale-mark position: blanks, an optional sign, digits with an optional
// fraction after ",", an optional exponent, blanks; false when it is none
// or too large for a double.
bool ReadMarkPosition(std::string_view field, double& value);
// A table field: the number at its start (blanks, sign, digits, fraction
// after ".", exponent); 0 when there is none, infinity when it is too large
// for a double. What follows it is ignored.
double ReadTableValue(std::string_view field);

}  // namespace defunit
