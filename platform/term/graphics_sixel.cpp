/*
 * Turns a framebuffer into one sixel escape sequence: size, palette, then the picture in bands of
 * six rows. Each band is first gathered as bit masks per colour and column, then written as one
 * overlaid row for each colour present in it. appendColourRow shortens those rows and appendRun
 * packs repeats.
 */
#include "platform/term/graphics_sixel.h"

#include <array>
#include <vector>

#include "platform/term/graphics_colour.h"

namespace mrl {

namespace {

// Adding 127 rounds to the nearest percent: 170 gives 17127 / 255 = 67, and 255 gives 100.
int percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

// A run of `count` equal sixel characters.
void appendRun(std::string& out, char sixel, int count) {
    // A repeat such as !4@ takes three characters, so it saves space only from four equal sixels
    // on.
    if (count >= 4) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// One colour's row of sixels, without the blank columns at its end.
void appendColourRow(std::string& out, const std::uint8_t* bits, int width) {
    int end = width;
    while (end > 0 && bits[end - 1] == 0) --end;
    for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && bits[x + run] == bits[x]) ++run;
        // Six bits give 0 to 63, hence the characters '?' to '~'; a column with rows 0 and 2 set
        // has mask 5 and becomes 'D'.
        appendRun(out, static_cast<char>(63 + bits[x]), run);
        x += run;
    }
}

}  // namespace

std::string encodeSixel(const Framebuffer& frame) {
    const int width = frame.width(), height = frame.height();
    std::string out = "\x1bP0;1q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
    const int colours = frame.twoColour() ? 2 : 16;
    for (int i = 0; i < colours; ++i) {
        const Rgb c = paletteColour(frame, i);
        out += '#' + std::to_string(i) + ";2;" + std::to_string(percent(c.r)) + ';' + std::to_string(percent(c.g)) +
               ';' + std::to_string(percent(c.b));
    }
    // An empty frame still gets its terminator, so the terminal does not go on reading later text
    // as sixel data.
    if (width <= 0 || height <= 0) return out + "\x1b\\";

    // The six-row band being built: per colour, one bit mask per column.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(16 * width));
    const auto w = static_cast<std::size_t>(width);
    for (int band = 0; band * 6 < height; ++band) {
        std::fill(bits.begin(), bits.end(), 0);
        std::array<bool, 16> present{};
        // The last band may be short: 200 rows make 33 full bands and one of two rows, whose upper
        // bits stay zero.
        for (int k = 0; k < 6 && band * 6 + k < height; ++k) {
            const std::uint8_t* row = frame.pixels().data() + static_cast<std::size_t>(band * 6 + k) * w;
            for (std::size_t x = 0; x < w; ++x) {
                // The index has to lie in 0 to 15, since it selects one of the 16 slices of bits,
                // each w bytes long.
                const auto c = static_cast<std::size_t>(paletteIndex(frame, row[x]));
                bits[c * w + x] = static_cast<std::uint8_t>(bits[c * w + x] | (1u << k));
                present[c] = true;
            }
        }
        // '-' moves down to the next band. Written before each band but the first, it leaves no
        // empty band at the end.
        if (band > 0) out += '-';
        bool first = true;
        for (std::size_t c = 0; c < 16; ++c) {
            if (!present[c]) continue;
            // '$' goes back to the left edge of the same band, so the next colour is laid over the
            // last; its blank columns leave earlier pixels alone.
            if (!first) out += '$';
            first = false;
            out += '#' + std::to_string(c);
            appendColourRow(out, bits.data() + c * w, width);
        }
    }
    out += "\x1b\\";
    return out;
}

}  // namespace mrl
