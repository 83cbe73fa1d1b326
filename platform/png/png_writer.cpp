#include "platform/png/png_writer.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mrl {

namespace {

struct Output {
    const PngByteSink& sink;
};

void sendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<Output*>(png_get_io_ptr(png))->sink(data, length);
}

void flushNothing(png_structp) {}

// libpng's errors come back as exceptions instead of a longjmp, so no
// destructor is skipped.
[[noreturn]] void pngError(png_structp, png_const_charp message) { throw std::runtime_error(message); }

void pngWarning(png_structp, png_const_charp) {}

// Owns libpng's write structures for the length of one encoding.
struct PngWriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriteStructs() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (png == nullptr) throw std::runtime_error("out of memory for the PNG encoder");
        info = png_create_info_struct(png);
        if (info == nullptr) {
            png_destroy_write_struct(&png, nullptr);
            throw std::runtime_error("out of memory for the PNG encoder");
        }
    }
    ~PngWriteStructs() { png_destroy_write_struct(&png, &info); }
    PngWriteStructs(const PngWriteStructs&) = delete;
    PngWriteStructs& operator=(const PngWriteStructs&) = delete;
};

void checkFormat(const PngFormat& f) {
    if (f.width <= 0 || f.height <= 0) throw std::invalid_argument("empty picture");
    if (f.palette.size() > 256) throw std::invalid_argument("more than 256 colours");
}

}  // namespace

void writePng(const PngFormat& format, const PngRowSource& rows, const PngByteSink& sink) {
    checkFormat(format);
    const bool paletted = !format.palette.empty();
    const int bitDepth = paletted && format.palette.size() <= 16 ? 4 : 8;
    Output output{sink};
    PngWriteStructs w;
    png_set_write_fn(w.png, &output, sendBytes, flushNothing);
    // Without row filters: they only cost time on large plain areas.
    png_set_compression_level(w.png, format.compressionLevel);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(format.width), static_cast<png_uint_32>(format.height),
                 bitDepth, paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const PngColour& c : format.palette) palette.push_back(png_color{c.r, c.g, c.b});
    if (paletted) png_set_PLTE(w.png, w.info, palette.data(), static_cast<int>(palette.size()));
    if (format.pixelsPerMetreX > 0 && format.pixelsPerMetreY > 0)
        png_set_pHYs(w.png, w.info, format.pixelsPerMetreX, format.pixelsPerMetreY, PNG_RESOLUTION_METER);

    std::vector<std::uint8_t> row(static_cast<std::size_t>(format.width));
    const auto nextRow = [&](int y) {
        rows(y, row.data());
        if (paletted && std::any_of(row.begin(), row.end(), [&](std::uint8_t i) { return i >= format.palette.size(); }))
            throw std::invalid_argument("a pixel outside the palette");
    };
    nextRow(0);  // a faulty first row is refused before anything is written
    png_write_info(w.png, w.info);
    if (bitDepth < 8) png_set_packing(w.png);  // one pixel per byte in, two per byte out
    for (int y = 0; y < format.height; ++y) {
        if (y > 0) nextRow(y);
        png_write_row(w.png, row.data());
    }
    png_write_end(w.png, nullptr);
}

std::vector<std::uint8_t> encodePng(const PngPicture& picture) {
    const PngFormat& f = picture.format;
    checkFormat(f);
    const auto rowBytes = static_cast<std::size_t>(f.width);
    if (picture.pixels.size() != rowBytes * static_cast<std::size_t>(f.height))
        throw std::invalid_argument("the pixels do not fill the picture");
    std::vector<std::uint8_t> out;
    writePng(
        f,
        [&](int y, std::uint8_t* row) {
            std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes),
                        rowBytes, row);
        },
        [&](const std::uint8_t* bytes, std::size_t length) { out.insert(out.end(), bytes, bytes + length); });
    return out;
}

}  // namespace mrl
