// A fresh hardware layer on fake ports, the virtual clock, a fake
// VavuvEVA-USB driver and the fake Hygro library, with a scripted Ctrl
// confirmation, for any test that drives the measurement program's device
// routines.
#pragma once

#include "measure/devices/velmhard.h"
#include "support/fakeport.h"
#include "support/fakeusb.h"
#include "support/siminterfaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testsupport {

class VelmHardFixture : public testing::Test {
protected:
    void SetUp() override
    {
        previousClock_ = platform::SetProcessClock(&clock);
        previousConfirmation_ = platform::SetProcessConfirmation(&confirmation);
        velmhard::ReplaceHardware(std::make_unique<velmhard::VelmHard>(ports, clock, usb, hygro.Library()));
    }
    void TearDown() override
    {
        velmhard::ReplaceHardware(nullptr);
        platform::SetProcessConfirmation(previousConfirmation_);
        platform::SetProcessClock(previousClock_);
    }

    velmhard::HardwareState& State() { return velmhard::Hardware().state; }

    // Puts a simulated interface on `com`, opens it at `baud` as the hardware
    // search would, makes it the current device and clears the line's log.
    std::shared_ptr<SimInterface> Connect(SimKind kind, std::int32_t type, std::uint32_t baud,
                                          const std::string& com = "COM3")
    {
        // The port open on a line that Attach replaces must be closed first.
        CloseHardware();
        auto sim = std::make_shared<SimInterface>(kind);
        line = &ports.Attach(com, sim);
        EXPECT_TRUE(OpenSerialPort(com + ":" + std::to_string(baud) + ",N,8,2"));
        State().hardwareType = type;
        line->ClearLog();
        return sim;
    }

    // Writes the kept output byte again and tells which fakes took it, in
    // order: "USB#n" for a transfer to VavuvEVA-USB n, "COMn" for bytes on the
    // line of COMn; empty when none did (simulation).
    std::string WhereOutputsGo()
    {
        usb.log.clear();
        for (std::int32_t n = 1; n <= 20; ++n)
            if (FakeLine* l = ports.Line("COM" + std::to_string(n))) l->ClearLog();
        WriteOutputs(GetLastOutputs());
        std::string to;
        for (const auto& e : usb.Events(FakeVavuvEvaDriver::Event::Request))
            if (e.code == platform::kVavuvEvaTransferCode) to += "USB#" + std::to_string(e.device);
        for (std::int32_t n = 1; n <= 20; ++n) {
            const FakeLine* l = ports.Line("COM" + std::to_string(n));
            if (l && !l->SentBytes().empty()) to += "COM" + std::to_string(n);
        }
        return to;
    }

    platform::VirtualClock clock;
    FakePortProvider ports{clock};
    FakeLine* line = nullptr;
    FakeVavuvEvaDriver usb;
    FakeHygroLibrary hygro;
    ScriptedConfirmation confirmation;

private:
    platform::Clock* previousClock_ = nullptr;
    platform::DeviceConfirmation* previousConfirmation_ = nullptr;
};

}  // namespace testsupport
