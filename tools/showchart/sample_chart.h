#pragma once
// The demo data's first chart (Algebra I, period 1, current grades), drawn by
// the chart screen's own code on a freshly started kernel: a sample picture
// for trying the terminal output and for measuring its encoders.
#include <string>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// The chart as it waits for its key, on the kernel for `adapter` ("VGA",
// "EGA", "CGA"). Throws std::runtime_error when the kernel does not start.
Framebuffer drawSampleChart(const std::string& adapter);

}  // namespace mrl
