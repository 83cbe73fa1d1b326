/*
 * Draws windows on the headless console and compares single cells with the expected characters and
 * attributes. A Rect gives the interior; the frame lies one cell outside it on each side, so
 * Rect{10, 5, 20, 7} has its corners at columns 9 and 21, rows 4 and 8. Construction and the add
 * calls report through a status, draw() puts the window on the console's screen, and erase() has
 * to bring back what was there. Tests of erase() therefore paint a pattern and copy the screen
 * before drawing.
 */
#include "platform/toolkit/window.h"

#include "platform/toolkit/status.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace mrl::tk {
namespace {

using testing::ToolkitTest;
using WindowTest = ToolkitTest;

TEST_F(WindowTest, FrameStylesDrawTheirCorners) {
    struct Case {
        FrameStyle style;
        // The corners run down the left side and then down the right, not clockwise: 213, 212,
        // 184, 190 are expected at (9,4), (9,8), (21,4) and (21,8).
        std::uint8_t ul, ll, ur, lr, h, v;
    };
    const Case cases[] = {
        {FrameStyle::DoubleHorizontal, 213, 212, 184, 190, 205, 179},
        {FrameStyle::Single, 218, 192, 191, 217, 196, 179},
        {FrameStyle::Double, 201, 200, 187, 188, 205, 186},
    };
    for (const Case& c : cases) {
        Window w(console, Rect{10, 5, 20, 7}, palette);
        w.setFrameStyle(c.style);
        w.draw();
        const TextScreen& s = console.screen();
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(s.at(9, 4).ch, c.ul);
        EXPECT_EQ(s.at(9, 8).ch, c.ll);
        EXPECT_EQ(s.at(21, 4).ch, c.ur);
        EXPECT_EQ(s.at(21, 8).ch, c.lr);
        EXPECT_EQ(s.at(15, 4).ch, c.h);
        EXPECT_EQ(s.at(15, 8).ch, c.h);
        EXPECT_EQ(s.at(9, 6).ch, c.v);
        EXPECT_EQ(s.at(21, 6).ch, c.v);
        EXPECT_EQ(s.at(9, 4).attr, attr(Role::Frame));
        EXPECT_EQ(s.at(15, 6), (Cell{' ', attr(Role::Text)}));
        w.erase();
    }
}

TEST_F(WindowTest, HeadersAreCentredInTheirEdgesWithTheirOwnAttribute) {
    Window w(console, Rect{2, 2, 44, 4}, palette);
    ASSERT_EQ(w.addHeader("MRL Graph -- Main Menu", Edge::Top), status::Ok);
    ASSERT_EQ(w.addHeader("Press ESCAPE to exit", Edge::Bottom, AttrPair{0x17, 0x70}), status::Ok);
    w.draw();
    const TextScreen& s = console.screen();
    // 43 interior columns: a 22-character header starts 10 columns in, a 20-character one 11.
    EXPECT_EQ(span(s, 12, 1, 22), "MRL Graph -- Main Menu");
    EXPECT_EQ(s.at(12, 1).attr, attr(Role::Header));
    // The frame line runs right up to the text; no blank is put around a header.
    EXPECT_EQ(s.at(11, 1).ch, 196);
    EXPECT_EQ(span(s, 13, 5, 20), "Press ESCAPE to exit");
    EXPECT_EQ(s.at(13, 5).attr, 0x17);
    EXPECT_EQ(s.at(12, 5).attr, attr(Role::Frame));
}

TEST_F(WindowTest, ShadowShadesTheCellsLeftAndBelowAndKeepsTheirCharacters) {
    paintBackground();
    const TextScreen before = console.screen();
    Window w(console, Rect{30, 12, 50, 12}, palette);  // frame 29..51, rows 11..13
    ASSERT_EQ(w.addShadow(), status::Ok);
    w.draw();
    const TextScreen& s = console.screen();
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            // The shadow is the framed area moved two columns left and one row down, here columns
            // 27..49 and rows 12..14, less what the frame itself covers. That leaves columns 27
            // and 28 on rows 12..14, and row 14 from column 29 to 49.
            const bool frame = col >= 29 && col <= 51 && row >= 11 && row <= 13;
            const bool leftStrip = (col == 27 || col == 28) && row >= 12 && row <= 14;
            const bool bottomStrip = row == 14 && col >= 29 && col <= 49;
            if (frame) continue;
            SCOPED_TRACE(::testing::Message() << "col " << col << " row " << row);
            EXPECT_EQ(s.at(col, row).ch, before.at(col, row).ch);
            EXPECT_EQ(s.at(col, row).attr, leftStrip || bottomStrip ? attr(Role::Shadow) : before.at(col, row).attr);
        }
    w.erase();
    EXPECT_EQ(console.screen().save(), before.save());
}

