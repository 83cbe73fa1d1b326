#include "platform/termgfx/graphics_blocks.h"

#include <algorithm>
#include <array>

#include "platform/termgfx/graphics_colour.h"
#include "platform/termgfx/graphics_scale.h"

namespace mrl {

namespace {

constexpr int kMaxGridCells = 1000;
constexpr std::array<int, 8> kPcToAnsi{0, 4, 2, 6, 1, 5, 3, 7};

constexpr const char* kUpperHalf = "\xE2\x96\x80";  // U+2580
constexpr const char* kLowerHalf = "\xE2\x96\x84";  // U+2584
constexpr const char* kFullBlock = "\xE2\x96\x88";  // U+2588

void appendSgr(std::string& out, int fg, int bg) {
    out += "\x1b[";
    out += std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8);
    out += ';';
    out += std::to_string(bg < 8 ? 40 + bg : 100 + bg - 8);
    out += 'm';
}

}  // namespace

int ansiColour(const Framebuffer& frame, int index) {
    if (frame.twoColour()) return index != 0 ? 15 : 0;
    index &= 15;
    return kPcToAnsi[static_cast<std::size_t>(index & 7)] + (index & 8);
}

std::string renderBlocks(const Framebuffer& frame, int cols, int rows) {
    // A terminal reports at most 65535 cells a side; past any real screen
    // the grid is cut, so a bogus size cannot ask for gigabytes.
    cols = std::clamp(cols, 1, kMaxGridCells);
    rows = std::clamp(rows, 1, kMaxGridCells);
    const Framebuffer halves = reduceLit(frame, cols, rows * 2);
    std::string out;
    out.reserve(static_cast<std::size_t>(cols * rows) * 4 + static_cast<std::size_t>(rows) * 12);
    out += "\x1b[0m";
    int fg = -1, bg = -1;
    for (int r = 0; r < rows; ++r) {
        out += "\x1b[" + std::to_string(r + 1) + ";1H";
        for (int c = 0; c < cols; ++c) {
            const int top = halves.at(c, 2 * r);
            const int bottom = halves.at(c, 2 * r + 1);
            // Glyph, then the colours it needs; the unlit half is black.
            const char* glyph = kUpperHalf;
            int wantFg = ansiColour(halves, top), wantBg = ansiColour(halves, bottom);
            if (top == 0 && bottom == 0) {
                glyph = " ";
                wantFg = fg < 0 ? 7 : fg;  // any foreground will do for a blank
                wantBg = 0;
            } else if (top == bottom) {
                glyph = kFullBlock;
                wantBg = bg < 0 ? 0 : bg;
            } else if (top == 0) {
                glyph = kLowerHalf;
                wantFg = ansiColour(halves, bottom);
                wantBg = 0;
            }
            if (wantFg != fg || wantBg != bg) {
                appendSgr(out, wantFg, wantBg);
                fg = wantFg;
                bg = wantBg;
            }
            out += glyph;
        }
    }
    out += "\x1b[0m\x1b[H";
    return out;
}

}  // namespace mrl
