#include "platform/termgfx/graphics_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

// The half cell row (within the layout) that shows pixel row `y` of a frame
// `height` pixels high: the halves cover [i * height / (2 rows), (i + 1) *
// height / (2 rows)), as reduceLit divides them.
int halfRowOf(const BlockLayout& layout, int y, int height) {
    const int halves = 2 * layout.rows;
    int half = static_cast<int>(static_cast<long long>(y) * halves / height);
    while (half + 1 < halves && static_cast<long long>(half + 1) * height / halves <= y) ++half;
    return half;
}

// The pixel row of the tick a bar stands at: a horizontal line left of every
// bar (a tick mark beside the axis) one or two pixel rows above the bar's
// top as the chart gave it (its rounding puts the top one row below the
// tick, two where the tick's own rounding went the other way); nothing for a
// bar between ticks.
std::optional<int> tickOf(const DrawnBar& bar, const Framebuffer& frame) {
    int barsLeft = bar.left;
    for (const DrawnBar& b : frame.bars()) barsLeft = std::min({barsLeft, b.left, b.right});
    std::optional<int> tick;
    for (const DrawnLine& line : frame.lines()) {
        if (line.y1 != line.y2 || std::max(line.x1, line.x2) >= barsLeft) continue;
        if (line.y1 >= bar.top - 2 && line.y1 < bar.top && (!tick || line.y1 > *tick)) tick = line.y1;
    }
    return tick;
}

// A bar's top taken from the kernel's record, not from its pixels: its tick
// label is written on the row of its tick, so a bar standing at a tick ends
// on the half row of that tick whatever the rounding: raised by a half at
// most, or, for a bar of nothing (drawn from below the axis upward), its
// halves above the tick's taken off. Only the columns that show the bar
// change.
void alignBarTops(Framebuffer& halves, const Framebuffer& frame, const BlockLayout& l) {
    for (const DrawnBar& bar : frame.bars()) {
        const std::optional<int> tickY = tickOf(bar, frame);
        if (!tickY || *tickY < 0 || *tickY >= frame.height()) continue;
        const int colour = paletteIndex(frame, bar.colour);
        const int tick = halfRowOf(l, *tickY, frame.height());
        const int upper = std::clamp(std::min(bar.top, bar.bottom), 0, frame.height() - 1);
        const int lower = std::clamp(std::max(bar.top, bar.bottom), 0, frame.height() - 1);
        const int first = blockColOf(l, std::max(std::min(bar.left, bar.right), 0), frame.width()) - l.col;
        const int end =
            blockColOf(l, std::min(std::max(bar.left, bar.right), frame.width() - 1), frame.width()) - l.col;
        for (int c = first; c <= end; ++c) {
            if (bar.top > bar.bottom) {
                for (int h = halfRowOf(l, upper, frame.height()); h < tick; ++h)
                    if (halves.at(c, h) == colour) halves.set(c, h, 0);
                continue;
            }
            int top = tick;
            const int last = halfRowOf(l, lower, frame.height());
            while (top <= last && halves.at(c, top) != colour) ++top;
            if (top > last) continue;
            for (int h = tick; h < top; ++h) halves.set(c, h, static_cast<std::uint8_t>(colour));
        }
    }
}

// Writes a text's characters into the grid, whole where the grid allows:
// centred on the cell nearest to the centre of its pixels, moved in from
// the edges when it would stick out. A text that would cover a cell of an
// earlier one is left out: where tick labels outnumber the rows, only those
// that find a row of their own are written (each on its tick's row).
void placeText(std::vector<BlockCell>& grid, std::vector<char>& taken, int gridCols, int gridRows, const BlockLayout& l,
               const DrawnText& t, const Framebuffer& frame) {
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
    int row = 0, col = 0, stepRow = 0, stepCol = 0;
    if (!t.upward) {
        // The row that shows the text's middle pixel row, divided as the
        // lines are: a tick label lands on its tick's row.
        const int middle = std::clamp(t.top + t.height / 2, 0, frame.height() - 1);
        row = l.row + std::clamp(halfRowOf(l, middle, frame.height()) / 2, 0, l.rows - 1);
        col = fit(l.col + static_cast<int>(std::lround(cx - n / 2.0)), l.col, l.col + l.cols, gridCols);
        stepCol = 1;
    } else {
        col = l.col + std::clamp(static_cast<int>(cx), 0, l.cols - 1);
        row = fit(l.row + static_cast<int>(std::lround(cy - n / 2.0)), l.row, l.row + l.rows, gridRows);
        stepRow = 1;
    }
    auto cellAt = [&](int k) { return static_cast<std::size_t>((row + k * stepRow) * gridCols + col + k * stepCol); };
    auto onGrid = [&](int k) { return row + k * stepRow < gridRows && col + k * stepCol < gridCols; };
    for (int k = 0; k < n && onGrid(k); ++k)
        if (taken[cellAt(k)]) return;
    const int fg = ansiColour(frame, t.colour);
    for (int k = 0; k < n && onGrid(k); ++k) {
        grid[cellAt(k)] =
            BlockCell{cp437ToUnicode(static_cast<std::uint8_t>(t.text[static_cast<std::size_t>(k)])), fg, 0};
        taken[cellAt(k)] = 1;
    }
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

int blockRowOf(const BlockLayout& layout, int y, int height) { return layout.row + halfRowOf(layout, y, height) / 2; }

int blockColOf(const BlockLayout& layout, int x, int width) {
    return layout.col + static_cast<int>(static_cast<long long>(x) * layout.cols / width);
}

std::string renderBlocks(const Framebuffer& frame, int cols, int rows) {
    cols = std::clamp(cols, 1, kMaxGridCells);
    rows = std::clamp(rows, 1, kMaxGridCells);
    std::string out = "\x1b[0;40m\x1b[2J";
    if (frame.width() <= 0 || frame.height() <= 0) return out + "\x1b[0m\x1b[H";
    const BlockLayout l = blockLayout(cols, rows);
    Framebuffer halves = reduceLit(withoutTextPixels(frame), l.cols, l.rows * 2);
    alignBarTops(halves, frame, l);
    std::vector<BlockCell> grid(static_cast<std::size_t>(cols * rows));
    std::vector<char> taken(grid.size(), 0);
    for (int r = 0; r < l.rows; ++r)
        for (int c = 0; c < l.cols; ++c)
            grid[static_cast<std::size_t>((l.row + r) * cols + l.col + c)] = halfBlockCell(halves, c, r);
    for (const DrawnText& t : frame.texts()) placeText(grid, taken, cols, rows, l, t, frame);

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
