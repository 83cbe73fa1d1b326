#include "platform/termgfx/graphics_blocks.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <cmath>
#include <memory>

#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/graphics_scale.h"
#include "tests/termgfx/test_frames.h"
#include "tools/showchart/sample_chart.h"

namespace mrl {
namespace {

constexpr std::uint32_t kUpper = 0x2580, kLower = 0x2584, kFull = 0x2588;

// What a terminal shows after the bytes: libvterm in-process.
class Screen {
public:
    Screen(int cols, int rows) : vt_(vterm_new(rows, cols), vterm_free) {
        vterm_set_utf8(vt_.get(), 1);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_reset(screen_, 1);
    }
    void feed(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }
    [[nodiscard]] VTermScreenCell cell(int col, int row) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        return c;
    }
    [[nodiscard]] std::uint32_t glyph(int col, int row) const { return cell(col, row).chars[0]; }
    [[nodiscard]] int fg(int col, int row) const {
        VTermScreenCell c = cell(col, row);
        return VTERM_COLOR_IS_INDEXED(&c.fg) ? c.fg.indexed.idx : -1;
    }
    [[nodiscard]] int bg(int col, int row) const {
        VTermScreenCell c = cell(col, row);
        return VTERM_COLOR_IS_INDEXED(&c.bg) ? c.bg.indexed.idx : -1;
    }
    // A lit half shows as a glyph other than blank.
    [[nodiscard]] bool lit(int col, int row) const {
        const std::uint32_t g = glyph(col, row);
        return g == kUpper || g == kLower || g == kFull;
    }

private:
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    VTermScreen* screen_ = nullptr;
};

TEST(Blocks, OnePixelLinesSurvive) {
    Framebuffer frame(640, 480);
    for (int x = 0; x < 640; ++x) frame.set(x, 241, 14);  // yellow, one pixel high
    for (int y = 0; y < 480; ++y) frame.set(333, y, 9);   // light blue, one pixel wide
    Screen screen(80, 25);
    screen.feed(renderBlocks(frame, 80, 25));
    // Row 241 of 480 is half 25 of 50: the lower half of cell row 12.
    int litOnRow = 0;
    for (int col = 0; col < 80; ++col) {
        if (col == 40) continue;  // the crossing
        litOnRow += screen.glyph(col, 12) == kLower && screen.fg(col, 12) == 11 ? 1 : 0;
    }
    // 25 rows at 4:3 are 67 cells wide (cells twice as high as wide), from column 6.
    EXPECT_EQ(blockLayout(80, 25), (BlockLayout{6, 0, 67, 25}));
    EXPECT_EQ(litOnRow, 66);
    // Column 333 of 640 is cell column 6 + 34, lit all the way down.
    EXPECT_EQ(blockColOf(blockLayout(80, 25), 333, 640), 40);
    for (int row = 0; row < 25; ++row) {
        EXPECT_TRUE(screen.lit(40, row)) << row;
        if (row != 12) {  // PC 9 is ANSI bright blue
            EXPECT_EQ(screen.fg(40, row), 12) << row;
        }
    }
    // Nothing else is lit, the room beside the chart included.
    EXPECT_FALSE(screen.lit(39, 3));
    EXPECT_FALSE(screen.lit(2, 12));
    EXPECT_FALSE(screen.lit(76, 12));
    EXPECT_FALSE(screen.lit(5, 11));
    EXPECT_EQ(screen.bg(5, 11), 0);
}

TEST(Blocks, CellHalvesTakeTheirOwnColours) {
    // 4x4 pixels on 2x1 cells: each cell half is 2x2 pixels.
    Framebuffer frame(4, 4);
    frame.set(0, 0, 4);  // left cell: top red ...
    frame.set(0, 3, 2);  // ... bottom green
    frame.set(2, 0, 1);  // right cell: top mostly brown, one blue pixel
    frame.set(3, 0, 6);
    frame.set(3, 1, 6);
    frame.set(2, 2, 6);  // and bottom brown: the same colour fills the cell
    Screen screen(2, 1);
    screen.feed(renderBlocks(frame, 2, 1));
    EXPECT_EQ(screen.glyph(0, 0), kUpper);
    EXPECT_EQ(screen.fg(0, 0), 1);  // red
    EXPECT_EQ(screen.bg(0, 0), 2);  // green
    EXPECT_EQ(screen.glyph(1, 0), kFull);
    EXPECT_EQ(screen.fg(1, 0), 3);  // brown is ANSI yellow
}

TEST(Blocks, BogusTerminalSizeIsCut) {
    // A pty can claim 65535 x 65535 cells; the picture stays bounded.
    const std::string out = renderBlocks(testing::patternFrame(64, 48), 65535, 65535);
    EXPECT_LT(out.size(), 50'000'000u);
    EXPECT_FALSE(renderBlocks(testing::patternFrame(64, 48), -5, 0).empty());
}

TEST(Blocks, PcColoursMapToAnsi) {
    Framebuffer frame(1, 1);
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansiColour(frame, pc), ansi[pc]) << pc;
    frame.setTwoColour(true);
    EXPECT_EQ(ansiColour(frame, 1), 15);
}

