/*
 * Checks how sensor definition files become records: a header, optional scale marks, then two
 * tables of 256 entries for physical values and needle positions. Most tests build the lines with
 * a generator, change one part and parse them straight into a record. The loading tests go the
 * longer way, from a dialog's choice through a real file into a line memo, which is then parsed. A
 * failed load must leave memo and record as they were, whereas a parse that fails halfway leaves
 * what it had already written.
 */
#include "support/deffiles.h"
#include "support/fakefiledialog.h"
#include "measure/logic/defunit.h"
#include "platform/core/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using defunit::TSensorDef;
using testsupport::DefFile;
using testsupport::Field19;

namespace {

using FakeDialog = testsupport::FakeFileDialog;

class DefFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time out of each
        // other's files, which TearDown deletes with the whole directory.
        dir_ = std::filesystem::temp_directory_path() / ("defunit-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const auto path = dir_ / name;
        // Binary mode writes the bytes unchanged, which the size limit test relies on. The
        // temporary stream closes at the end of the statement, so the content is on disk before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static TSensorDef Parse(const std::vector<std::string>& lines)
    {
        TSensorDef def{};
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_EQ(defunit::ParseSensorDef(def, lines, "t.def"), 1);
        return def;
    }

    std::filesystem::path dir_;
};

TEST_F(DefFileTest, WithoutMarksTheTablesStartAtLines10And268)
{
    DefFile file;
    // 0.0625 and 0.1875 are exact in binary, so times 1000 they give true halves, 62.5 and 187.5,
    // and show which way rounding goes. Other entries come out as their own index.
    file.needle = [](int raw) { return raw == 1 ? "0.0625" : raw == 2 ? "0.1875" : testsupport::Fixed(raw / 1000.0); };
    const auto lines = file.Lines();
    ASSERT_EQ(lines.size(), 523u);
    ASSERT_EQ(lines[7], "");
    const TSensorDef def = Parse(lines);
    EXPECT_EQ(def.ScaleCount, 0);
    EXPECT_EQ(def.ScaleText, "Grad");
    EXPECT_EQ(def.PhysValue[0], 0.0);
    EXPECT_EQ(def.PhysValue[1], 0.5);
    EXPECT_EQ(def.PhysValue[255], 127.5);
    EXPECT_EQ(def.NeedlePos[0], 0);
    EXPECT_EQ(def.NeedlePos[1], 62);   // 62.5: halves to even
    EXPECT_EQ(def.NeedlePos[2], 188);  // 187.5
    EXPECT_EQ(def.NeedlePos[255], 255);
    EXPECT_EQ(def.FileName, "t.def");
    EXPECT_EQ(def.SensorName, "Testsensor");
    EXPECT_EQ(def.Quantity, "Temperatur");
}

TEST_F(DefFileTest, ScaleMarksTakePointOrCommaAndEmptyLabelsAreMinorMarks)
{
    struct Mark {
        std::string line;
        double pos;
        std::string label;
    };
    // The position takes the first 19 characters and the label at most 20 after them. The point
    // becomes a comma in the label too, so "Anfang.Mitte" changes, and blanks around a label are
    // kept.
    const Mark marks[] = {
        {Field19("0.25") + "Anfang.Mitte", 0.25, "Anfang,Mitte"},
        {Field19("0,5"), 0.5, ""},
        {"  1", 1.0, ""},
        {"  -1.5e-1          Zwanzig Zeichen langXYZ", -0.15, "Zwanzig Zeichen lang"},
        {"0.75               " "  x  ", 0.75, "  x  "},
    };
    DefFile file;
    for (const auto& m : marks) file.marks.push_back(m.line);
    const TSensorDef def = Parse(file.Lines());
    ASSERT_EQ(def.ScaleCount, 5);
    // Marks count from 1 in the record and from 0 in the array above.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_DOUBLE_EQ(def.ScalePos[i], marks[i - 1].pos) << i;
        EXPECT_EQ(def.ScaleLabel[i], marks[i - 1].label) << i;
    }
    // The unit comes first, then a semicolon and the label for each mark. The two empty labels
    // leave their semicolons standing, which makes three in a row.
    EXPECT_EQ(def.ScaleText, "Grad;Anfang,Mitte;;;Zwanzig Zeichen lang;  x  ");
    EXPECT_EQ(def.PhysValue[255], 127.5);  // found after five marks
    EXPECT_EQ(def.NeedlePos[255], 1000);
}

