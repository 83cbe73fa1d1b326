#pragma once
// A printed page as a PNG picture: white paper, black dots. A dot is 1/60
// inch across and 1/72 inch down; the picture makes its pixels square by
// whole factors (6 across, 5 down: 360 pixels per inch both ways), or keeps
// one pixel per dot, and records its resolution in the file (pHYs).
#include <cstdio>
#include <filesystem>
#include <string>

#include "printing/print_stream.h"

namespace mrl {

struct PngScale {
    int across = 6, down = 5;  // pixels per dot
    [[nodiscard]] int dpiAcross() const { return 60 * across; }
    [[nodiscard]] int dpiDown() const { return 72 * down; }
};
inline constexpr PngScale kSquarePixels{6, 5};
inline constexpr PngScale kOnePixelPerDot{1, 1};

// Empty on success, otherwise what went wrong. The file is written through
// a temporary name beside it, so no half-written picture is left.
std::string writePagePng(const PrintedPage& page, const std::filesystem::path& file, PngScale scale = kSquarePixels);
std::string writePagePng(const PrintedPage& page, std::FILE* out, PngScale scale = kSquarePixels);

}  // namespace mrl
