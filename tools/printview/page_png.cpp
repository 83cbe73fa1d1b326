/*
 * Writes a page of printer dots as an 8-bit grey PNG, widening and repeating dots by the given
 * scale. The path version opens a temporary file, hands it to the stream version, and renames it
 * into place once all went well. The stream version supplies the row buffer to the function that
 * talks to libpng, so the buffer outlives any error jump.
 */
#include "tools/printview/page_png.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace mrl {

namespace {

// Everything libpng may jump out of lives in this function, whose locals are
// all plain values, so the jump skips no destructor. Rows are made and
// written one at a time, so a large picture needs no more than one row.
bool writeRows(std::FILE* out, const PrintedPage& page, PngScale scale, std::uint8_t* row) {
    // With null handlers libpng uses its own, which report the error and jump to the setjmp point.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in any later call returns here with a nonzero value, and both structures are
    // freed. The null test comes first, so setjmp runs only when info exists.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    const auto width = static_cast<png_uint_32>(page.width * scale.across);
    const auto height = static_cast<png_uint_32>(page.height * scale.down);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Pixels per metre: dots per inch / 0.0254, rounded.
    const auto perMetre = [](int dpi) { return static_cast<png_uint_32>(dpi * 10000.0 / 254.0 + 0.5); };
    // At 72 dots per inch the sum is 2834.6 + 0.5, cut to 2835 per metre.
    png_set_pHYs(png, info, perMetre(scale.dpiAcross()), perMetre(scale.dpiDown()), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0, at = 0; x < page.width; ++x) {
            const std::uint8_t grey = page.dot(x, y) ? 0 : 255;
            // With across at 2, a page 3 dots wide fills 6 bytes, the size the caller allotted.
            for (int i = 0; i < scale.across; ++i) row[at++] = grey;
        }
        // The same row is written once for each step of the scale down, giving the height
        // announced in the header.
        for (int i = 0; i < scale.down; ++i) png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string writePagePng(const PrintedPage& page, std::FILE* out, PngScale scale) {
    if (page.width <= 0 || page.height <= 0) return "the page is empty";
    std::vector<std::uint8_t> row(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(scale.across));
    // Flushing brings out write errors still held in the stdio buffer. The stream stays open for
    // the caller to close.
    if (!writeRows(out, page, scale, row.data()) || std::fflush(out) != 0) return "cannot write the picture";
    return {};
}

std::string writePagePng(const PrintedPage& page, const std::filesystem::path& file, PngScale scale) {
    if (page.width <= 0 || page.height <= 0) return "the page is empty";
    std::filesystem::path temporary = file;
    temporary += ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) return "cannot write " + file.string();
    std::string error = writePagePng(page, out, scale);
    // The close runs whether or not an error is already known, so the stream is not leaked, and a
    // failed close counts as a failed write.
    if (std::fclose(out) != 0 && error.empty()) error = "cannot write " + file.string();
    if (!error.empty()) error = "cannot write " + file.string();
    // The temporary lies beside the final file, so the rename replaces an older picture in one
    // step and a failure before it leaves that picture as it was.
    if (error.empty() && std::rename(temporary.c_str(), file.c_str()) != 0) error = "cannot write " + file.string();
    if (!error.empty()) ::unlink(temporary.c_str());
    return error;
}

}  // namespace mrl
