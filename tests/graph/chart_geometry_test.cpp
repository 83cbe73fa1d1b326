// The chart on a 640x480 screen, pixel for pixel: heading, frame, axis
// titles, axes, ticks, dividers, letters, bars with their patterns and colours.
#include <gtest/gtest.h>

#include "tests/graph/graph_fixture.h"

namespace mrl {
namespace {

using testing::chartOf;
using testing::countColour;
using testing::glyphAt;
using testing::GraphWorld;

// Plot-area coordinates on the screen: the plot area starts at (41, 23).
constexpr int PX(int x) { return 41 + x; }
constexpr int PY(int y) { return 23 + y; }
constexpr int kBase = 401;

struct Bar {
    int left, right;  // slot edges in the plot area
    int top;          // first row of the outline (may lie below the bottom row)
    int colour, pattern;
};

// The outline in the bar's colour and the pattern inside it.
void expectBar(const Framebuffer& f, const Bar& b, bool nextDivider) {
    SCOPED_TRACE(b.left);
    const int x1 = b.left + 1, x2 = b.right;
    const int y1 = std::min(b.top, kBase - 1), y2 = std::max(b.top, kBase - 1);
    // The next slot's divider runs down from the axis over the right edge.
    const bool coveredBelowAxis = nextDivider;
    for (int x = x1; x <= x2; ++x) {
        const bool covered = coveredBelowAxis && x == x2;
        if (!covered || y1 < kBase) {
            ASSERT_EQ(f.at(PX(x), PY(y1)), b.colour) << "top edge x " << x;
        }
        if (!covered || y2 < kBase) {
            ASSERT_EQ(f.at(PX(x), PY(y2)), b.colour) << "bottom edge x " << x;
        }
    }
    for (int y = y1; y <= y2; ++y) {
        ASSERT_EQ(f.at(PX(x1), PY(y)), b.colour) << "left edge y " << y;
        if (!coveredBelowAxis || y < kBase) {
            ASSERT_EQ(f.at(PX(x2), PY(y)), b.colour) << "right edge y " << y;
        }
    }
    const FillBitmap& bits = standardFillPatterns()[static_cast<std::size_t>(b.pattern)];
    for (int y = y1 + 1; y < y2; ++y)
        for (int x = x1 + 1; x < x2; ++x) {
            const bool on = bits[static_cast<std::size_t>(PY(y) % 8)] & (0x80 >> (PX(x) % 8));
            ASSERT_EQ(f.at(PX(x), PY(y)), on ? b.colour : 0) << "inside " << x << "," << y;
        }
    // Nothing of the bar above its top.
    if (b.top < kBase) {
        EXPECT_EQ(countColour(f, b.colour, PX(x1), PY(b.top - 1), PX(x2), PY(b.top - 1)), 0);
    }
}

TEST(ChartGeometry, WorkedExampleOn640x480) {
    GraphWorld w;
    StartGraphics(w.graph);
    ASSERT_TRUE(w.errors.empty());
    const Framebuffer f = w.drawChart(chartOf({7, 3, 0, 5, 1}));

    // Heading, centred on column 319 at row 2, above the frame.
    const std::string heading = "Marklore  --  Subject:  Biology  Period:  3";
    const int headingLeft = 319 - 4 * static_cast<int>(heading.size());
    for (std::size_t i = 0; i < heading.size(); ++i)
        ASSERT_TRUE(glyphAt(f, heading[i], headingLeft + 8 * static_cast<int>(i), 2, 15));
    EXPECT_EQ(countColour(f, 0, 0, 10, 639, 11), 640 * 2);

    // Frame along (0, 12)-(639, 467); the inner area (1, 13)-(638, 466) inside it.
    EXPECT_EQ(countColour(f, 15, 0, 12, 639, 12), 640);
    EXPECT_EQ(countColour(f, 15, 0, 467, 639, 467), 640);
    EXPECT_EQ(countColour(f, 15, 0, 12, 0, 467), 456);
    EXPECT_EQ(countColour(f, 15, 639, 12, 639, 467), 456);
    EXPECT_EQ(countColour(f, 0, 1, 13, 638, 13), 638);
    EXPECT_EQ(countColour(f, 0, 0, 468, 639, 479), 640 * 12);

    // Subtitle centred at inner (318, 16); "Letter Grades" at inner (303, 448).
    EXPECT_TRUE(glyphAt(f, 'C', 1 + 318 - 88, 13 + 16 - 4, 15));
    EXPECT_TRUE(glyphAt(f, 'L', 1 + 303 - 52, 13 + 448 - 4, 15));
    // "Number of Students" reads upward in the box (5..12, 167..310).
    EXPECT_GT(countColour(f, 15, 5, 167, 12, 310), 200);
    EXPECT_EQ(countColour(f, 15, 1, 14, 4, 466), 0);
    EXPECT_EQ(countColour(f, 15, 13, 14, 30, 466), 0);

    // Axes: (32, 32)-(32, 401) and (32, 401)-(546, 401).
    EXPECT_EQ(countColour(f, 15, PX(32), PY(32), PX(32), PY(kBase)), kBase - 32 + 1);
    EXPECT_EQ(countColour(f, 15, PX(32), PY(kBase), PX(238), PY(kBase)), 238 - 32 + 1);
    EXPECT_EQ(countColour(f, 15, PX(341), PY(kBase), PX(546), PY(kBase)), 546 - 341 + 1);
    EXPECT_EQ(f.at(PX(547), PY(kBase)), 0);

    // Ticks 0..8 (T = 8, yScale 46.125) from x 16 to 32, numbers centred on x 0.
    const int tickRows[] = {401, 355, 309, 263, 216, 170, 124, 78, 32};
    std::vector<int> found;
    for (int y = 0; y <= 433; ++y)
        if (f.at(PX(16), PY(y)) == 15) {
            found.push_back(y);
        }
    EXPECT_EQ(found, std::vector<int>(std::rbegin(tickRows), std::rend(tickRows)));
    EXPECT_EQ(countColour(f, 15, PX(16), PY(78), PX(32), PY(78)), 17);
    EXPECT_EQ(f.at(PX(15), PY(78)), 0);
    for (int v = 0; v <= 8; ++v) EXPECT_TRUE(glyphAt(f, static_cast<char>('0' + v), PX(-4), PY(tickRows[v] - 4), 15));

    // Slots at 32, 135, 238, 341, 444 and 547; dividers from the axis down to
    // row 414; the letters centred at slot edge + 51, row 417.
    const int edges[] = {32, 135, 238, 341, 444, 547};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(countColour(f, 15, PX(edges[i]), PY(kBase), PX(edges[i]), PY(414)), 414 - kBase + 1);
        EXPECT_EQ(f.at(PX(edges[i]), PY(415)), 0);
        EXPECT_TRUE(glyphAt(f, "ABCDF"[i], PX(edges[i] + 51 - 4), PY(417), 15));
    }
    EXPECT_EQ(countColour(f, 15, PX(547), PY(402), PX(547), PY(433)), 0) << "no divider after the last bar";