TEST_F(DefFileTest, HeaderComesFromTheDosCodePageAndLabelsStayAsTheyAre)
{
    DefFile file;
    file.sensor = "Temperaturf\x81hler";  // ü in code page 850
    file.unit = "\xF8" "C";                // °
    file.marks = {Field19("0") + "\x81" "ber"};
    // Only the separate header fields are converted. The joined scale text keeps the file's bytes,
    // so the degree sign is 0xB0 in the unit but stays 0xF8 there.
    const TSensorDef def = Parse(file.Lines());
    EXPECT_EQ(def.SensorName, "Temperaturf\xFChler");
    EXPECT_EQ(def.UnitText, "\xB0" "C");
    EXPECT_EQ(def.ScaleLabel[1], "\x81" "ber");
    EXPECT_EQ(def.ScaleText, "\xF8" "C;\x81" "ber");
}

TEST_F(DefFileTest, TextsAreCutAtTheirLengths)
{
    DefFile file;
    file.sensor = std::string(45, 'S');
    file.quantity = std::string(25, 'Q');
    for (int i = 0; i < 6; ++i) file.marks.push_back(Field19("0") + std::string(20, char('a' + i)));
    const TSensorDef def = Parse(file.Lines());
    EXPECT_EQ(def.SensorName, std::string(40, 'S'));
    EXPECT_EQ(def.Quantity, std::string(20, 'Q'));
    EXPECT_EQ(def.ScaleText.size(), 80u);
    // "Grad;" takes 5 characters and three labels with their semicolons 63, which leaves 12 of the
    // 80 for the fourth label. The fifth and sixth are dropped.
    EXPECT_EQ(def.ScaleText, ("Grad;" + std::string(20, 'a') + ";" + std::string(20, 'b') + ";" +
                              std::string(20, 'c') + ";" + std::string(12, 'd')));
}

TEST_F(DefFileTest, MoreThanFiftyMarksKeepTheFirstFiftyAndFindTheTables)
{
    DefFile file;
    for (int i = 1; i <= 60; ++i) file.marks.push_back(Field19(testsupport::Fixed(i / 60.0)) + "M" + std::to_string(i));
    // The ten marks beyond the limit are not stored but still have to be skipped, or the tables
    // would be read from the wrong lines. PhysValue[1] and NeedlePos[255] below would show such a
    // shift.
    const TSensorDef def = Parse(file.Lines());
    EXPECT_EQ(def.ScaleCount, 50);
    EXPECT_EQ(def.ScaleLabel[50], "M50");
    // The position was written as decimal text, so 50 / 60 comes back only approximately.
    EXPECT_NEAR(def.ScalePos[50], 50 / 60.0, 1e-4);
    EXPECT_EQ(def.PhysValue[1], 0.5);
    EXPECT_EQ(def.NeedlePos[255], 1000);
}

