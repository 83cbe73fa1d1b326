#pragma once
// A text as the graphics kernel drew it: where its box lies on the screen,
// its size, direction and colour. Front ends that cannot show pixels write
// these as characters; the pixels of the framebuffer stay what is shown.
#include <cstdint>
#include <string>

namespace mrl {

struct DrawnText {
    int left = 0, top = 0;      // the box's top-left pixel, screen coordinates
    int width = 0, height = 0;  // the box in pixels (upward text is 8 x size wide)
    int size = 1;               // each font pixel size x size screen pixels
    bool upward = false;        // reads bottom to top, the first character lowest
    std::uint8_t colour = 0;
    std::string text;  // code page 437
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

}  // namespace mrl
