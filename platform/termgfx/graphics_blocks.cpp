#include "platform/termgfx/graphics_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/text.h"
#include "platform/termgfx/graphics_colour.h"
#include "platform/termgfx/graphics_scale.h"
#include "platform/termgfx/picture_texts.h"

namespace mrl {

namespace {

// A terminal reports at most 65535 cells a side; past any real screen the
// grid is cut, so a bogus size cannot ask for gigabytes.
constexpr int kMaxGridCells = 1000;
constexpr std::array<int, 8> kPcToAnsi{0, 4, 2, 6, 1, 5, 3, 7};

constexpr char32_t kUpperHalf = 0x2580, kLowerHalf = 0x2584, kFullBlock = 0x2588;

// What one cell shows.
struct BlockCell {
    char32_t glyph = ' ';  // ' ': black
    int fg = 7, bg = 0;    // ANSI colours
};

BlockCell halfBlockCell(const Framebuffer& halves, int col, int row) {
    const int top = halves.at(col, 2 * row);
    const int bottom = halves.at(col, 2 * row + 1);
    if (top == 0 && bottom == 0) return {};
    if (top == bottom) return {kFullBlock, ansiColour(halves, top), 0};
    if (top == 0) return {kLowerHalf, ansiColour(halves, bottom), 0};
    return {kUpperHalf, ansiColour(halves, top), ansiColour(halves, bottom)};
}

// Writes a text's characters into the grid, whole where the grid allows:
// centred on the cell nearest to the centre of its pixels, moved in from
// the edges when it would stick out.
void placeText(std::vector<BlockCell>& grid, int gridCols, int gridRows, const BlockLayout& l, const DrawnText& t,
               const Framebuffer& frame) {
    const int n = static_cast<int>(t.text.size());
    if (n == 0) return;
    const double cx = (t.left + t.width / 2.0) * l.cols / frame.width();
    const double cy = (t.top + t.height / 2.0) * l.rows / frame.height();
    // A run inside the chart's cells [low, high); one longer than the chart
    // uses the room beside it, up to the terminal's edge `limit`.
    auto fit = [n](int start, int low, int high, int limit) {
        if (n <= high - low) return std::clamp(start, low, high - n);
        return std::clamp(start, 0, std::max(0, limit - n));
    };
    const int fg = ansiColour(frame, t.colour);
    if (!t.upward) {
        const int row = l.row + std::clamp(static_cast<int>(cy), 0, l.rows - 1);
        int col = l.col + static_cast<int>(std::lround(cx - n / 2.0));
        col = fit(col, l.col, l.col + l.cols, gridCols);
        for (int k = 0; k < n && col + k < gridCols; ++k)
            grid[static_cast<std::size_t>(row * gridCols + col + k)] =
                BlockCell{cp437ToUnicode(static_cast<std::uint8_t>(t.text[static_cast<std::size_t>(k)])), fg, 0};
        return;
    }
    const int col = l.col + std::clamp(static_cast<int>(cx), 0, l.cols - 1);
    int row = l.row + static_cast<int>(std::lround(cy - n / 2.0));
    row = fit(row, l.row, l.row + l.rows, gridRows);
    for (int k = 0; k < n && row + k < gridRows; ++k)
        grid[static_cast<std::size_t>((row + k) * gridCols + col)] =
            BlockCell{cp437ToUnicode(static_cast<std::uint8_t>(t.text[static_cast<std::size_t>(k)])), fg, 0};
}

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

BlockLayout blockLayout(int cols, int rows) {
    cols = std::clamp(cols, 1, kMaxGridCells);
    rows = std::clamp(rows, 1, kMaxGridCells);
    // Width : 2 x height = 4 : 3 in cells twice as high as wide.
    BlockLayout l;
    l.rows = std::min(rows, std::max(1, cols * 3 / 8));
    l.cols = std::min(cols, std::max(1, (l.rows * 8 + 1) / 3));
    l.col = (cols - l.cols) / 2;
    l.row = (rows - l.rows) / 2;
    return l;
}

int blockRowOf(const BlockLayout& layout, int y, int height) {
    // The cell halves cover [i * height / (2 rows), (i + 1) * height / (2 rows)).
    const int halves = 2 * layout.rows;
    int half = static_cast<int>(static_cast<long long>(y) * halves / height);
    while (half + 1 < halves && static_cast<long long>(half + 1) * height / halves <= y) ++half;
    return layout.row + half / 2;
}

int blockColOf(const BlockLayout& layout, int x, int width) {
    return layout.col + static_cast<int>(static_cast<long long>(x) * layout.cols / width);
}

std::string renderBlocks(const Framebuffer& frame, int cols, int rows) {
    cols = std::clamp(cols, 1, kMaxGridCells);
    rows = std::clamp(rows, 1, kMaxGridCells);
    std::string out = "\x1b[0;40m\x1b[2J";
    if (frame.width() <= 0 || frame.height() <= 0) return out + "\x1b[0m\x1b[H";
    const BlockLayout l = blockLayout(cols, rows);
    const Framebuffer halves = reduceLit(withoutTextPixels(frame), l.cols, l.rows * 2);
    std::vector<BlockCell> grid(static_cast<std::size_t>(cols * rows));
    for (int r = 0; r < l.rows; ++r)
        for (int c = 0; c < l.cols; ++c)
            grid[static_cast<std::size_t>((l.row + r) * cols + l.col + c)] = halfBlockCell(halves, c, r);
    for (const DrawnText& t : frame.texts()) placeText(grid, cols, rows, l, t, frame);

    // The screen is black already: only lit cells and texts are written,
    // short black gaps as blanks, longer ones jumped over.
    int fg = -1, bg = -1;
    for (int r = 0; r < rows; ++r) {
        int at = -1;  // the cursor's column on this row, -1: elsewhere
        for (int c = 0; c < cols; ++c) {
            const BlockCell& cell = grid[static_cast<std::size_t>(r * cols + c)];
            if (cell.glyph == ' ') continue;
            if (at == c) {
                // the cursor is there already
            } else if (at >= 0 && c - at <= 3 && bg == 0) {
                out.append(static_cast<std::size_t>(c - at), ' ');
            } else if (at >= 0) {
                out += "\x1b[" + std::to_string(c - at) + 'C';
            } else {
                out += "\x1b[" + std::to_string(r + 1) + ';' + std::to_string(c + 1) + 'H';
            }
            if (cell.fg != fg || cell.bg != bg) {
                appendSgr(out, cell.fg, cell.bg);
                fg = cell.fg;
                bg = cell.bg;
            }
            appendUtf8(out, cell.glyph);
            at = c + 1;
            if (at >= cols) at = -1;  // past the last column the terminal waits to wrap
        }
    }
    out += "\x1b[0m\x1b[H";
    return out;
}

}  // namespace mrl
