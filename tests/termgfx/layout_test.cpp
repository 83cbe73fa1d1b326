#include "platform/termgfx/graphics_layout.h"

#include <gtest/gtest.h>

#include "tests/termgfx/test_frames.h"

namespace mrl {
namespace {

std::string describe(const TerminalSize& s) {
    return std::to_string(s.cols) + "x" + std::to_string(s.rows) + " cells, " + std::to_string(s.pixelWidth) + "x" +
           std::to_string(s.pixelHeight) + " pixels";
}

// The picture keeps 4:3 within a pixel, is centred within a cell, is
// enlarged only by whole factors, and ends above the last text row.
TEST(PictureLayout, FourToThreeCentredAndClearOfTheLastRow) {
    struct Case {
        TerminalSize size;
        int frameWidth, frameHeight;
        PictureLayout expected;
    };
    const Case cases[] = {
        // 8x20 cells: 640x480 of room, the frame as it is.
        {{80, 25, 640, 500}, 640, 480, {1, 1, 0, 0, 640, 480, 8, 20}},
        // kitty 80x25 (9x18 cells): 720x432 of room, reduced to 576x432, 72 pixels each side.
        {{80, 25, 720, 450}, 640, 480, {9, 1, 0, 0, 576, 432, 9, 18}},
        // mlterm's 564x412 window for 80x25: 7x16 cells with padding; 560x384 of room.
        {{80, 25, 564, 412}, 640, 480, {4, 1, 3, 0, 512, 384, 7, 16}},
        // xterm 80x25 of 6x13 cells: 480x312 of room.
        {{80, 25, 484, 329}, 640, 480, {6, 1, 2, 0, 416, 312, 6, 13}},
        // A large xterm (220x75 of 6x13): twice the frame.
        {{220, 75, 1320, 975}, 640, 480, {1 + 20 / 6, 1 + 1 / 13, 20 % 6, 1, 1280, 960, 6, 13}},
        // A tall kitty window: 4:3 still, centred; not enlarged but by a whole factor.
        {{80, 40, 720, 720}, 640, 480, {5, 7, 4, 3, 640, 480, 9, 18}},
        // EGA and CGA screens are shown at 4:3 too.
        {{80, 25, 640, 500}, 640, 350, {1, 1, 0, 0, 640, 480, 8, 20}},
        {{200, 60, 1600, 1200}, 640, 200, {21, 6, 0, 10, 1280, 960, 8, 20}},
    };
    for (const Case& c : cases) {
        const auto l = layoutPicture(c.frameWidth, c.frameHeight, c.size);
        ASSERT_TRUE(l.has_value()) << describe(c.size);
        EXPECT_EQ(*l, c.expected) << describe(c.size) << ": got " << l->col << "," << l->row << " +" << l->offsetX << "+"
                                  << l->offsetY << " " << l->width << "x" << l->height;
        EXPECT_LE(std::abs(l->width * 3 - l->height * 4), 4) << describe(c.size);
        const int bottom = (l->row - 1) * l->cellHeight + l->offsetY + l->height;
        EXPECT_LE(bottom, (c.size.rows - 1) * l->cellHeight) << describe(c.size);
    }
}

// xterm shows no sixel image beyond its largest graphic (1000x1000 unless
// set): the picture stays within it, centred in the whole room.
TEST(PictureLayout, AtMostTheLargestPictureTheTerminalShows) {
    TerminalSize xterm{220, 75, 1320, 975};
    xterm.maxPictureWidth = 1000;
    xterm.maxPictureHeight = 1000;
    const auto l = layoutPicture(640, 480, xterm);
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(*l, (PictureLayout{1 + 340 / 6, 1 + 241 / 13, 340 % 6, 241 % 13, 640, 480, 6, 13}));
    xterm.maxPictureWidth = 500;  // smaller than the frame: reduced to fit
    xterm.maxPictureHeight = 500;
    EXPECT_EQ(layoutPicture(640, 480, xterm)->width, 500);
    EXPECT_EQ(layoutPicture(640, 480, xterm)->height, 375);
}

TEST(PictureLayout, NothingWithoutTheTerminalsPixels) {
    EXPECT_FALSE(layoutPicture(640, 480, TerminalSize{80, 25}).has_value());
    EXPECT_FALSE(layoutPicture(640, 480, TerminalSize{80, 25, 40, 20}).has_value());  // under a pixel a cell
    EXPECT_FALSE(layoutPicture(640, 480, TerminalSize{80, 1, 640, 20}).has_value());  // no row above the last
    EXPECT_FALSE(layoutPicture(0, 0, TerminalSize{80, 25, 640, 500}).has_value());
    // A bogus size is cut to a sane room.
    const auto huge = layoutPicture(640, 480, TerminalSize{65535, 65535, 65535 * 8, 65535 * 16});
    ASSERT_TRUE(huge.has_value());
    EXPECT_LE(huge->width, 16384);
}

// Enlarging repeats pixels; reducing keeps one-pixel lines.
TEST(PictureLayout, ScalingKeepsEveryPixelOrLine) {
    Framebuffer frame(640, 480);
    for (int x = 0; x < 640; ++x) frame.set(x, 401, 15);  // an axis one pixel high
    for (int y = 0; y < 480; ++y) frame.set(32, y, 14);   // one pixel wide
    const Framebuffer twice = scaleToLayout(frame, PictureLayout{1, 1, 0, 0, 1280, 960, 6, 13});
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; x += 7) ASSERT_EQ(twice.at(x, y), frame.at(x / 2, y / 2)) << x << "," << y;
    const Framebuffer small = scaleToLayout(frame, PictureLayout{1, 1, 0, 0, 416, 312, 6, 13});
    int axisRows = 0, lineCols = 0;
    for (int y = 0; y < 312; ++y) axisRows += small.at(300, y) == 15;
    for (int x = 0; x < 416; ++x) lineCols += small.at(x, 100) == 14;
    EXPECT_EQ(axisRows, 1);
    EXPECT_EQ(lineCols, 1);
}

}  // namespace
}  // namespace mrl
