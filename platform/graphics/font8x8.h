#pragma once
// The graphics kernel's built-in font: one 8x8 glyph per code page 437
// character, eight rows from the top, bit 7 of a row the left-most pixel.
#include <array>
#include <cstdint>

namespace mrl {

using Glyph8x8 = std::array<std::uint8_t, 8>;

const std::array<Glyph8x8, 256>& builtinFont8x8();

}  // namespace mrl
