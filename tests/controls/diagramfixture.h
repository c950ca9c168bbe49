// A diagram of the creation values on fresh shared axes, with a count of its
// OnPainted events and a recorder for what a repaint draws.
#pragma once

#include "measure/controls/DefDiagram.h"
#include "support/recordingcanvas.h"
#include "support/qtapp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class DiagramTest : public testing::Test {
protected:
    DiagramTest()
    {
        QtApp();
        defdiagram::ResetSharedAxes();
        diagram = std::make_unique<TDefDiagram>();
        diagram->OnPainted = [this](TDefDiagram* sender) {
            EXPECT_EQ(sender, diagram.get());
            ++painted;
        };
    }
    ~DiagramTest() override { defdiagram::ResetSharedAxes(); }

    // One repaint on a recorder with the control's font.
    RecordingCanvas Record()
    {
        RecordingCanvas canvas;
        canvas.Font() = diagram->GetCanvas().Font();
        diagram->PaintOn(canvas);
        return canvas;
    }
    static std::vector<std::string> TextsOf(const std::vector<DrawOp>& ops)
    {
        std::vector<std::string> texts;
        for (const auto& op : ops) texts.push_back(op.text);
        return texts;
    }

    std::unique_ptr<TDefDiagram> diagram;
    int painted = 0;

    // The plot area of a 300 x 200 diagram.
    static constexpr int L = 60, T = 30, W = 210, H = 120, R = 270, B = 150;
};

}  // namespace testsupport