TEST_F(WindowTest, ShadowOffTheLeftEdgeIsCutAndStillErasesCleanly) {
    paintBackground();
    const TextScreen before = console.screen();
    // The frame takes columns 1..21 and rows 9..11, so the shadow would span columns -1..19 and
    // rows 10..12. Its left strip falls wholly off the screen, but only the frame has to fit, so
    // both statuses stay Ok.
    Window w(console, Rect{2, 10, 20, 10}, palette);
    ASSERT_EQ(w.status(), status::Ok);
    ASSERT_EQ(w.addShadow(), status::Ok);
    w.draw();
    EXPECT_EQ(console.screen().at(1, 9).ch, 218);
    EXPECT_EQ(console.screen().at(1, 12).attr, attr(Role::Shadow));  // the bottom strip, two columns left, begins at column 1
    w.erase();
    EXPECT_EQ(console.screen().save(), before.save());
}

TEST_F(WindowTest, FramedWindowThatDoesNotFitFails) {
    // The first four would put the frame at column 0, row 0, column 81 and row 26. The fifth ends
    // before it starts, and the sixth has its interior itself at column 0.
    const Rect bad[] = {{1, 5, 10, 5}, {5, 1, 10, 3}, {71, 5, 80, 5}, {5, 20, 10, 25}, {10, 5, 9, 5}, {0, 5, 79, 5}};
    for (const Rect& r : bad) {
        Window w(console, r, palette);
        EXPECT_EQ(w.status(), status::BadGeometry) << r.col1 << "," << r.row1 << "-" << r.col2 << "," << r.row2;
        w.draw();  // does nothing
    }
    EXPECT_EQ(Window(console, Rect{1, 1, 80, 25}, palette, false).status(), status::Ok);
    EXPECT_EQ(Window(console, Rect{2, 2, 79, 24}, palette).status(), status::Ok);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(console.screen().rowText(r), std::string(80, ' '));
}

TEST_F(WindowTest, HeaderWiderThanTheWindowIsRefused) {
    Window w(console, Rect{10, 5, 14, 5}, palette);  // 7 columns with the frame
    // A header may cover the corners as well, so the limit is the 7 framed columns and not the 5
    // inside.
    EXPECT_EQ(w.addHeader("1234567", Edge::Top), status::Ok);
    EXPECT_EQ(w.addHeader("12345678", Edge::Top), status::BadGeometry);
    // Without a frame there is no edge to carry a header, so even one character is refused.
    Window plain(console, Rect{10, 5, 14, 5}, palette, false);
    EXPECT_EQ(plain.addHeader("x", Edge::Top), status::BadGeometry);
}

TEST_F(WindowTest, WritesAreInteriorRelativeAndCutAtTheRightEdge) {
    Window w(console, Rect{10, 5, 14, 6}, palette);
    w.draw();
    // Interior column 2, row 2 is screen cell (11, 6). Columns 11 to 14 take "abcd", and the frame
    // character in column 15 must survive.
    w.write(2, 2, "abcdefg", 0x12);
    const TextScreen& s = console.screen();
    EXPECT_EQ(span(s, 10, 6, 6), " abcd" "\xb3");
    EXPECT_EQ(s.at(11, 6).attr, 0x12);
}

}  // namespace
}  // namespace mrl::tk
