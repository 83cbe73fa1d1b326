/*
 * Encodes a framebuffer as a 16-colour palette PNG in memory and can save it under a numbered
 * name. libpng hands its output to a callback that appends to a vector, and its errors become C++
 * exceptions. Saving encodes first, so a failed encoding leaves the disk untouched, then writes a
 * temporary file and renames it.
 */
#include "platform/term/png_snapshot.h"

#include "platform/term/graphics_colour.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace mrl {

namespace {

// The io pointer is the vector that encodePng registered with png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// libpng requires that its error handler never returns; throwing meets that and lets PngWriter's
// destructor free the structures.
[[noreturn]] void pngError(png_structp, png_const_charp message) { throw std::runtime_error(message); }

void pngWarning(png_structp, png_const_charp) {}

// Owns libpng's write structures for the length of one encoding.
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWriter() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
        if (png == nullptr) throw std::runtime_error("out of memory for the PNG encoder");
        info = png_create_info_struct(png);
        if (info == nullptr) {
            // A constructor that throws gets no destructor call, so the first structure must be
            // freed here.
            png_destroy_write_struct(&png, nullptr);
            throw std::runtime_error("out of memory for the PNG encoder");
        }
    }
    ~PngWriter() { png_destroy_write_struct(&png, &info); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
};

}  // namespace

std::vector<std::uint8_t> encodePng(const Framebuffer& frame) {
    if (frame.width() <= 0 || frame.height() <= 0) throw std::runtime_error("empty framebuffer");
    std::vector<std::uint8_t> out;
    PngWriter w;
    png_set_write_fn(w.png, &out, appendBytes, flushNothing);
    // Chart screens are large plain areas: a fast compression level already
    // gets them to a few kilobytes.
    png_set_compression_level(w.png, 3);
    // Bit depth 4 holds palette indexes 0..15, which matches the 16 entries set below.
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(frame.width()), static_cast<png_uint_32>(frame.height()), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb c = paletteColour(frame, i);
        palette[i] = png_color{c.r, c.g, c.b};
    }
    png_set_PLTE(w.png, w.info, palette, 16);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(w.png, w.info);
    // Must be set before the first row is written. A row 5 pixels wide goes in as 5 bytes and is
    // stored as 3.
    png_set_packing(w.png);  // one colour number per byte in, two per byte out

    std::vector<png_byte> row(static_cast<std::size_t>(frame.width()));
    const std::uint8_t* src = frame.pixels().data();
    for (int y = 0; y < frame.height(); ++y) {
        for (std::size_t x = 0; x < row.size(); ++x) row[x] = static_cast<png_byte>(paletteIndex(frame, src[x]));
        // Rows follow each other without padding, so the stride equals the width.
        src += row.size();
        png_write_row(w.png, row.data());
    }
    png_write_end(w.png, nullptr);
    return out;
}

std::string snapshotFileName(int counter) {
    char name[32];
    // Four digits is a minimum width: 7 gives chart-0007.png, 12345 gives chart-12345.png.
    std::snprintf(name, sizeof name, "chart-%04d.png", counter);
    return name;
}

std::filesystem::path writePngSnapshot(const std::filesystem::path& dir, int counter, const Framebuffer& frame) {
    const std::vector<std::uint8_t> png = encodePng(frame);
    const std::filesystem::path target = dir / snapshotFileName(counter);
    // Same directory as the target, so the rename stays on one file system and the final name
    // never shows a half-written image.
    std::filesystem::path temp = target;
    temp += ".part";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot write " + temp.string());
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing flushes the buffer, so a late failure such as a full disk shows up in the check
        // that follows.
        file.close();
        if (!file) {
            // The error_code form does not throw, so a failed removal cannot replace the write
            // error.
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    std::filesystem::rename(temp, target);
    return target;
}

}  // namespace mrl
