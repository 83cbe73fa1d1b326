// The PNG writer: what goes in comes back out of libpng's reader, grey and
// paletted, with the resolution recorded; a picture it cannot write is an
// error, never a broken file.
#include "platform/png/png_writer.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

namespace mrl {
namespace {

// Collects what libpng's reader reports, so that a test can compare it with the picture it wrote.
// resX and resY start at 0 and stay there when the file has no pHYs chunk, because png_get_pHYs
// then leaves them untouched.
struct Decoded {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    png_uint_32 resX = 0, resY = 0;
    std::vector<PngColour> palette;
    std::vector<std::uint8_t> pixels;  // one byte per pixel
};

// A read position over the encoded bytes for libpng's callback. It holds a reference, so the
// vector must outlive the decoding; `at` is the offset of the next unread byte.
struct ReadSource {
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

// Serves libpng from the ReadSource set by png_set_read_fn. The callback cannot return a short
// count, so a request past the end goes to png_error, which calls readError and does not come
// back.
void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (src->at + length > src->bytes.size()) png_error(png, "short file");
    std::copy_n(src->bytes.begin() + static_cast<std::ptrdiff_t>(src->at), length, out);
    src->at += length;
}

// An error handler must not return to libpng. Throwing takes the place of its usual longjmp, so
// decode needs no setjmp and can free the read structs in a catch block.
[[noreturn]] void readError(png_structp, png_const_charp message) { throw std::runtime_error(message); }

// Reads a whole PNG with libpng: header, resolution and palette first, then the rows at one byte
// per pixel. A short or damaged file comes out as std::runtime_error.
Decoded decode(const std::vector<std::uint8_t>& bytes) {
    Decoded d;
    ReadSource src{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, readError, nullptr);
    png_infop info = png_create_info_struct(png);
    try {
        png_set_read_fn(png, &src, readBytes);
        png_read_info(png, info);
        int interlace = 0;
        png_get_IHDR(png, info, &d.width, &d.height, &d.bitDepth, &d.colourType, &interlace, nullptr, nullptr);
        int unit = 0;
        png_get_pHYs(png, info, &d.resX, &d.resY, &unit);
        png_colorp colours = nullptr;
        int count = 0;
        // The colours belong to libpng's info struct, so they are copied before it is destroyed. A
        // grey picture has no PLTE chunk and leaves d.palette empty.
        if (png_get_PLTE(png, info, &colours, &count) != 0)
            for (int i = 0; i < count; ++i)
                d.palette.push_back(PngColour{colours[i].red, colours[i].green, colours[i].blue});
        // Spreads 4-bit pixels to one index per byte without scaling them, so they compare
        // directly with PngPicture::pixels. It must come before png_read_update_info, which puts
        // it into effect; d.bitDepth was taken earlier and keeps the file's own depth.
        png_set_packing(png);
        png_read_update_info(png, info);
        d.pixels.resize(static_cast<std::size_t>(d.width) * d.height);
        for (png_uint_32 y = 0; y < d.height; ++y) png_read_row(png, d.pixels.data() + y * d.width, nullptr);
        // Reads on through the closing chunk, so a file cut off after its last row also ends in an
        // error.
        png_read_end(png, nullptr);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return d;
}

// Builds a picture with a known pattern. Without colours, pixel i is the grey level i % 256;
// otherwise it is the index (i * 7) % colours, which stays inside the palette. With 16 colours the
// first four pixels are 0, 7, 14 and 5.
PngPicture picture(int width, int height, std::size_t colours) {
    PngPicture p;
    p.format.width = width;
    p.format.height = height;
    // Red counts up while green counts down, so swapped channels would show: entry 3 is (3, 252,
    // 7).
    for (std::size_t i = 0; i < colours; ++i)
        p.format.palette.push_back(PngColour{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
    for (int i = 0; i < width * height; ++i)
        p.pixels.push_back(
            static_cast<std::uint8_t>(colours > 0 ? static_cast<std::size_t>(i * 7) % colours : i % 256));
    return p;
}

// Covers both sides of the bit depth choice: two and sixteen colours take 4 bits a pixel,
// seventeen already need 8, and no palette means 8-bit grey.
TEST(PngWriter, PicturesComeBackAsWritten) {
    struct Case {
        const char* name;
        std::size_t colours;
        int bitDepth;
        int colourType;
    } cases[] = {
        {"grey levels", 0, 8, PNG_COLOR_TYPE_GRAY},
        {"two colours, 4 bits a pixel", 2, 4, PNG_COLOR_TYPE_PALETTE},
        {"sixteen colours, 4 bits a pixel", 16, 4, PNG_COLOR_TYPE_PALETTE},
        {"seventeen colours, 8 bits a pixel", 17, 8, PNG_COLOR_TYPE_PALETTE},
        {"256 colours", 256, 8, PNG_COLOR_TYPE_PALETTE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PngPicture in = picture(37, 5, c.colours);  // an odd width: the last byte of a row is half used
        const Decoded out = decode(encodePng(in));
        EXPECT_EQ(out.width, 37u);
        EXPECT_EQ(out.height, 5u);
        EXPECT_EQ(out.bitDepth, c.bitDepth);
        EXPECT_EQ(out.colourType, c.colourType);
        EXPECT_EQ(out.pixels, in.pixels);
        const std::vector<PngColour>& palette = in.format.palette;
        // Stops here on a difference, since the loop below indexes both palettes by the size of
        // one.
        ASSERT_EQ(out.palette.size(), palette.size());
        for (std::size_t i = 0; i < palette.size(); ++i) {
            EXPECT_EQ(out.palette[i].r, palette[i].r);
            EXPECT_EQ(out.palette[i].g, palette[i].g);
            EXPECT_EQ(out.palette[i].b, palette[i].b);
        }
    }
}

// The axes get different values so that swapping X and Y would be noticed.
TEST(PngWriter, ResolutionIsRecordedOnlyWhenGiven) {
    PngPicture p = picture(3, 3, 0);
    EXPECT_EQ(decode(encodePng(p)).resX, 0u);
    p.format.pixelsPerMetreX = 2362;
    p.format.pixelsPerMetreY = 2835;
    const Decoded d = decode(encodePng(p));
    EXPECT_EQ(d.resX, 2362u);
    EXPECT_EQ(d.resY, 2835u);
}

TEST(PngWriter, PicturesItCannotWriteAreRefused) {
    PngPicture empty;
    EXPECT_THROW(encodePng(empty), std::invalid_argument);
    // Fifteen pixels for a 4 by 4 picture: the last row is one short.
    PngPicture shortRows = picture(4, 4, 0);
    shortRows.pixels.pop_back();
    EXPECT_THROW(encodePng(shortRows), std::invalid_argument);
    // Four colours allow the indexes 0 to 3, so 4 is the first one outside.
    PngPicture outside = picture(4, 4, 4);
    outside.pixels[5] = 4;
    EXPECT_THROW(encodePng(outside), std::invalid_argument);
    // A byte can index 256 entries at most. The pixels are all valid here, so only the palette's
    // size can cause the refusal.
    PngPicture tooMany = picture(4, 4, 0);
    tooMany.format.palette.resize(257);
    EXPECT_THROW(encodePng(tooMany), std::invalid_argument);
}

// Writes through callbacks, first to a sink that takes everything, then to one that throws. The
// sink's own exception type must come out of writePng.
TEST(PngWriter, RowsAreAskedForInOrderAndAFailedWriteStopsTheWriting) {
    PngFormat format;
    format.width = 8;
    format.height = 300;
    std::vector<int> asked;
    const auto rows = [&](int y, std::uint8_t* row) {
        asked.push_back(y);
        std::fill_n(row, 8, static_cast<std::uint8_t>(y));
    };
    std::vector<std::uint8_t> bytes;
    writePng(format, rows, [&](const std::uint8_t* b, std::size_t n) { bytes.insert(bytes.end(), b, b + n); });
    ASSERT_EQ(asked.size(), 300u);
    for (int y = 0; y < 300; ++y) ASSERT_EQ(asked[static_cast<std::size_t>(y)], y);
    const Decoded d = decode(bytes);
    // The first pixel of the last row. The row number wrapped when it was cast to a byte, so the
    // level is 299 - 256 = 43.
    EXPECT_EQ(d.pixels[299 * 8], 299 % 256);

    struct DiskFull : std::runtime_error {
        DiskFull() : std::runtime_error("disk full") {}
    };
    std::size_t taken = 0;
    // Takes the first non-empty piece and throws at the next, so the failure falls in the middle
    // of the file.
    const auto failing = [&](const std::uint8_t*, std::size_t n) {
        if (taken > 0) throw DiskFull();
        taken += n;
    };
    EXPECT_THROW(writePng(format, rows, failing), DiskFull);
}

// Rows handed over as they are, each byte looked up in an index map, make
// the same file as the picture of the looked-up indexes; a byte whose index
// is outside the palette is refused before anything is written.
TEST(PngWriter, RowsLookedUpInAnIndexMapMakeTheSameFile) {
    struct Case {
        const char* name;
        std::size_t colours;
        std::uint8_t (*index)(std::size_t byte);
    } cases[] = {
        {"colour numbers 0..15, masked", 16, [](std::size_t b) { return static_cast<std::uint8_t>(b & 15); }},
        {"two colours: every non-zero number is 1", 2, [](std::size_t b) { return static_cast<std::uint8_t>(b != 0); }},
        {"256 colours, reversed", 256, [](std::size_t b) { return static_cast<std::uint8_t>(255 - b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built with 256 colours only for its byte values; the next line puts in the case's own
        // palette. A raw byte may then lie beyond the palette, as only its mapped index has to
        // fit.
        PngPicture raw = picture(37, 5, 256);  // every byte value may occur
        raw.format.palette = picture(1, 1, c.colours).format.palette;
        PngIndexMap indexes{};
        for (std::size_t b = 0; b < indexes.size(); ++b) indexes[b] = c.index(b);
        // The expected file: the same lookup done beforehand, so encodePng sees plain indexes.
        // Whole files are compared, header and palette included.
        PngPicture mapped = raw;
        for (std::uint8_t& p : mapped.pixels) p = indexes[p];
        std::vector<std::uint8_t> bytes;
        writePng(
            raw.format, indexes, [&](int y) { return raw.pixels.data() + static_cast<std::size_t>(y) * 37; },
            [&](const std::uint8_t* b, std::size_t n) { bytes.insert(bytes.end(), b, b + n); });
        EXPECT_EQ(bytes, encodePng(mapped));
    }
    PngPicture outside = picture(37, 5, 4);
    PngIndexMap identity{};
    for (std::size_t b = 0; b < identity.size(); ++b) identity[b] = static_cast<std::uint8_t>(b);
    // Only the very last pixel is faulty, so the first four rows are good. The exception is what
    // counts here; the number of bytes written is not checked.
    outside.pixels[37 * 5 - 1] = 4;
    std::size_t written = 0;
    EXPECT_THROW(writePng(
                     outside.format, identity,
                     [&](int y) { return outside.pixels.data() + static_cast<std::size_t>(y) * 37; },
                     [&](const std::uint8_t*, std::size_t n) { written += n; }),
                 std::invalid_argument);
    // Now the first row is faulty as well. The counter starts again at 0 so that bytes of the
    // attempt above do not count.
    outside.pixels[0] = 9;
    written = 0;
    EXPECT_THROW(writePng(
                     outside.format, identity,
                     [&](int y) { return outside.pixels.data() + static_cast<std::size_t>(y) * 37; },
                     [&](const std::uint8_t*, std::size_t n) { written += n; }),
                 std::invalid_argument);
    EXPECT_EQ(written, 0u);  // a faulty first row: nothing written
}

}  // namespace
}  // namespace mrl
