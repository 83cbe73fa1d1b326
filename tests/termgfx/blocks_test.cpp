#include "platform/termgfx/graphics_blocks.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>

#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/graphics_scale.h"
#include "tests/termgfx/test_frames.h"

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
        if (col == 41) continue;  // the crossing
        litOnRow += screen.glyph(col, 12) == kLower && screen.fg(col, 12) == 11 ? 1 : 0;
    }
    EXPECT_EQ(litOnRow, 79);
    // Column 333 of 640 is cell column 41, lit all the way down.
    for (int row = 0; row < 25; ++row) {
        EXPECT_TRUE(screen.lit(41, row)) << row;
        if (row != 12) {  // PC 9 is ANSI bright blue
            EXPECT_EQ(screen.fg(41, row), 12) << row;
        }
    }
    // Nothing else is lit.
    EXPECT_FALSE(screen.lit(40, 3));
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
    const std::string out = renderBlocks(test::patternFrame(64, 48), 65535, 65535);
    EXPECT_LT(out.size(), 50'000'000u);
    EXPECT_FALSE(renderBlocks(test::patternFrame(64, 48), -5, 0).empty());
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
        Framebuffer frame = c.width > 0 ? test::patternFrame(c.width, c.height) : Framebuffer{};
        Screen screen(c.cols, c.rows);
        screen.feed(renderBlocks(frame, c.cols, c.rows));
        const Framebuffer reduced = reduceLit(frame, c.cols, c.rows * 2);
        EXPECT_EQ(reduced.width(), c.cols);
        EXPECT_EQ(reduced.height(), c.rows * 2);
        if (c.width > 0) {
            EXPECT_TRUE(screen.lit(c.cols - 1, c.rows - 1)) << c.cols << "x" << c.rows;
        }
    }
}

}  // namespace
}  // namespace mrl
