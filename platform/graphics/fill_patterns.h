#pragma once
// The graphics kernel's numbered fill patterns: 8x8 bitmaps laid on the screen
// grid (row y mod 8, bit 7 - x mod 8), 1 bits in the fill colour, 0 bits in
// the background colour.
#include <array>
#include <cstdint>

namespace mrl {

using FillBitmap = std::array<std::uint8_t, 8>;

namespace fill {
constexpr int Empty = 0, Solid = 1, Line = 2, LightSlash = 3, Slash = 4, Backslash = 5, LightBackslash = 6,
              Hatch = 7, CrossHatch = 8, Interleave = 9, WideDot = 10, CloseDot = 11, User = 12;
constexpr int Count = 13;
}  // namespace fill

// Bitmaps of patterns 0..11; pattern 12 is whatever the program set as its own.
const std::array<FillBitmap, 12>& standardFillPatterns();

}  // namespace mrl
