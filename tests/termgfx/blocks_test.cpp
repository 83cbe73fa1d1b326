#include "platform/termgfx/graphics_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

// The tick labels a screen shows left of the axis: row -> number.
std::map<int, int> tickLabels(const Screen& screen, const BlockLayout& l, int rows) {
    std::map<int, int> labels;
    const int axis = blockColOf(l, 73, 640);
    for (int r = 0; r < rows; ++r) {
        std::string digits;
        for (int c = l.col; c < axis; ++c) {
            const std::uint32_t g = screen.glyph(c, r);
            if (g >= '0' && g <= '9') {
                digits += static_cast<char>(g);
            } else if (!digits.empty()) {
                break;
            }
        }
        if (!digits.empty()) labels[r] = std::stoi(digits);
    }
    return labels;
}

// A bar of k students ends on the row of tick k's label at every size: the
// bar's top comes from the kernel's record and is rounded as its tick is.
// Where the ticks outnumber the rows only the labels that find a row of
// their own are written, each on its tick's row, and a bar ends between the
// labels around its count.
TEST(Blocks, EachBarEndsOnTheRowOfItsTickLabel) {
    const struct {
        const char* what;
        SampleChart chart;
        bool everyLabel;  // at 80x24, 80x25 and 111x34 (at 200x60 every chart here has them all)
    } cases[] = {
        {"the demo data's first chart", {}, true},
        {"small counts", {"Subject:  Art  Period:  3", "Current Grading Period", {3, 1, 3, 2, 0}, 1}, true},
        {"45 students in one letter",
         {"Subject:  Art  Period:  3", "Current Grading Period", {45, 3, 2, 1, 0}, 1},
         false},
        {"an overall summary", {"Overall Summary", "Current Grading Period", {23, 40, 12, 5, 0}, 10}, true},
        // Ticks almost a row apart, each just above the edge of a row.
        {"a year's chart up to 13",
         {"Subject:  ALGEBRA I  Period:  1", "Final Grade Average", {5, 3, 12, 3, 1}, 1},
         true},
    };
    for (const auto& c : cases) {
        const Framebuffer chart = drawSampleChart("VGA", c.chart);
        ASSERT_EQ(chart.bars().size(), 5u);
        // 111x34: a tmux pane in kitty's window of 1000x700 pixels.
        for (const auto& [cols, rows] :
             {std::pair{80, 24}, std::pair{80, 25}, std::pair{200, 60}, std::pair{111, 34}}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(cols) + "x" + std::to_string(rows));
            Screen screen(cols, rows);
            screen.feed(renderBlocks(chart, cols, rows));
            const BlockLayout l = blockLayout(cols, rows);
            const std::map<int, int> labels = tickLabels(screen, l, rows);
            const int ticks =
                c.chart.tickStep == 1 ? *std::max_element(c.chart.counts.begin(), c.chart.counts.end()) + 2 : 6;
            if (c.everyLabel || rows >= 60) {
                EXPECT_EQ(static_cast<int>(labels.size()), ticks) << "labels left out";
            } else {
                EXPECT_LT(static_cast<int>(labels.size()), ticks) << "more labels than rows";
            }
            for (std::size_t i = 0; i < chart.bars().size(); ++i) {
                const DrawnBar& bar = chart.bars()[i];
                const int count = c.chart.counts[i];
                const int col = blockColOf(l, (bar.left + bar.right) / 2, 640);
                int barRow = -1;
                for (int r = 0; r < rows && barRow < 0; ++r)
                    if (screen.lit(col, r) && screen.fg(col, r) == ansiColour(chart, bar.colour)) barRow = r;
                // The rows of the labels at and around the count (rows grow downward).
                int below = rows, above = -1;
                for (const auto& [row, value] : labels) {
                    if (value <= count) below = std::min(below, row);
                    if (value >= count) above = std::max(above, row);
                }
                if (below == rows) below = -1;  // no label at or under the count
                EXPECT_TRUE(barRow >= above && barRow <= below)
                    << "bar " << i << " of " << count << " ends on row " << barRow << ", labels on rows " << above
                    << " and " << below;
                if (count % c.chart.tickStep == 0) {
                    for (const auto& [row, value] : labels) {
                        if (value == count) {
                            EXPECT_EQ(barRow, row) << "bar " << i << " of " << count;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace mrl
