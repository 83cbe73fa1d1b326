#pragma once
// A PNG file compared pixel by pixel with a framebuffer's colours, read back
// through libpng.
#include <png.h>

#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

namespace mrl::testing {

// "" when every pixel has the frame's colour; otherwise what differs first.
inline std::string firstPixelDifference(const std::string& png, const Framebuffer& frame) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return "not a PNG";
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return "the PNG cannot be read whole";
    if (static_cast<int>(image.width) != frame.width() || static_cast<int>(image.height) != frame.height())
        return "size " + std::to_string(image.width) + "x" + std::to_string(image.height);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 3;
            const Rgb want = frame.rgb(frame.at(x, y));
            if (rgb[i] != want.r || rgb[i + 1] != want.g || rgb[i + 2] != want.b)
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

}  // namespace mrl::testing
