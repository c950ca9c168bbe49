// The interpreter on the real hardware layer: a program against a simulated
// SIOS on a fake port, through the production device adapter.
#include "measure/language/velmrun.h"
#include "support/velmhardfixture.h"
#include "support/velmrunfakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

// Joins the interpreter to the hardware layer from the base fixture, while keys, sound, random
// numbers, number format and output window stay fakes. One program run then checks the way from a
// line of text to the state of the device.
class OnHardware : public testsupport::VelmHardFixture {
protected:
    void SetUp() override
    {
        VelmHardFixture::SetUp();
        // Comes after the base class has set up, because the interpreter is handed its hardware
        // layer and clock.
        velmrun::ReplaceInterpreter(std::make_unique<velmrun::VelmRun>(
            velmrun::Services{velmhard::Hardware(), clock, keys, beeper, random, numbers}));
    }
    void TearDown() override
    {
        // The interpreter goes first: it was given this fixture's objects and would otherwise
        // outlast them.
        velmrun::ReplaceInterpreter(nullptr);
        VelmHardFixture::TearDown();
    }

    platform::KeyRecord keys;
    testsupport::FakeBeeper beeper;
    testsupport::FakeRandom random;
    testsupport::FakeNumberFormat numbers;
    testsupport::FakeOutput output;
};

TEST_F(OnHardware, ProgramDrivesTheInterface)
{
    auto sios = Connect(testsupport::SimKind::Sios, hwSios, 19200);
    sios->analog = {11, 22, 33, 44};
    // 5 sets inputs 0 and 2, so the branch on input 2 is taken.
    sios->inputs = 5;
    testsupport::FakeProgramList list(testsupport::Program({
        " Ausg\xE4nge = IIII",
        " Ausgang 7 = I",
        " Zahl = 7",
        " A-Ausgang + 1",
        " Warte 0.1 Sekunden",
        " Schreibe A-Eingang B-Eingang Eing\xE4nge",
        " Wenn Eingang 2 = I Dann",
        " \tSteuerport = I",
        " EndeWenn",
    }));
    SetProgramCounter(0);
    std::uint32_t waitFrom = 0, writtenAt = 0;
    // Each round is one millisecond, so the wait can run out. The limit of 1000 keeps a program
    // that hangs from blocking the test.
    for (int i = 0; i < 1000 && ExecuteLine(output, list); ++i) {
        // Both times use 0 for "not seen yet" and keep the first moment only.
        if (velmrun::Interpreter().state.pendingWaitMs != 0 && !waitFrom) waitFrom = clock.NowMs();
        if (!output.lines.empty() && !writtenAt) writtenAt = clock.NowMs();
        clock.AdvanceMs(1);
    }
    // The wait ran on the layer's stopwatch.
    EXPECT_GE(writtenAt - waitFrom, 100u);
    // "IIII" sets bits 0 to 3, which is 15, and output 7 adds 128. The layer's own record must
    // agree with the device.
    EXPECT_EQ(sios->outputs, 143);
    EXPECT_EQ(GetLastOutputs(), 143);
    // The register's 7 plus 1.
    EXPECT_EQ(sios->analogOut[0], 8);
    EXPECT_EQ(sios->controlPort, 1);
    EXPECT_THAT(output.lines, ElementsAre("11 22 5"));
}

}  // namespace
