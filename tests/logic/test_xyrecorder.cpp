// The X-Y recorder's tick, redraw, axes and text copy, without a window.
#include "logic/recorderfakes.h"
#include "measure/logic/xyrecorder.h"
#include "platform/core/mmtimer.h"
#include "support/fakedevices.h"

#include <gtest/gtest.h>

#include <functional>

using recorders::Choice;
using recorders::XYRecorder;
using testsupport::Num;

namespace {

using Log = std::vector<std::string>;

// The diagram and the window's other controls in one log.
class LogView final : public testsupport::DiagramLog, public recorders::XYView {
public:
    // The prefix tells recorded lines apart from the cursor's points and the bar entries in the
    // shared log.
    LogView() : DiagramLog("line ") {}

    // The labels stay out of the log; a test sees just the latest text, not how often it was set.
    std::string labelX, labelY;
    std::function<void()> onStop;

    void SetLabels(const std::string& x, const std::string& y) override
    {
        labelX = x;
        labelY = y;
    }
    void SetBarPosition(std::int32_t position) override { log.push_back("bar " + std::to_string(position)); }
    // The hook runs inside the recorder's Tick, so whatever it does to the recorder happens before
    // that tick has finished.
    void StopRecording() override
    {
        log.push_back("stop");
        if (onStop) onStop();
    }
};

class XYTest : public testing::Test {
protected:
    // At 51 counts per volt a reading of 102 is 2 V and 255 is 5 V, which keeps the expected
    // numbers short.
    Choice Volts(int x, int y) const
    {
        Choice c;
        c.x = x;
        c.y = y;
        c.cx.countsPerVolt = c.cy.countsPerVolt = 51.0;
        c.separator = ',';
        return c;
    }
    void SetUp() override { rec.Allocate(); }
    // One tick; a failed reading is logged as the window's fall-back.
    void Tick(const Choice& c, bool recording)
    {
        // The view goes in twice, as the diagram and as the window's controls, so one log shows
        // the order of calls across both.
        if (rec.Tick(dev, c, recording, view, view) == recorders::TickResult::ReadFailed) view.log.push_back("nohard");
    }

