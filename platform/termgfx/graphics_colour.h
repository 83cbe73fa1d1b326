#pragma once
// The palette entry a framebuffer pixel shows: its colour number 0..15, or in
// a two-colour mode 0 (black) or 1 (white, every non-zero number).
#include <cstdint>

#include "platform/graphics/framebuffer.h"

namespace mrl {

inline int paletteIndex(const Framebuffer& frame, std::uint8_t pixel) {
    if (frame.twoColour()) return pixel != 0 ? 1 : 0;
    return pixel & 15;
}

// The palette the index shows as (entry 1 of a two-colour frame is white).
inline Rgb paletteColour(const Framebuffer& frame, int index) {
    return frame.rgb(static_cast<std::uint8_t>(index));
}

}  // namespace mrl
