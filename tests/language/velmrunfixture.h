// A fresh interpreter on fakes and the virtual clock, installed as the
// process-wide one, with the steps of a run as the run button and the
// runner make them.
#pragma once

#include "support/velmrunfakes.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class VelmRunFixture : public testing::Test {
protected:
    void SetUp() override
    {
        clock.SetMs(1000);
        velmrun::ReplaceInterpreter(std::make_unique<velmrun::VelmRun>(Services()));
    }
    void TearDown() override
    {
        EXPECT_EQ(list.badIndexes, 0) << "the interpreter asked for a line that does not exist";
        velmrun::ReplaceInterpreter(nullptr);
    }

    velmrun::Services Services() { return {devices, clock, keys, beeper, random, numbers}; }
    velmrun::RunState& State() { return velmrun::Interpreter().state; }
    velmrun::VelmRun& Unit() { return velmrun::Interpreter(); }

    void Load(std::initializer_list<std::string> body) { list.Set(Program(body)); }
    // "&Start": the run begins at line 0.
    void Start() { SetProgramCounter(0); }
    bool Step() { return ExecuteLine(output, list); }
    // A whole run from line 0, the clock moving `msPerStep` after every
    // step; the number of steps, or -1 when the run did not end within
    // `maxSteps`.
    int Run(std::uint64_t msPerStep = 0, int maxSteps = 100000)
    {
        Start();
        for (int steps = 1; steps <= maxSteps; ++steps) {
            const bool more = Step();
            clock.AdvanceMs(msPerStep);
            if (!more) return steps;
        }
        return -1;
    }

    platform::VirtualClock clock;
    FakeDevices devices{clock};
    platform::KeyRecord keys;
    FakeBeeper beeper;
    FakeRandom random;
    FakeNumberFormat numbers;
    FakeOutput output;
    FakeProgramList list;
};

}  // namespace testsupport