TEST(Blocks, AnyGridSizeFromAnyFrame) {
    // Larger grids than pixels, one cell, an empty frame: no crash, right size.
    struct Case {
        int width, height, cols, rows;
    };
    for (const Case c : {Case{4, 2, 80, 25}, Case{640, 480, 1, 1}, Case{0, 0, 80, 25}, Case{640, 200, 132, 50}}) {
        Framebuffer frame = c.width > 0 ? testing::patternFrame(c.width, c.height) : Framebuffer{};
        Screen screen(c.cols, c.rows);
        screen.feed(renderBlocks(frame, c.cols, c.rows));

        if (c.width > 0) {
            const BlockLayout l = blockLayout(c.cols, c.rows);
            EXPECT_TRUE(screen.lit(l.col + l.cols - 1, l.row + l.rows - 1)) << c.cols << "x" << c.rows;
        }
    }
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// The rows as text: ASCII as it is, block glyphs as '#', blanks as ' '.
std::vector<std::string> rowsOf(const Screen& screen, int cols, int rows) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        std::string row;
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t g = screen.glyph(c, r);
            row += g == 0 ? ' ' : g < 128 ? static_cast<char>(g) : '#';
        }
        out.push_back(row);
    }
    return out;
}

std::string columnOf(const std::vector<std::string>& rows, int col) {
    std::string out;
    for (const std::string& r : rows) out += r[static_cast<std::size_t>(col)];
    return out;
}

int rowWith(const std::vector<std::string>& rows, const std::string& text) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
    return -1;
}

// The demo's first chart in a terminal without pixels: every text the
// kernel drew is there as characters, on the row nearest its pixels, and the
// glyph pixels are not drawn as blocks beside them.
TEST(Blocks, TheChartsTextsAreReadable) {
    const Framebuffer chart = drawSampleChart("VGA");
    for (const auto& [cols, rows] : {std::pair{80, 25}, std::pair{80, 24}, std::pair{200, 60}, std::pair{120, 40}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        Screen screen(cols, rows);
        screen.feed(renderBlocks(chart, cols, rows));
        const std::vector<std::string> text = rowsOf(screen, cols, rows);
        const BlockLayout l = blockLayout(cols, rows);
        std::string all;
        for (const std::string& r : text) all += r + "\n";
        SCOPED_TRACE(all);
        for (const DrawnText& t : chart.texts()) {
            if (t.upward) {
                const int col = blockColOf(l, t.left + t.width / 2, 640);
                EXPECT_NE(columnOf(text, col).find(t.text), std::string::npos) << t.text;
                continue;
            }
            const int row = blockRowOf(l, t.top + t.height / 2, 480);
            ASSERT_GE(row, 0);
            const std::size_t at = text[static_cast<std::size_t>(row)].find(t.text);
            ASSERT_NE(at, std::string::npos) << t.text << " on row " << row;
            // Centred on its pixels' centre, give or take a cell.
            const int centre = blockColOf(l, t.left + t.width / 2, 640);
            EXPECT_LE(std::abs(static_cast<int>(at) + static_cast<int>(t.text.size()) / 2 - centre), 1) << t.text;
        }
        EXPECT_NE(rowWith(text, "Marklore  --  Subject:  Algebra I  Period:  1"), -1);
        EXPECT_EQ(text[static_cast<std::size_t>(rowWith(text, "Letter Grades"))].find("A"), std::string::npos)
            << "the letters are a row of their own";
        // 4:3 within a cell: cells twice as high as wide.
        EXPECT_LE(std::abs(l.cols * 3 - l.rows * 8), 8);
    }
}

// Each bar ends at the cell row that holds its top pixel row.
TEST(Blocks, BarsEndAtTheRowOfTheirTop) {
    const Framebuffer chart = drawSampleChart("VGA");
    for (const auto& [cols, rows] : {std::pair{80, 25}, std::pair{80, 24}, std::pair{200, 60}}) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
        Screen screen(cols, rows);
        screen.feed(renderBlocks(chart, cols, rows));
        const BlockLayout l = blockLayout(cols, rows);
        // The bars' bottom outlines lie along the row above the axis (423).
        int bars = 0;
        for (int x = 74; x < 618;) {
            const std::uint8_t colour = chart.at(x, 423);
            int end = x;
            while (end < 618 && chart.at(end, 423) == colour) ++end;
            if (colour == 0 || colour == 15 || end - x < 20) {
                x = end;
                continue;
            }
            const int left = x, bar = bars++;
            x = end;
            int top = 423;
            while (chart.at(left, top - 1) == colour) --top;
            const int col = blockColOf(l, (left + end) / 2, 640);
            int firstLit = -1;
            for (int r = 0; r < rows && firstLit < 0; ++r)
                if (screen.lit(col, r) && screen.fg(col, r) == ansiColour(chart, colour)) firstLit = r;
            EXPECT_EQ(firstLit, blockRowOf(l, top, 480)) << "bar " << bar << " top " << top;
        }
        EXPECT_EQ(bars, 5);
    }
}

}  // namespace
}  // namespace mrl