TEST_F(DefFileTest, FileEndingEarlyReadsMissingLinesAsEmpty)
{
    // The second and third lines are shorter than the 19 characters before a header's value, so
    // the quantity reads as empty.
    const TSensorDef headerOnly = Parse({"Sensor:            Nur Kopf", "x", "y"});
    EXPECT_EQ(headerOnly.ScaleCount, 0);
    EXPECT_EQ(headerOnly.SensorName, "Nur Kopf");
    EXPECT_EQ(headerOnly.Quantity, "");
    EXPECT_EQ(headerOnly.PhysValue, TSensorDef{}.PhysValue);
    EXPECT_EQ(headerOnly.NeedlePos, TSensorDef{}.NeedlePos);

    auto lines = DefFile{}.Lines();
    // Nine lines stand before the table, so entry 99 is the last one present: 99 * 0.5 = 49.5.
    // Later entries and the whole needle table read as 0.
    lines.resize(9 + 100);  // physical values 0 to 99 only
    const TSensorDef cut = Parse(lines);
    EXPECT_EQ(cut.PhysValue[99], 49.5);
    EXPECT_EQ(cut.PhysValue[100], 0.0);
    EXPECT_EQ(cut.NeedlePos[255], 0);
}

TEST_F(DefFileTest, FirstLineWithoutSensorIsRefusedAndTheRecordUntouched)
{
    // The first line must begin with exactly "Sensor:"; a leading blank, lower case or an empty
    // list is refused. "DefMemo" is what a new memo contains.
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{"DefMemo"}, {" Sensor:"}, {"sensor:   x"}, {}}) {
        TSensorDef def{};
        // Values that differ from an empty record make an unwanted reset or write visible.
        def.ScaleCount = 7;
        def.UnitText = "alt";
        EXPECT_EQ(defunit::ParseSensorDef(def, lines, "x.def"), 0);
        EXPECT_EQ(def.ScaleCount, 7);
        EXPECT_EQ(def.UnitText, "alt");
        EXPECT_EQ(def.FileName, "");
    }
}

TEST_F(DefFileTest, MarkPositionThatIsNoNumberRaisesTheConversionError)
{
    struct Case {
        std::string line;
        std::string field;  // as the message quotes it
    };
    // The message quotes the field after points have become commas. A line of three blanks does
    // not end the marks as an empty one does; it is read as a position and raises.
    const Case cases[] = {
        {"abc", "abc"},
        {"   ", "   "},
        {"0.5.1              Marke", "0,5,1              "},  // the whole field
        {"0.5 x", "0,5 x"},
        {"1E", "1E"},
    };
    for (const auto& c : cases) {
        DefFile file;
        file.marks = {Field19("0.1") + "eins", c.line};
        // Declared outside the try block, so the half-filled record can be examined after the
        // exception.
        TSensorDef def{};
        try {
            defunit::ParseSensorDef(def, file.Lines(), "f.def");
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.field + "' ist kein g\xFCltiger Gleitkommawert");
        }
        // What was written before the error stays.
        EXPECT_EQ(def.FileName, "f.def");
        EXPECT_DOUBLE_EQ(def.ScalePos[1], 0.1);
        EXPECT_EQ(def.ScaleLabel[1], "eins");
        // The count is still 0 although the first mark is stored, so a reader that goes by the
        // count sees no marks.
        EXPECT_EQ(def.ScaleCount, 0);
    }
}

