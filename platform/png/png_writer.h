#pragma once
// Encodes pictures as PNG: one byte per pixel in, either palette indexes (a
// palette of up to 16 colours is written with 4 bits a pixel, a longer one
// with 8) or, without a palette, grey levels. Rows are asked for one at a
// time, so a large picture never has to be held whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace mrl {

struct PngColour {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct PngFormat {
    int width = 0;
    int height = 0;
    std::vector<PngColour> palette;  // empty: pixels are grey levels 0..255
    // The physical resolution recorded in the file; 0: none recorded.
    unsigned pixelsPerMetreX = 0;
    unsigned pixelsPerMetreY = 0;
    // zlib's level, 1 (fastest) to 9 (smallest). The suite's pictures are
    // large plain areas: 3 already gets them to a few kilobytes.
    int compressionLevel = 3;
};

// Fills `row` (width bytes) with row y of the picture, top row 0.
using PngRowSource = std::function<void(int y, std::uint8_t* row)>;
// Takes the next bytes of the file. Throws to stop the writing (a failed
// write); the exception reaches writePng's caller.
using PngByteSink = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

// Writes the PNG file of the picture whose rows `rows` gives into `sink`.
// Throws std::invalid_argument for an empty picture, more than 256 colours
// or a pixel outside the palette (nothing more is written then), and
// std::runtime_error when the encoder fails.
void writePng(const PngFormat& format, const PngRowSource& rows, const PngByteSink& sink);

// The palette index each byte value of a picture's rows shows; an index not
// below the palette's size refuses the byte as a pixel outside the palette.
using PngIndexMap = std::array<std::uint8_t, 256>;

// Rows held elsewhere, as they are: row y starts at `rows(y)` (width
// bytes). With a palette, each byte is looked up in `indexes` as the row is
// packed for the encoder, in the same pass that checks it; nothing is
// copied or converted beforehand.
using PngRowView = std::function<const std::uint8_t*(int y)>;
void writePng(const PngFormat& format, const PngIndexMap& indexes, const PngRowView& rows, const PngByteSink& sink);

// A picture held whole.
struct PngPicture {
    PngFormat format;
    std::vector<std::uint8_t> pixels;  // width * height bytes, row by row
};

// The PNG file's bytes; also std::invalid_argument when the pixels do not
// fill the picture.
std::vector<std::uint8_t> encodePng(const PngPicture& picture);

}  // namespace mrl
