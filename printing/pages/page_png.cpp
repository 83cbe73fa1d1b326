/*
 * Draws a page of printer dots as a PNG by giving the encoder two callbacks: one fills a pixel row
 * on request, the other passes encoded bytes to a stdio stream. The stream version does the
 * drawing, and the path version runs it inside writeWholeFile. A failed write travels as an
 * exception and comes back as a one-line string.
 */
#include "printing/pages/page_png.h"

#include <cstdio>
#include <stdexcept>

#include "platform/png/png_writer.h"
#include "printing/pages/whole_file.h"

namespace mrl {

namespace {

struct WriteFailed : std::runtime_error {
    WriteFailed() : std::runtime_error("cannot write the picture") {}
};

}  // namespace

std::string writePagePng(const PrintedPage& page, std::FILE* out, PngScale scale) {
    if (page.width <= 0 || page.height <= 0) return "the page is empty";
    PngFormat format;
    format.width = page.width * scale.across;
    format.height = page.height * scale.down;
    // Pixels per metre: dots per inch / 0.0254, rounded.
    const auto perMetre = [](int dpi) { return static_cast<unsigned>(dpi * 10000.0 / 254.0 + 0.5); };
    // 360 dots per inch come to 14173.2, stored as 14173.
    format.pixelsPerMetreX = perMetre(scale.dpiAcross());
    format.pixelsPerMetreY = perMetre(scale.dpiDown());
    // White paper, black dots; every dot is scale.across x scale.down pixels.
    const auto row = [&](int y, std::uint8_t* pixels) {
        // With down = 5, pixel rows 0 to 4 read dot row 0.
        const int dotRow = y / scale.down;
        for (int x = 0, at = 0; x < page.width; ++x) {
            const std::uint8_t grey = page.dot(x, dotRow) ? 0 : 255;
            for (int i = 0; i < scale.across; ++i) pixels[at++] = grey;
        }
    };
    const auto sink = [out](const std::uint8_t* bytes, std::size_t length) {
        if (std::fwrite(bytes, 1, length, out) != length) throw WriteFailed();
    };
    try {
        writePng(format, row, sink);
    } catch (const std::exception&) {
        return "cannot write the picture";
    }
    // fwrite may only have filled the buffer, so a full disk can first show here.
    if (std::fflush(out) != 0) return "cannot write the picture";
    return {};
}

std::string writePagePng(const PrintedPage& page, const std::filesystem::path& file, PngScale scale) {
    // Tested before the file is opened, because the return below would replace this reason with
    // the file's name.
    if (page.width <= 0 || page.height <= 0) return "the page is empty";
    // A failed write names the file rather than "the picture".
    const std::string error = writeWholeFile(file, [&](std::FILE* out) { return writePagePng(page, out, scale); });
    return error.empty() ? error : cannotWrite(file);
}

}  // namespace mrl
