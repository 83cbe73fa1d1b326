#pragma once
// A text as the graphics kernel drew it: where its box lies on the screen,
// its size, direction, colour and how it was justified. Front ends that
// cannot show the pixels at their size write these again (as characters,
// or unscaled in a reduced picture); the framebuffer's pixels stay what is
// shown.
#include <cstdint>
#include <string>

#include "platform/graphics/font8x8.h"

namespace mrl {

enum class HorizontalJustify : std::uint8_t { Left, Centre, Right };
enum class VerticalJustify : std::uint8_t { Bottom, Centre, Top };

struct DrawnText {
    int left = 0, top = 0;      // the box's top-left pixel, screen coordinates
    int width = 0, height = 0;  // the box in pixels (upward text is 8 x size wide)
    int size = 1;               // each font pixel size x size screen pixels
    bool upward = false;        // reads bottom to top, the first character lowest
    std::uint8_t colour = 0;
    std::string text;  // code page 437
    // The box lies so about the point the text was drawn at.
    HorizontalJustify horizontal = HorizontalJustify::Left;
    VerticalJustify vertical = VerticalJustify::Top;
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};

// Calls plot(x, y) for each screen pixel that the text's glyphs light when
// its box's top-left corner is at (left, top), character by character.
template <class Plot>
void forEachTextPixel(const DrawnText& t, int left, int top, Plot&& plot) {
    const int s = t.size < 1 ? 1 : t.size;
    const auto& font = builtinFont8x8();
    for (std::size_t k = 0; k < t.text.size(); ++k) {
        const Glyph8x8& glyph = font[static_cast<std::uint8_t>(t.text[k])];
        const int offset = static_cast<int>(k) * 8 * s;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if ((glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) == 0) continue;
                // Upward text: the glyph turned a quarter turn counter-clockwise,
                // the first character at the bottom of the box.
                const int px = t.upward ? left + r * s : left + offset + c * s;
                const int py = t.upward ? top + t.height - offset - (c + 1) * s : top + r * s;
                for (int dy = 0; dy < s; ++dy)
                    for (int dx = 0; dx < s; ++dx) plot(px + dx, py + dy);
            }
        }
    }
}

}  // namespace mrl
