/*
 * Turns a framebuffer into a palette PNG in memory and, for snapshots, stores it under a numbered
 * name. Encoding comes first, so a frame that cannot be encoded leaves no file behind.
 */
#include "platform/termgfx/png_snapshot.h"

#include "platform/png/png_writer.h"
#include "platform/termgfx/graphics_colour.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace mrl {

// The framebuffer's own rows go to the encoder, each colour number looked up
// as the encoder packs the row (paletteIndex() as a table).
std::vector<std::uint8_t> encodePng(const Framebuffer& frame, int compressionLevel) {
    if (frame.width() <= 0 || frame.height() <= 0) throw std::runtime_error("empty framebuffer");
    PngFormat format;
    format.width = frame.width();
    format.height = frame.height();
    format.compressionLevel = compressionLevel;
    for (int i = 0; i < 16; ++i) {
        const Rgb c = paletteColour(frame, i);
        format.palette.push_back(PngColour{c.r, c.g, c.b});
    }
    // Tabulated once per image, so that packing a row needs one lookup per pixel and no call to
    // paletteIndex().
    PngIndexMap indexes{};
    for (std::size_t v = 0; v < indexes.size(); ++v)
        indexes[v] = static_cast<std::uint8_t>(paletteIndex(frame, static_cast<std::uint8_t>(v)));
    const std::uint8_t* pixels = frame.pixels().data();
    const auto rowBytes = static_cast<std::size_t>(frame.width());
    std::vector<std::uint8_t> out;
    writePng(
        format, indexes, [&](int y) { return pixels + static_cast<std::size_t>(y) * rowBytes; },
        [&](const std::uint8_t* bytes, std::size_t length) { out.insert(out.end(), bytes, bytes + length); });
    return out;
}

std::string snapshotFileName(int counter) {
    char name[32];
    // Four digits are a minimum: 7 gives "chart-0007.png", 12345 gives "chart-12345.png".
    std::snprintf(name, sizeof name, "chart-%04d.png", counter);
    return name;
}

std::filesystem::path writePngSnapshot(const std::filesystem::path& dir, int counter, const Framebuffer& frame) {
    const std::vector<std::uint8_t> png = encodePng(frame);
    const std::filesystem::path target = dir / snapshotFileName(counter);
    std::filesystem::path temp = target;
    temp += ".part";
    {
        // Truncation discards what an interrupted run may have left under the temporary name.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot write " + temp.string());
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closed before the check, since buffered bytes may fail to reach the disk only at this
        // point.
        file.close();
        if (!file) {
            // The error code keeps a failed removal from throwing in place of the write error.
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    // Both names lie in `dir`, so this needs no copy across file systems; an existing file of that
    // name is replaced.
    std::filesystem::rename(temp, target);
    return target;
}

}  // namespace mrl