    // Bars: count 7 spans rows 79..400; count 0 is a sliver over rows 400..402.
    const Bar bars[] = {
        {32, 135, 79, 1, 1}, {135, 238, 264, 2, 3}, {238, 341, 402, 3, 10}, {341, 444, 171, 4, 5}, {444, 547, 356, 5, 9},
    };
    for (int i = 0; i < 5; ++i) expectBar(f, bars[i], i < 4);

    // The wait cleared the screen behind it.
    EXPECT_EQ(countColour(w.state.kernel.framebuffer(), 0, 0, 0, 639, 479), 640 * 480);
}

struct TickCase {
    std::int16_t largest, step;
    std::vector<int> rows;  // plot-area rows of the ticks, 0 first
    std::vector<std::string> labels;
};

TEST(ChartGeometry, TicksRunToTheFirstStepAboveTheLargest) {
    const TickCase cases[] = {
        {0, 1, {401, 32}, {"0", "1"}},
        {7, 1, {401, 355, 309, 263, 216, 170, 124, 78, 32}, {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {25, 10, {401, 278, 155, 32}, {"0", "10", "20", "30"}},
        {30, 10, {401, 309, 216, 124, 32}, {"0", "10", "20", "30", "40"}},
        // A step of 0 would never reach the top: taken as 1. A largest below 0 as 0.
        {5, 0, {401, 339, 278, 216, 155, 93, 32}, {"0", "1", "2", "3", "4", "5", "6"}},
        {-3, 1, {401, 32}, {"0", "1"}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.largest);
        GraphWorld w;
        StartGraphics(w.graph);
        ChartInput in = chartOf({std::max<std::int16_t>(c.largest, 0)});
        in.largest = c.largest;
        in.tickStep = c.step;
        const Framebuffer f = w.drawChart(in);
        std::vector<int> found;
        for (int y = 0; y <= 433; ++y)
            if (f.at(PX(16), PY(y)) == 15) {
                found.push_back(y);
            }
        EXPECT_EQ(found, std::vector<int>(c.rows.rbegin(), c.rows.rend()));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const std::string& label = c.labels[i];
            const int left = PX(-4 * static_cast<int>(label.size()));
            for (std::size_t j = 0; j < label.size(); ++j)
                EXPECT_TRUE(glyphAt(f, label[j], left + 8 * static_cast<int>(j), PY(c.rows[i] - 4), 15));
        }
        // largest 0: every bar is a zero sliver at the axis.
        if (c.largest <= 0) {
            EXPECT_EQ(f.at(PX(34), PY(kBase - 1)), 1);
        }
    }
}

}  // namespace
}  // namespace mrl
