#include "tools/printview/page_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace mrl {

namespace {

// Everything libpng may jump out of lives in this function, whose locals are
// all plain values, so the jump skips no destructor.
bool writeRows(std::FILE* out, int width, int height, std::uint8_t* const* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, 2362, 2835, PNG_RESOLUTION_METER);  // 60 and 72 dots per inch
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string writePagePng(const PrintedPage& page, const std::filesystem::path& file) {
    if (page.width <= 0 || page.height <= 0) return "the page is empty";
    std::vector<std::uint8_t> pixels(page.dots.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = page.dots[i] ? 0 : 255;
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(page.height));
    for (int y = 0; y < page.height; ++y)
        rows[static_cast<std::size_t>(y)] = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return "cannot write " + file.string();
    const bool ok = writeRows(out, page.width, page.height, rows.data());
    const bool closed = std::fclose(out) == 0;
    if (!ok || !closed) return "cannot write " + file.string();
    return {};
}

}  // namespace mrl
