// Drawing on the kernel: viewports and clipping, lines and rectangles,
// patterned bars, the built-in font's sizes, directions and justification.
#include <set>

#include <gtest/gtest.h>

#include "platform/graphics/font8x8.h"
#include "tests/graphics/kernel_fixture.h"

namespace mrl {
namespace {

using testing::countColour;
using testing::startedKernel;

TEST(KernelDraw, ViewportOffsetsAndClipsLines) {
    GraphicsKernel k = startedKernel();
    k.setViewport(100, 50, 199, 149, true);
    EXPECT_EQ(k.viewport(), (Viewport{100, 50, 199, 149, true}));
    k.setColor(4);
    k.line(-50, 10, 300, 10);  // crosses both side edges
    const Framebuffer& f = k.framebuffer();
    EXPECT_EQ(countColour(f, 4, 0, 60, 639, 60), 100);
    EXPECT_EQ(f.at(100, 60), 4);
    EXPECT_EQ(f.at(199, 60), 4);
    EXPECT_EQ(f.at(99, 60), 0);
    EXPECT_EQ(f.at(200, 60), 0);
    EXPECT_EQ(k.getPixel(0, 10), 4) << "pixel reads are viewport-relative";

    // Without clipping the same line runs to the screen's edges.
    k.setViewport(100, 50, 199, 149, false);
    k.setColor(2);
    k.line(-200, 20, 800, 20);
    EXPECT_EQ(countColour(f, 2, 0, 70, 639, 70), 640);

    // A viewport off the screen or inside out is refused.
    k.setViewport(10, 10, 700, 20, true);
    k.setViewport(30, 30, 20, 20, true);
    EXPECT_EQ(k.viewport(), (Viewport{100, 50, 199, 149, false}));
}

TEST(KernelDraw, LinesAndRectangleOutline) {
    GraphicsKernel k = startedKernel();
    k.setColor(7);
    k.line(10, 10, 20, 15);  // a slanted line has one pixel per column
    const Framebuffer& f = k.framebuffer();
    for (int x = 10; x <= 20; ++x) EXPECT_EQ(countColour(f, 7, x, 0, x, 479), 1) << x;
    EXPECT_EQ(f.at(10, 10), 7);
    EXPECT_EQ(f.at(20, 15), 7);

    k.clearDevice();
    k.rectangle(5, 6, 9, 8);
    EXPECT_EQ(countColour(f, 7, 0, 0, 639, 479), 2 * 5 + 2 * 1);
    EXPECT_EQ(f.at(7, 7), 0) << "an outline only";
}

TEST(KernelDraw, BarsLayTheirPatternOnTheScreenGrid) {
    GraphicsKernel k = startedKernel();
    k.setBackgroundColor(0);
    const Framebuffer& f = k.framebuffer();
    std::set<FillBitmap> seen;
    for (int p = fill::Empty; p < fill::User; ++p) {
        SCOPED_TRACE(p);
        const FillBitmap& bits = standardFillPatterns()[static_cast<std::size_t>(p)];
        EXPECT_TRUE(seen.insert(bits).second) << "patterns differ from each other";
        k.clearDevice();
        k.setViewport(3, 5, 639, 479, true);
        k.setFillStyle(p, 9);
        k.bar(13, 11, 5, 3);  // corners in either order: screen 8..16, 8..16
        for (int y = 8; y <= 16; ++y)
            for (int x = 8; x <= 16; ++x) {
                const bool on = bits[static_cast<std::size_t>(y % 8)] & (0x80 >> (x % 8));
                ASSERT_EQ(f.at(x, y), on ? 9 : 0) << x << "," << y;
            }
        EXPECT_EQ(countColour(f, 9, 0, 0, 639, 7), 0);
        EXPECT_EQ(countColour(f, 9, 17, 0, 639, 479), 0);
    }
    EXPECT_EQ(standardFillPatterns()[fill::Empty], FillBitmap{});
    EXPECT_EQ(standardFillPatterns()[fill::Solid], (FillBitmap{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    // The program's own pattern; 0 bits take the background colour.
    k.setViewport(0, 0, 639, 479, true);
    k.setBackgroundColor(6);
    k.clearDevice();
    EXPECT_EQ(f.at(300, 300), 6);
    k.setUserFillPattern({0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F}, 3);
    k.bar(0, 0, 7, 7);
    EXPECT_EQ(f.at(0, 0), 3);
    EXPECT_EQ(f.at(4, 0), 6);
    EXPECT_EQ(f.at(7, 7), 3);
    // A bar is clipped at the viewport.
    k.setViewport(100, 100, 109, 109, true);
    k.setFillStyle(fill::Solid, 5);
    k.bar(-50, -50, 50, 50);
    EXPECT_EQ(countColour(f, 5, 0, 0, 639, 479), 100);
}

TEST(KernelDraw, TwoColourModeFoldsColours) {
    GraphicsKernel k = startedKernel("CGA");
    k.setColor(15);
    EXPECT_EQ(k.color(), 1);
    k.line(0, 0, 3, 0);
    EXPECT_EQ(k.framebuffer().at(2, 0), 1);
    k.setFillStyle(fill::Solid, 6);
    k.bar(0, 2, 1, 3);
    EXPECT_EQ(k.framebuffer().at(1, 3), 0) << "even colours are background on two colours";
}

// The glyph of `ch` as drawn at size s, horizontal, left-top at (x0, y0).
void expectGlyph(const Framebuffer& f, char ch, int x0, int y0, int s, int colour) {
    const Glyph8x8& g = builtinFont8x8()[static_cast<std::uint8_t>(ch)];
    for (int y = 0; y < 8 * s; ++y)
        for (int x = 0; x < 8 * s; ++x) {
            const bool on = g[static_cast<std::size_t>(y / s)] & (0x80 >> (x / s));
            ASSERT_EQ(f.at(x0 + x, y0 + y), on ? colour : 0) << ch << " at " << x << "," << y;
        }
}

TEST(KernelDraw, TextSizesAndJustification) {
    GraphicsKernel k = startedKernel();
    const Framebuffer& f = k.framebuffer();
    EXPECT_EQ(k.textHeight("M"), 8);
    EXPECT_EQ(k.textWidth("Mark"), 32);

    struct Case {
        HorizontalJustify h;
        VerticalJustify v;
        int size;
        int left, top;  // where "AB" lands for (100, 200)
    };
    const Case cases[] = {
        {HorizontalJustify::Left, VerticalJustify::Top, 1, 100, 200},
        {HorizontalJustify::Centre, VerticalJustify::Top, 1, 92, 200},
        {HorizontalJustify::Centre, VerticalJustify::Centre, 1, 92, 196},
        {HorizontalJustify::Left, VerticalJustify::Centre, 2, 100, 192},
        {HorizontalJustify::Centre, VerticalJustify::Centre, 2, 84, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        k.clearDevice();
        k.setColor(14);
        k.setTextStyle(TextDirection::Horizontal, c.size);
        EXPECT_EQ(k.textHeight("M"), 8 * c.size);
        k.setTextJustify(c.h, c.v);
        k.outTextXY(100, 200, "AB");
        expectGlyph(f, 'A', c.left, c.top, c.size, 14);
        expectGlyph(f, 'B', c.left + 8 * c.size, c.top, c.size, 14);
    }
}

TEST(KernelDraw, UpwardTextIsTurnedAQuarterTurn) {
    GraphicsKernel k = startedKernel();
    k.setColor(10);
    k.setTextStyle(TextDirection::Vertical, 1);
    k.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    k.outTextXY(50, 100, "AB");  // box 46..53 across, 92..107 down
    const Framebuffer& f = k.framebuffer();
    const auto& font = builtinFont8x8();
    for (int k2 = 0; k2 < 2; ++k2) {
        const Glyph8x8& g = font[static_cast<std::uint8_t>("AB"[k2])];
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                // Glyph row r becomes screen column 46 + r; glyph column c runs
                // upward from the bottom of the character's cell.
                const bool on = g[static_cast<std::size_t>(r)] & (0x80 >> c);
                ASSERT_EQ(f.at(46 + r, 107 - 8 * k2 - c), on ? 10 : 0) << k2 << ":" << r << "," << c;
            }
    }
    EXPECT_EQ(countColour(f, 10, 0, 0, 639, 91), 0);
    EXPECT_EQ(countColour(f, 10, 0, 108, 639, 479), 0);
}

TEST(KernelDraw, TextShowsWholeAcrossAViewportEdge) {
    GraphicsKernel k = startedKernel();
    k.setViewport(40, 20, 300, 300, true);
    k.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    k.setColor(15);
    k.outTextXY(0, 50, "40");  // a tick number centred on the left edge
    expectGlyph(k.framebuffer(), '4', 32, 66, 1, 15);
    expectGlyph(k.framebuffer(), '0', 40, 66, 1, 15);
    // Off the screen's edge it is cut, without harm.
    k.outTextXY(-100, -100, "far away");
    k.outTextXY(0, 0, std::string(255, '\xDB'));
}

TEST(KernelDraw, FontHoldsEveryPrintableCharacter) {
    const auto& font = builtinFont8x8();
    EXPECT_EQ(font[' '], Glyph8x8{});
    std::set<Glyph8x8> distinct;
    for (int c = 33; c < 127; ++c) {
        EXPECT_NE(font[static_cast<std::size_t>(c)], Glyph8x8{}) << c;
        distinct.insert(font[static_cast<std::size_t>(c)]);
    }
    EXPECT_EQ(distinct.size(), 94u) << "no two ASCII glyphs alike";
    EXPECT_EQ(font[0xDB], (Glyph8x8{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})) << "full block";
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// The list of texts says where the pixels of each text are: box, size,
// direction, colour and justification, in screen coordinates whatever the
// viewport.
TEST(KernelDrawnTexts, EachTextIsListedWithTheBoxItsPixelsFill) {
    GraphicsKernel k = startedKernel();
    k.setViewport(40, 20, 300, 300, true);
    k.setColor(14);
    k.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    k.outTextXY(0, 50, "40");
    k.setTextStyle(TextDirection::Vertical, 2);
    k.setColor(10);
    k.outTextXY(100, 100, "AB");
    k.outTextXY(5, 5, "");  // draws nothing, lists nothing

    const std::vector<DrawnText>& texts = k.framebuffer().texts();
    ASSERT_EQ(texts.size(), 2u);
    constexpr auto kCentre = HorizontalJustify::Centre;
    constexpr auto kMiddle = VerticalJustify::Centre;
    EXPECT_EQ(texts[0], (DrawnText{32, 66, 16, 8, 1, false, 14, "40", kCentre, kMiddle}));
    EXPECT_EQ(texts[1], (DrawnText{132, 104, 16, 32, 2, true, 10, "AB", kCentre, kMiddle}));
    for (const DrawnText& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_GT(countColour(k.framebuffer(), t.colour, t.left, t.top, t.left + t.width - 1, t.top + t.height - 1), 0);
        EXPECT_EQ(countColour(k.framebuffer(), t.colour, 0, 0, 639, 479),
                  countColour(k.framebuffer(), t.colour, t.left, t.top, t.left + t.width - 1, t.top + t.height - 1));
    }
    k.clearDevice();
    EXPECT_TRUE(k.framebuffer().texts().empty());
}

// Bars and lines are listed in screen coordinates, their ends in the order
// given, so a bar drawn from below its bottom (a chart's bar of nothing)
// stays told apart; a rectangle is its four lines.
TEST(KernelDrawnShapes, BarsAndLinesAreListedAsGiven) {
    GraphicsKernel k = startedKernel();
    k.setViewport(40, 20, 300, 300, true);
    k.setFillStyle(fill::Solid, 3);
    k.bar(10, 60, 20, 58);
    k.setColor(5);
    k.line(0, 7, 16, 7);
    k.rectangle(1, 2, 3, 4);
    ASSERT_EQ(k.framebuffer().bars().size(), 1u);
    EXPECT_EQ(k.framebuffer().bars()[0], (DrawnBar{50, 80, 60, 78, 3}));
    ASSERT_EQ(k.framebuffer().lines().size(), 5u);
    EXPECT_EQ(k.framebuffer().lines()[0], (DrawnLine{40, 27, 56, 27, 5}));
    EXPECT_EQ(k.framebuffer().lines()[1], (DrawnLine{41, 22, 43, 22, 5}));
    k.clearDevice();
    EXPECT_TRUE(k.framebuffer().bars().empty());
    EXPECT_TRUE(k.framebuffer().lines().empty());
}

// A screen drawn again with the same pixels has a new revision; reading it
// leaves the revision as it is.
TEST(KernelDrawnTexts, DrawingAgainMovesTheRevisionOn) {
    GraphicsKernel k = startedKernel();
    k.line(0, 0, 10, 10);
    const Framebuffer first = k.framebuffer();
    (void)k.getPixel(3, 3);
    EXPECT_EQ(k.framebuffer().revision(), first.revision());
    k.clearDevice();
    k.line(0, 0, 10, 10);
    EXPECT_EQ(k.framebuffer(), first);
    EXPECT_NE(k.framebuffer().revision(), first.revision());
}

}  // namespace
}  // namespace mrl
