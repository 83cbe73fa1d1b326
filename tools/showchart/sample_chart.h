#pragma once
// The demo data's first chart (Algebra I, period 1, current grades), drawn by
// the chart screen's own code on a freshly started kernel: a sample picture
// for trying the terminal output and for measuring its encoders.
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// What the chart shows: the demo data's first chart unless told otherwise.
struct SampleChart {
    std::string title = "Subject:  Algebra I  Period:  1";
    std::string subtitle = "Current Grading Period";
    std::vector<int> counts{8, 7, 8, 0, 1};  // A B C D F
    int tickStep = 1;
};

// The chart as it waits for its key, on the kernel for `adapter` ("VGA",
// "EGA", "CGA"). Throws std::runtime_error when the kernel does not start.
Framebuffer drawSampleChart(const std::string& adapter, const SampleChart& chart = {});

}  // namespace mrl
