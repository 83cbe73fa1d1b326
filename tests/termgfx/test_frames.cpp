/*
 * Builds repeatable frames from their size alone and checks encoded images against them. An image
 * goes through decodePng to RGB, then firstDifference compares it with the frame's own colours. A
 * failed decode sets no size, so it surfaces there as a size mismatch.
 */
#include "tests/termgfx/test_frames.h"

#include <png.h>

#include <cstdlib>

namespace mrl::testing {

// Numbers stay within 0..15; at (4, 2) the sum is 1 + 14 + 3 = 18, giving 2.
Framebuffer patternFrame(int width, int height) {
    Framebuffer f(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) f.set(x, y, static_cast<std::uint8_t>((x / 3 + y * 7 + (x * y) % 5) % 16));
    return f;
}

Framebuffer chartLikeFrame(int width, int height) {
    Framebuffer f(width, height);
    auto hline = [&](int x0, int x1, int y, std::uint8_t c) {
        for (int x = x0; x <= x1; ++x) f.set(x, y, c);
    };
    auto vline = [&](int x, int y0, int y1, std::uint8_t c) {
        for (int y = y0; y <= y1; ++y) f.set(x, y, c);
    };
    hline(0, width - 1, 12, 15);
    hline(0, width - 1, height - 13, 15);
    vline(0, 12, height - 13, 15);
    vline(width - 1, 12, height - 13, 15);
    const int base = height * 5 / 6;
    hline(32, width - 40, base, 15);
    vline(32, 32, base, 15);
    for (int bar = 0; bar < 5; ++bar) {
        // At 640x480 a bar's step is 112: bar 0 spans 33..143 and bar 1 starts at 145, one blank
        // column between.
        const int left = 33 + bar * (width - 80) / 5, right = left + (width - 80) / 5 - 2;
        const int top = base - (bar + 1) * (base - 40) / 6;
        // Stopping before base keeps the axis in colour 15. Odd bars light one pixel in four along
        // a row. At height 41 top lies below base, so no bar is drawn.
        for (int y = top; y < base; ++y)
            for (int x = left; x <= right; ++x)
                if (bar % 2 == 0 || (x + y) % 4 == 0) f.set(x, y, static_cast<std::uint8_t>(bar + 1));
    }
    for (int x = 8; x < width - 8; x += 9) f.set(x, 4, 15);  // heading-like dots
    return f;
}

RgbImage decodePng(const std::vector<std::uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbImage out;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return out;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

std::string firstDifference(const RgbImage& image, const Framebuffer& frame, int tolerance) {
    // Checked first so that the loops read only positions both have.
    if (image.width != frame.width() || image.height != frame.height())
        return "size " + std::to_string(image.width) + "x" + std::to_string(image.height);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Rgb a = image.at(x, y), b = frame.rgb(frame.at(x, y));
            if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance)
                return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

}  // namespace mrl::testing
