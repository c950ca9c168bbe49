// The measurement window on a fresh hardware layer of fake ports and the
// virtual clock, with the volt divisor of process start. Its poll and the X-Y
// recorder's timer are stopped, so that ticks come from the tests alone.
#pragma once

#include "measure/velmora.h"
#include "measure/velmora_xy.h"
#include "support/qtapp.h"
#include "support/velmhardfixture.h"

#include <QTimer>

#include <memory>

namespace testsupport {

class WindowFixture : public VelmHardFixture {
protected:
    void SetUp() override
    {
        QtApp();
        VelmHardFixture::SetUp();
        // Process-wide, and a search in an earlier test may have set it.
        CountsPerVolt = velmhard::FactsOf(hwNone).countsPerVolt;
        BeforeWindow();
        form = std::make_unique<TForm1>();
        form->Timer1->stop();
        form->XYPage->xytimer->stop();
    }
    void TearDown() override
    {
        form.reset();
        VelmHardFixture::TearDown();
    }
    // What a fixture sets before the window is made.
    virtual void BeforeWindow() {}

    std::unique_ptr<TForm1> form;
};

}  // namespace testsupport
