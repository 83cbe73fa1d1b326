// Bars across letter sets: one bar per letter, the fill pattern sequence, the
// colour cycle that restarts with every chart, two-colour screens.
#include <gtest/gtest.h>

#include "base/gcc_restrict.h"
#include "tests/graph/graph_fixture.h"

namespace mrl {
namespace {

using testing::chartOf;
using testing::countColour;
using testing::GraphWorld;

// The tests draw charts through GraphWorld and compare single pixels of the returned framebuffer
// with slot edges computed here, independently of the drawing code. Edges are plot-area columns,
// so each check adds the plot origin (41, 23) to reach the screen. A bar's outline runs from left
// + 1 to right, which leaves the left edge itself outside the bar.
struct Slot {
    int left, right;
};

// Slot edges as the chart lays them: Round(x + xScale), from x = 32.
std::vector<Slot> slotsFor(int letters, int plotWidth = 577) {
    std::vector<Slot> s;
    // 32 columns stay free at either side: 577 - 64 = 513, so five letters get 102.6 columns each.
    const double scale = (plotWidth - 64) / static_cast<double>(letters);
    int x = 32;
    for (int i = 0; i < letters; ++i) {
        const int right = static_cast<int>(x + scale + 0.5);
        s.push_back({x, right});
        // The next slot starts from the rounded edge, so rounding adds up: 13 letters at 39.46
        // advance 39 columns each and end at 539, while five advance 103 and end at 547.
        x = right;
    }
    return s;
}

// The colour and pattern seen inside a bar that reaches the top of the scale.
void expectFill(const Framebuffer& f, const Slot& s, int top, int colour, int pattern) {
    const FillBitmap& bits = standardFillPatterns()[static_cast<std::size_t>(pattern)];
    for (int y = top + 1; y < 400; ++y)
        for (int x = s.left + 2; x < s.right; ++x) {
            // Patterns are anchored to the screen, not to the bar: the row and bit come from
            // screen coordinates modulo 8, with the high bit leftmost.
            const int sx = 41 + x, sy = 23 + y;
            const bool on = bits[static_cast<std::size_t>(sy % 8)] & (0x80 >> (sx % 8));
            ASSERT_EQ(f.at(sx, sy), on ? colour : 0) << "slot " << s.left << " at " << x << "," << y;
        }
}

TEST(ChartBars, ThirteenLettersTakeThePatternSequenceAndColoursInTurn) {
    GraphWorld w;
    w.letters = "ABCDEFGHIJKLM";
    StartGraphics(w.graph);
    const Framebuffer f = w.drawChart(chartOf(std::vector<std::int16_t>(13, 4)));
    // Five patterns repeat while the colours run on, so bars 1 and 6 share pattern 1 but differ in
    // colour.
    const int patterns[] = {1, 3, 10, 5, 9, 1, 3, 10, 5, 9, 1, 3, 10};
    const std::vector<Slot> slots = slotsFor(13);
    ASSERT_EQ(slots.back().right, 539);
    // T = 5, yScale 73.8: a count of 4 has its outline at row Round(401 - 295.2) + 1 = 107.
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.at(41 + slots[i].left + 1, 23 + 107), i + 1) << "outline in colour " << i + 1;
        EXPECT_EQ(f.at(41 + slots[i].left + 1, 23 + 106), 0);
        expectFill(f, slots[i], 107, i + 1, patterns[i]);
    }
}

TEST(ChartBars, OneLetterFillsTheWholeWidth) {
    GraphWorld w;
    MRL_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
    w.letters = "P";
    MRL_GCC12_RESTRICT_FALSE_POSITIVE_END
    StartGraphics(w.graph);
    const Framebuffer f = w.drawChart(chartOf({2}));
    // xScale 513: one slot from 32 to 545, its letter at 32 + 256.
    EXPECT_EQ(countColour(f, 1, 41 + 33, 23 + 400, 41 + 545, 23 + 400), 545 - 33 + 1);
    EXPECT_EQ(f.at(41 + 546, 23 + 400), 0);
    EXPECT_TRUE(testing::glyphAt(f, 'P', 41 + 32 + 256 - 4, 23 + 417, 15));
}

TEST(ChartBars, NoLettersGiveAxesWithoutBars) {
    GraphWorld w;
    w.letters = "";
    StartGraphics(w.graph);
    const Framebuffer f = w.drawChart(chartOf({}));
    EXPECT_EQ(countColour(f, 15, 41 + 32, 23 + 32, 41 + 32, 23 + 401), 370);
    // Colour 15 is left out because the axes use it.
    for (int c = 1; c < 15; ++c) EXPECT_EQ(countColour(f, c, 0, 0, 639, 479), 0) << c;
}

TEST(ChartBars, ColourCycleRestartsWithEveryChart) {
    GraphWorld w;
    StartGraphics(w.graph);
    // All three charts share one GraphWorld; a cycle that carried over would start the second
    // chart in colour 6.
    for (int chart = 0; chart < 3; ++chart) {
        SCOPED_TRACE(chart);
        const Framebuffer f = w.drawChart(chartOf({3, 3, 3, 3, 3}));
        const std::vector<Slot> slots = slotsFor(5);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(f.at(41 + slots[i].left + 1, 23 + 399), i + 1);
    }
}

TEST(ChartBars, TwoColourScreenDrawsEverythingInColourOne) {
    GraphWorld w("CGA");
    StartGraphics(w.graph);
    ASSERT_EQ(w.state.screen.maxColor, 1);
    ASSERT_EQ(w.state.screen.maxY, 199);
    const Framebuffer f = w.drawChart(chartOf({1, 2, 3, 4, 5}));
    EXPECT_TRUE(f.twoColour());
    int lit = 0;
    for (std::uint8_t p : f.pixels()) {
        ASSERT_LE(p, 1);
        // Pixels are 0 or 1 here, so the sum counts the lit ones; the minimum below keeps a blank
        // screen from passing.
        lit += p;
    }
    EXPECT_GT(lit, 1000);
    // 640x200: inner (1, 13)-(638, 186), plot (41, 23)-(618, 176), base 153-23 = 121.
    const std::vector<Slot> slots = slotsFor(5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.at(41 + slots[i].left + 1, 23 + 120), 1) << i;
    // The frame rows lie just outside the inner area, and are drawn in colour 1 where a VGA chart
    // has 15.
    EXPECT_EQ(countColour(f, 1, 0, 12, 639, 12), 640);
    EXPECT_EQ(countColour(f, 1, 0, 187, 639, 187), 640);
}

}  // namespace
}  // namespace mrl
