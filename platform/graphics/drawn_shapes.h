#pragma once
// The bars and lines the graphics kernel was asked to draw, in screen
// coordinates, their ends in the order given: a chart's bar has its top
// first, so a bar of nothing (top below bottom) stays told apart from a bar
// one pixel high. Front ends that show the screen coarser than its pixels
// take a chart's geometry (a bar's top, the tick it stands at) from here
// rather than from its pixels.
#include <cstdint>

namespace mrl {

struct DrawnBar {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::uint8_t colour = 0;  // the fill colour
    friend bool operator==(const DrawnBar&, const DrawnBar&) = default;
};

struct DrawnLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint8_t colour = 0;
    friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};

}  // namespace mrl