    platform::VirtualClock clock;
    testsupport::FakeDevices dev{clock};
    LogView view;
    XYRecorder rec;
};

TEST_F(XYTest, SameInputOnBothAxesIsReadOnceAndTheCursorRunsOnTheDiagonal)
{
    // Entry 0 belongs to input 1, so input 3 reads 0 and input 1 reads 102, or 2 V.
    dev.analog = {102, 51, 0, 0};
    Tick(Volts(3, 3), false);
    Tick(Volts(1, 1), false);
    EXPECT_EQ(dev.calls, (Log{"ReadAnalogIn 3", "ReadAnalogIn 1"}));
    // Drawing a point twice with the XOR pen removes it. The first tick has no old cursor to
    // remove; the second repeats "point 0 0" to erase it and then draws at 2 2.
    EXPECT_EQ(view.Take(), (Log{"xor", "point 0 0", "copy", "xor", "point 0 0", "point 2 2", "copy"}));
    EXPECT_EQ(view.labelX, "2,00");
    EXPECT_EQ(view.labelY, "2,00");
    Tick(Volts(1, 2), false);
    // Two different inputs cost two reads, X before Y.
    EXPECT_EQ(dev.calls, (Log{"ReadAnalogIn 3", "ReadAnalogIn 1", "ReadAnalogIn 1", "ReadAnalogIn 2"}));
    EXPECT_EQ(view.labelY, "1,00");
}

TEST_F(XYTest, RecordsOnlyWhenThePositionChangedAndAgainAfterARepaint)
{
    const Choice c = Volts(1, 2);
    dev.analog = {51, 102, 0, 0};
    Tick(c, true);  // first point: no line yet, the bar at 8192
    EXPECT_EQ(view.Take(), (Log{"xor", "bar 8192", "point 1 2", "copy"}));
    Tick(c, true);  // steady: the cursor is erased and drawn again, nothing recorded
    EXPECT_EQ(view.Take(), (Log{"xor", "point 1 2", "point 1 2", "copy"}));
    EXPECT_EQ(rec.Count(), 1);

    rec.Redraw(c, view);  // a repaint forgets the cursor
    // One stored point makes no segment, so the redraw sets the colour and draws no line.
    EXPECT_EQ(view.Take(), (Log{"color 65535"}));
    Tick(c, true);  // counts as a change: recorded, nothing to erase
    // The recorded line must stay, so it is drawn with the copy pen between two XOR phases. It has
    // no length because the position is the same, yet it uses up a point: the bar goes from 8192
    // to 8191.
    EXPECT_EQ(view.Take(), (Log{"xor", "color 65535", "copy", "line 1 2 1 2", "xor", "bar 8191", "point 1 2", "copy"}));

    rec.PenColor = platform::clRed;
    dev.analog = {0, 51, 0, 0};
    Tick(c, true);
    EXPECT_EQ(view.Take(), (Log{"xor", "point 1 2", "color 255", "copy", "line 1 2 0 1", "xor", "bar 8190",
                                "point 0 1", "copy"}));
    Tick(c, false);  // the switch at 1: the cursor moves, nothing is recorded
    dev.analog = {255, 255, 0, 0};
    Tick(c, false);
    EXPECT_EQ(rec.Count(), 3);
    // Points are stored as raw readings, 0 and 51, not as volts.
    EXPECT_EQ(rec.Point(2), (recorders::TXYPoint{0, 51}));

    rec.Redraw(c, view);
    // The first eight entries come from the two ticks that weren't recorded. The redraw then draws
    // two segments for three points, both in the present pen colour, although the first was drawn
    // live in 65535.
    EXPECT_EQ(view.Take(), (Log{"xor", "point 0 1", "point 0 1", "copy", "xor", "point 0 1", "point 5 5", "copy",
                                "color 255", "color 255", "line 1 2 1 2", "color 255", "line 1 2 0 1"}));
}

TEST_F(XYTest, FullMemoryStoresTheLastPointStopsAndClears)
{
    const Choice c = Volts(1, 2);
    // Clearing from the hook tests that the rest of the tick copes with a record emptied under it.
    view.onStop = [this] { rec.Clear(); };  // as the switch's change handler does
    for (int i = 0; i < recorders::XYMaxPoints - 1; ++i) {
        // X alternates between 0 and 1 because a steady position isn't recorded; this way each
        // tick stores one point.
        dev.analog = {i % 2, 0, 0, 0};
        Tick(c, true);
    }
    EXPECT_EQ(rec.Count(), recorders::XYMaxPoints - 1);
    view.Take();
    dev.analog = {7, 9, 0, 0};
    Tick(c, true);  // index 8190
    const std::string last = Num(1 / 51.0) + " 0";  // index 8189 had X reading 1
    // "stop" stands where the bar entry otherwise would, and the new cursor is still drawn after
    // the hook has cleared the record.
    EXPECT_EQ(view.Take(), (Log{"xor", "point " + last, "color 65535", "copy",
                                "line " + last + " " + Num(7 / 51.0) + " " + Num(9 / 51.0),
                                "xor", "stop", "point " + Num(7 / 51.0) + " " + Num(9 / 51.0), "copy"}));
    // The last point can still be read by its index although the count is 0, so Point isn't
    // limited by Count.
    EXPECT_EQ(rec.Point(recorders::XYMaxPoints - 1), (recorders::TXYPoint{7, 9}));
    EXPECT_EQ(rec.Count(), 0);
    EXPECT_EQ(rec.CopyText(c), "");
}

TEST_F(XYTest, FailedReadingFallsBackAndChangesNothing)
{
    const Choice c = Volts(1, 2);
    dev.analog = {10, 20, 0, 0};
    Tick(c, true);
    view.Take();
    // First X fails, then Y after a good X reading; even in the second case the good half must not
    // reach the labels or the record.
    for (std::array<std::int32_t, 4> a : {std::array<std::int32_t, 4>{-1, 20, 0, 0}, {10, -1, 0, 0}}) {
        dev.analog = a;
        // A text the recorder wouldn't write itself shows whether the labels were touched.
        view.labelX = view.labelY = "vorher";
        Tick(c, true);
        EXPECT_EQ(view.Take(), (Log{"nohard"}));
        EXPECT_EQ(view.labelX, "vorher");
        EXPECT_EQ(rec.Count(), 1);
        EXPECT_EQ(rec.LastX(), 10 / 51.0);
    }
}

TEST_F(XYTest, TextCopyWritesTheDisplayValuesOfTheCurrentChoice)
{
    Choice c = Volts(1, 2);
    for (auto a : {std::array<std::int32_t, 4>{102, 51, 0, 0}, {0, 1023, 0, 0}, {255, 5, 0, 0}}) {
        dev.analog = a;
        Tick(c, true);
    }
    // Volts aren't capped at 255 counts: 1023 / 51 gives 20,06.
    EXPECT_EQ(rec.CopyText(c), "2,00\t1,00\r\n0,00\t20,06\r\n5,00\t0,10\r\n");

    // The Y input gets a definition: its physical values; a reading beyond
    // the table takes its last entry.
    defunit::TSensorDef def{};
    // Entry 51 is -20 + 12.75 = -7.25, entry 5 is -18.75, and the last entry, 255, is 43.75, which
    // the reading 1023 gets.
    for (int i = 0; i < 256; ++i) def.PhysValue[std::size_t(i)] = -20.0 + i * 0.25;
    c.cy.isDef = true;
    c.cy.def = &def;
    c.separator = '.';
    // The same stored points give new text, since the conversion uses the choice passed to the
    // copy, not the one in force while recording.
    EXPECT_EQ(rec.CopyText(c), "2.00\t-7.25\r\n0.00\t43.75\r\n5.00\t-18.75\r\n");
    view.Take();
    rec.Redraw(c, view);
    // On the definition axis the lines carry the raw Y reading, 1023 included; the table and its
    // limit apply to the text copy. X stays in volts.
    EXPECT_EQ(view.Take(), (Log{"color 65535", "color 65535", "line 2 51 0 1023", "color 65535", "line 0 1023 5 5"}));
}

TEST(XYAxes, FourDefinitionCombinationsOnThreeDeviceTypes)
{
    using recorders::Axes;
    // `dx` and `dy` say whether the X and the Y input have a definition; `hw` is the device type.
    struct Case {
        int x, y;
        bool dx, dy;
        std::int32_t hw;
        Axes axes;
    };
    // A definition axis ends at 1000 and has no title here. A volt axis ends at 5 for hwNone and
    // at 2.5 for hwZelle; for hwMbad210 it depends on the input, 10 for inputs 1 and 2 and 5 for 3
    // and 4. So inputs 4 and 2 give 5 across and 10 up.
    const Case cases[] = {
        {1, 2, false, false, hwNone, {5, 5, ltXLINYLIN, "U1 in Volt", "U2 in Volt", false, false}},
        {1, 2, false, false, hwZelle, {2.5, 2.5, ltXLINYLIN, "U1 in Volt", "U2 in Volt", false, false}},
        {1, 3, false, false, hwMbad210, {10, 5, ltXLINYLIN, "U1 in Volt", "U3 in Volt", false, false}},
        {4, 2, false, false, hwMbad210, {5, 10, ltXLINYLIN, "U4 in Volt", "U2 in Volt", false, false}},
        {3, 2, true, false, hwMbad210, {1000, 10, ltXDEFYLIN, std::nullopt, "U2 in Volt", true, false}},
        {3, 4, true, false, hwZelle, {1000, 2.5, ltXDEFYLIN, std::nullopt, "U4 in Volt", true, false}},
        {2, 4, false, true, hwMbad210, {10, 1000, ltXLINYDEF, "U2 in Volt", std::nullopt, false, true}},
        {3, 1, false, true, hwNone, {5, 1000, ltXLINYDEF, "U3 in Volt", std::nullopt, false, true}},
        {1, 2, true, true, hwMbad210, {1000, 1000, ltXDEFYDEF, std::nullopt, std::nullopt, true, true}},
        {4, 4, true, true, hwZelle, {1000, 1000, ltXDEFYDEF, std::nullopt, std::nullopt, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " hw " + std::to_string(c.hw));
        EXPECT_EQ(recorders::ChooseAxes(c.x, c.y, c.dx, c.dy, c.hw), c.axes);
    }
}

}  // namespace
