#pragma once
// Framebuffers and decoders shared by the terminal graphics tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace mrl::testing {

// Every colour number in stripes and dots, so positions and colours both count.
Framebuffer patternFrame(int width, int height);
// A chart-like screen: frame, axes, bars of colours 1.., a one-pixel grid line.
Framebuffer chartLikeFrame(int width, int height);

// libpng's reading of `png` as RGB rows; empty on a decoding error.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
    [[nodiscard]] Rgb at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};
RgbImage decodePng(const std::vector<std::uint8_t>& png);

// The first pixel where `image` differs from `frame`'s colours (within
// `tolerance` per channel), as "x,y"; "" when every pixel matches.
std::string firstDifference(const RgbImage& image, const Framebuffer& frame, int tolerance = 0);

}  // namespace mrl::testing
