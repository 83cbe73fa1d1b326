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

// One row for the encoder, made in one pass over the source row: each byte
// looked up (and refused when outside the palette), and with 16 colours or
// fewer two pixels packed into a byte, the first in the high half, as
// libpng's own packing lays them out.
class RowPacker {
public:
    RowPacker(const PngFormat& format, const PngIndexMap& indexes)
        : width_(static_cast<std::size_t>(format.width)),
          paletted_(!format.palette.empty()),
          packed_(paletted_ && format.palette.size() <= 16),
          out_(packed_ ? (width_ + 1) / 2 : width_) {
        for (std::size_t v = 0; v < indexes.size(); ++v)
            entries_[v] = static_cast<std::uint16_t>(indexes[v] | (indexes[v] >= format.palette.size() ? kRefused : 0));
    }
    [[nodiscard]] int bitDepth() const { return packed_ ? 4 : 8; }

    // The encoder's row for `row`: `row` itself for grey levels.
    const std::uint8_t* pack(const std::uint8_t* row) {
        if (!paletted_) return row;
        unsigned seen = 0;  // the entries' bits together: kRefused among them refuses the row
        if (packed_) {
            std::size_t x = 0, at = 0;
            for (; x + 1 < width_; x += 2, ++at) {
                const unsigned a = entries_[row[x]], b = entries_[row[x + 1]];
                seen |= a | b;
                out_[at] = static_cast<std::uint8_t>(((a & 15) << 4) | (b & 15));
            }
            if (x < width_) {
                const unsigned a = entries_[row[x]];
                seen |= a;
                out_[at] = static_cast<std::uint8_t>((a & 15) << 4);
            }
        } else {
            for (std::size_t x = 0; x < width_; ++x) {
                const unsigned a = entries_[row[x]];
                seen |= a;
                out_[x] = static_cast<std::uint8_t>(a);
            }
        }
        if (seen & kRefused) throw std::invalid_argument("a pixel outside the palette");
        return out_.data();
    }

private:
    static constexpr unsigned kRefused = 0x100;
    std::size_t width_;
    bool paletted_, packed_;
    std::array<std::uint16_t, 256> entries_{};  // each byte value's index, with kRefused when outside
    std::vector<std::uint8_t> out_;
};

PngIndexMap identityIndexes() {
    PngIndexMap m{};
    for (std::size_t v = 0; v < m.size(); ++v) m[v] = static_cast<std::uint8_t>(v);
    return m;
}

}  // namespace

void writePng(const PngFormat& format, const PngIndexMap& indexes, const PngRowView& rows, const PngByteSink& sink) {
    checkFormat(format);
    const bool paletted = !format.palette.empty();
    RowPacker packer(format, indexes);
    Output output{sink};
    PngWriteStructs w;
    png_set_write_fn(w.png, &output, sendBytes, flushNothing);
    // Without row filters: they only cost time on large plain areas.
    png_set_compression_level(w.png, format.compressionLevel);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(format.width), static_cast<png_uint_32>(format.height),
                 packer.bitDepth(), paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    for (const PngColour& c : format.palette) palette.push_back(png_color{c.r, c.g, c.b});
    if (paletted) png_set_PLTE(w.png, w.info, palette.data(), static_cast<int>(palette.size()));
    if (format.pixelsPerMetreX > 0 && format.pixelsPerMetreY > 0)
        png_set_pHYs(w.png, w.info, format.pixelsPerMetreX, format.pixelsPerMetreY, PNG_RESOLUTION_METER);

    const std::uint8_t* first = packer.pack(rows(0));  // a faulty first row is refused before anything is written
    png_write_info(w.png, w.info);
    for (int y = 0; y < format.height; ++y) png_write_row(w.png, y == 0 ? first : packer.pack(rows(y)));
    png_write_end(w.png, nullptr);
}

void writePng(const PngFormat& format, const PngRowSource& rows, const PngByteSink& sink) {
    checkFormat(format);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(format.width));
    writePng(
        format, identityIndexes(),
        [&](int y) {
            rows(y, row.data());
            return row.data();
        },
        sink);
}

std::vector<std::uint8_t> encodePng(const PngPicture& picture) {
    const PngFormat& f = picture.format;
    checkFormat(f);
    const auto rowBytes = static_cast<std::size_t>(f.width);
    if (picture.pixels.size() != rowBytes * static_cast<std::size_t>(f.height))
        throw std::invalid_argument("the pixels do not fill the picture");
    std::vector<std::uint8_t> out;
    writePng(
        f, identityIndexes(), [&](int y) { return picture.pixels.data() + static_cast<std::size_t>(y) * rowBytes; },
        [&](const std::uint8_t* bytes, std::size_t length) { out.insert(out.end(), bytes, bytes + length); });
    return out;
}

}  // namespace mrl
