#pragma once
// A bar chart of letter grades drawn with the graphics kernel, the way the
// chart screen lays one out: a sample picture for trying the terminal output
// and for measuring its encoders.
#include <string>

#include "platform/graphics/framebuffer.h"

namespace mrl {

// The chart on a freshly started kernel for `adapter` ("VGA", "EGA", "CGA").
// Throws std::runtime_error when the kernel does not start.
Framebuffer drawSampleChart(const std::string& adapter);

}  // namespace mrl