TEST(DefNumbers, TableFieldsReadTheNumberAtTheirStart)
{
    struct Case {
        std::string field;
        double value;
    };
    // Table fields are read leniently: the number at the start counts and the rest is ignored.
    // "1.5abc" gives 1.5, "1e" gives 1, and "0,5" gives 0 because the comma ends the number. No
    // number at all gives 0.
    const Case cases[] = {
        {Field19("0.5"), 0.5},   {"  -1.25E+2", -125.0}, {"+3", 3.0},     {".5", 0.5},  {"7.", 7.0},
        {"", 0.0},               {"     ", 0.0},         {"0,5", 0.0},    {"1.5abc", 1.5}, {"2.5   ", 2.5},
        {"1e-3", 0.001},         {"1e", 1.0},            {"-", 0.0},      {"1e-999", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(defunit::ReadTableValue(c.field), c.value) << c.field;
    // An overflow is returned as infinity and not thrown here; ParseSensorDef turns it into the
    // conversion error.
    EXPECT_EQ(defunit::ReadTableValue("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(defunit::ReadTableValue("-1e999"), -std::numeric_limits<double>::infinity());
}

TEST(DefNumbers, MarkPositionsAllowBlanksAroundOneCommaNumber)
{
    double v = -1;
    EXPECT_TRUE(defunit::ReadMarkPosition("  0,25  ", v));
    EXPECT_DOUBLE_EQ(v, 0.25);
    EXPECT_TRUE(defunit::ReadMarkPosition("-,5", v));
    EXPECT_DOUBLE_EQ(v, -0.5);
    EXPECT_TRUE(defunit::ReadMarkPosition("1e3", v));
    EXPECT_DOUBLE_EQ(v, 1000.0);
    // Unlike a table field, a mark position must be a number as a whole, with a comma. "0.25" is
    // refused, which is why points are converted by PointToComma beforehand.
    for (const char* bad : {"", "  ", "0.25", ",", "1,2,3", "+-1", "1 2"}) EXPECT_FALSE(defunit::ReadMarkPosition(bad, v)) << bad;
    EXPECT_EQ(defunit::PointToComma("1.2.3,4"), "1,2,3,4");
}

TEST_F(DefFileTest, NeedleFractionsBeyond32BitsAreClampedAndLookupsStayInTheTable)
{
    DefFile file;
    // Fractions are multiplied by 1000: 3e6 becomes 3e9, above the 32-bit maximum of 2147483647,
    // and -3e6 falls below the minimum.
    file.needle = [](int raw) { return raw == 0 ? "-3e6" : raw == 1 ? "3e6" : raw == 2 ? "1e300" : "0.5"; };
    file.phys = [](int raw) { return std::to_string(raw); };
    TSensorDef def = Parse(file.Lines());
    EXPECT_EQ(def.NeedlePos[0], std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(def.NeedlePos[1], std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(def.NeedlePos[2], std::numeric_limits<std::int32_t>::max());
    // Gives the last entry a value of its own. If 259 were wrapped to 8 bits it would reach entry
    // 3, which holds 500, so 999 proves that the index is limited to 255.
    def.NeedlePos[255] = 999;
    EXPECT_EQ(def.NeedleAt(259), 999);
    EXPECT_EQ(def.NeedleAt(1023), 999);
    EXPECT_EQ(def.NeedleAt(-1), def.NeedlePos[0]);
    EXPECT_EQ(def.PhysAt(1023), 255.0);
    EXPECT_EQ(def.PhysAt(-5), 0.0);
    // A count larger than the arrays allow is cut to 50 when it is read; the field itself stays
    // 70.
    def.ScaleCount = 70;
    EXPECT_EQ(def.MarkCount(), 50);
}

TEST_F(DefFileTest, LoadReadsTheChosenFileAndACancelAppliesTheLastOneAgain)
{
    FakeDialog dialog;
    defunit::LineMemo memo;
    TSensorDef def{};
    // An empty choice stands for cancel. The memo is parsed all the same, and its initial line is
    // refused because it does not begin with "Sensor:".
    EXPECT_EQ(defunit::LoadSensorDef(def, dialog, memo), 0);  // cancel before any file: "DefMemo"
    EXPECT_EQ(def, TSensorDef{});

    DefFile file;
    file.sensor = "Erster";
    const std::string path = Write("Erster.def", file.Text());
    dialog.choice = path;
    EXPECT_EQ(defunit::LoadSensorDef(def, dialog, memo), 1);
    EXPECT_EQ(def.FileName, "Erster.def");
    EXPECT_EQ(memo.Lines(), file.Lines());

    // The file changes on disk; a cancel parses the memo, header included.
    file.sensor = "Zweiter";
    Write("Erster.def", file.Text());
    dialog.choice.clear();
    TSensorDef again{};
    EXPECT_EQ(defunit::LoadSensorDef(again, dialog, memo), 1);
    // Equality covers the whole record, including the file name, which the cancelled dialog did
    // not supply.
    EXPECT_EQ(again, def);
    EXPECT_EQ(again.SensorName, "Erster");
}

TEST_F(DefFileTest, NumbersTooLargeForADoubleAreRefusedWithTheConversionError)
{
    struct Case {
        const char* where;
        DefFile file;
        std::string field;  // as the message quotes it
    };
    // One case for each place where a number is read: a mark, a physical value in the middle of
    // its table, and the last needle entry. The quoted field includes the blanks that pad it to 19
    // characters.
    std::vector<Case> cases(3);
    cases[0].where = "mark";
    cases[0].file.marks = {Field19("1E999") + "weit"};
    cases[0].field = Field19("1E999");
    cases[1].where = "physical value";
    cases[1].file.phys = [](int raw) { return raw == 7 ? std::string("1E999") : std::string("1.0"); };
    cases[1].field = Field19("1E999");
    cases[2].where = "needle";
    cases[2].file.needle = [](int raw) { return raw == 255 ? std::string("-1e999") : std::string("0.5"); };
    cases[2].field = Field19("-1e999");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TSensorDef def{};
        try {
            defunit::ParseSensorDef(def, c.file.Lines(), "f.def");
            ADD_FAILURE() << "no error";
        } catch (const platform::EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + c.field + "' ist kein g\xFCltiger Gleitkommawert");
        }
    }
}

TEST_F(DefFileTest, OnlyRegularFilesUpToOneMebibyteAreLoaded)
{
    // Opening a pipe for reading normally waits for a writer, and /dev/zero has no end. The kind
    // of file must therefore be checked before reading, or this test would hang.
    const std::string fifo = (dir_ / "rohr.def").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    DefFile file;
    std::string big = file.Text();
    // The padding blanks come after the last table line, so the same text still parses when cut to
    // exactly the limit below.
    big.resize(defunit::kMaxDefFileBytes + 1, ' ');
    const std::string large = Write("gross.def", big);
    for (const std::string& path : {fifo, std::string("/dev/zero"), large}) {
        SCOPED_TRACE(path);
        FakeDialog dialog;
        defunit::LineMemo memo;
        dialog.choice = path;
        TSensorDef def{};
        EXPECT_THROW(defunit::LoadSensorDef(def, dialog, memo), platform::EFOpenError);
        EXPECT_EQ(memo.Lines(), std::vector<std::string>{"DefMemo"});
        EXPECT_EQ(def, TSensorDef{});
    }
    // A file of exactly the limit is still a file.
    big.resize(defunit::kMaxDefFileBytes);
    FakeDialog dialog;
    defunit::LineMemo memo;
    dialog.choice = Write("grenze.def", big);
    TSensorDef def{};
    EXPECT_EQ(defunit::LoadSensorDef(def, dialog, memo), 1);
}

TEST_F(DefFileTest, UnreadableFileRaisesTheOpenErrorAndKeepsTheMemo)
{
    FakeDialog dialog;
    defunit::LineMemo memo;
    dialog.choice = (dir_ / "fehlt.def").string();
    TSensorDef def{};
    EXPECT_THROW(defunit::LoadSensorDef(def, dialog, memo), platform::EFOpenError);
    // The memo must not be cleared before the file is open, because a later cancel parses it
    // again.
    EXPECT_EQ(memo.Lines(), std::vector<std::string>{"DefMemo"});
    EXPECT_EQ(def, TSensorDef{});
}

TEST(Defs, FourRecordsEmptyAtStart)
{
    // Holds because the other tests here fill records of their own and leave this shared array
    // alone. Its index runs from 1 to 4, and 0 is refused just as 5 is.
    EXPECT_EQ(defunit::Defs()[1], TSensorDef{});
    EXPECT_EQ(defunit::Defs()[4], TSensorDef{});
    EXPECT_THROW(defunit::Defs()[5], std::out_of_range);
    EXPECT_THROW(defunit::Defs()[0], std::out_of_range);
}

}  // namespace
