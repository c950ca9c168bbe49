#include "defunit.h"

#include "platform/core/codepages.h"
#include "platform/core/errors.h"
#include "platform/core/rounding.h"
#include "platform/core/safefile.h"
#include "platform/core/textparse.h"
#include "platform/core/textlines.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace defunit {

namespace {

std::size_t SkipBlanks(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && s[pos] == ' ') ++pos;
    return pos;
}

// Columns `from` (counted from 1) onwards, at most `count` characters.
std::string_view Columns(std::string_view s, std::size_t from, std::size_t count)
{
    if (s.size() < from) return {};
    return s.substr(from - 1, count);
}

std::int32_t ClampToInt32(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

std::string_view BaseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::int32_t TSensorDef::MarkCount() const { return std::clamp(ScaleCount, 0, kMaxScaleMarks); }

std::int32_t TSensorDef::NeedleAt(std::int64_t raw) const
{
    return NeedlePos[static_cast<std::size_t>(std::clamp<std::int64_t>(raw, 0, kTableSize - 1))];
}

double TSensorDef::PhysAt(std::int64_t raw) const
{
    return PhysValue[static_cast<std::size_t>(std::clamp<std::int64_t>(raw, 0, kTableSize - 1))];
}

TDefs& Defs()
{
    static TDefs defs;
    return defs;
}

std::string PointToComma(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

void LineMemo::LoadFromFile(const std::string& path)
{
    // A FIFO or a device chosen by mistake would block or never end, and a
    // file far beyond any definition file is none: refuse both unread.
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxDefFileBytes);
    if (file.error != platform::FileError::None) throw platform::CannotOpenFile(platform::Utf8ToCp1252(path));
    lines_ = platform::SplitLines(file.bytes);
}

bool ReadMarkPosition(std::string_view field, double& value)
{
    std::size_t pos = SkipBlanks(field, 0);
    const auto v = platform::ScanDecimal(field, pos, ',');
    if (!v || SkipBlanks(field, pos) != field.size()) return false;
    // Too large for a double: no position a scale can have.
    if (!std::isfinite(*v)) return false;
    value = *v;
    return true;
}

double ReadTableValue(std::string_view field)
{
    std::size_t pos = SkipBlanks(field, 0);
    return platform::ScanDecimal(field, pos, '.').value_or(0.0);
}

std::int32_t ParseSensorDef(TSensorDef& def, const std::vector<std::string>& lines, std::string_view fileName)
{
    auto line = [&lines](std::size_t k) {
        return k <= lines.size() ? std::string_view(lines[k - 1]) : std::string_view();
    };
    if (!line(1).starts_with("Sensor:")) return 0;

    def.FileName = fileName;
    def.SensorName = Columns(line(1), 20, 40);
    def.Quantity = Columns(line(2), 20, 20);
    def.UnitText = Columns(line(3), 20, 20);

    // Marks past the 50 the record holds are still read, so that the tables
    // are found after the empty line, but not stored.
    std::string scaleText(def.UnitText.View());
    std::int32_t marks = 0;
    std::size_t k = 8;
    for (; !line(k).empty(); ++k) {
        const std::string mark = PointToComma(line(k));
        ++marks;
        const std::string_view field = Columns(mark, 1, 19);
        double position = 0;
        if (!ReadMarkPosition(field, position)) throw platform::InvalidFloat(field);
        if (marks <= kMaxScaleMarks) {
            def.ScalePos[marks] = position;
            def.ScaleLabel[marks] = Columns(mark, 20, 20);
            scaleText += ';';
            scaleText += def.ScaleLabel[marks].View();
        }
    }
    def.ScaleCount = std::min(marks, kMaxScaleMarks);
    def.ScaleText = scaleText;

    const std::size_t physFirst = k + 2;
    // A value too large for a double would reach the meters and the
    // recorders as infinity: refused like a position that is no number.
    auto tableValue = [&line](std::size_t at) {
        const std::string_view field = Columns(line(at), 1, 19);
        const double v = ReadTableValue(field);
        if (!std::isfinite(v)) throw platform::InvalidFloat(field);
        return v;
    };
    for (std::size_t j = 0; j < kTableSize; ++j) def.PhysValue[j] = tableValue(physFirst + j);
    const std::size_t needleFirst = physFirst + kTableSize + 2;
    for (std::size_t j = 0; j < kTableSize; ++j) {
        const double fraction = tableValue(needleFirst + j);
        def.NeedlePos[j] = ClampToInt32(platform::RoundHalfEven(fraction * 1000.0));
    }

    // The header in the DOS code page, from the same lines as the tables.
    def.SensorName = Columns(platform::OemToAnsi(line(1)), 20, 40);
    def.Quantity = Columns(platform::OemToAnsi(line(2)), 20, 20);
    def.UnitText = Columns(platform::OemToAnsi(line(3)), 20, 20);
    return 1;
}

std::int32_t LoadSensorDef(TSensorDef& def, platform::FileDialog& dialog, TextMemo& memo)
{
    if (dialog.Execute()) memo.LoadFromFile(dialog.FileName());
    const std::string fileName = platform::Utf8ToCp1252(BaseName(dialog.FileName()));
    return ParseSensorDef(def, memo.Lines(), fileName);
}

}  // namespace defunit
