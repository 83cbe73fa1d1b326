// The text screen: DOS-style teletype output (wrap after column 80,
// backspace, carriage return and line feed, scrolling with the new row in
// the text's attribute, the bell), the cursor, and saved rectangles.
#include "platform/text/text_screen.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/support/screen_text.h"

namespace mrl {
namespace {

using testing::screenRow;

struct TeletypeCase {
    const char* name;
    int col, row;  // the cursor before
    std::string text;
    int endCol, endRow;  // the cursor after
    std::vector<std::pair<int, std::string>> rows;  // rows that must read so (UTF-8, trailing blanks dropped)
};

TEST(TextScreenTeletype, WritesMovesAndWrapsAsDosDoes) {
    const TeletypeCase cases[] = {
        {"plain text moves the cursor on", 1, 1, "abc", 4, 1, {{1, "abc"}}},
        {"the 80th column is written, then the cursor wraps", 78, 2, "xyz", 1, 3, {{2, std::string(77, ' ') + "xyz"}}},
        {"the character after column 80 starts the next row", 80, 2, "pq", 2, 3,
         {{2, std::string(79, ' ') + "p"}, {3, "q"}}},
        {"a full row leaves the cursor at the next row's start", 1, 4, std::string(80, 'w'), 1, 5,
         {{4, std::string(80, 'w')}, {5, ""}}},
        {"backspace goes back a column", 5, 1, "\b\bX", 4, 1, {{1, "  X"}}},
        {"backspace stops at column 1", 2, 1, "\b\b\bY", 2, 1, {{1, "Y"}}},
        {"backspace at column 1 stays", 1, 3, "\bZ", 2, 3, {{3, "Z"}}},
        {"carriage return to column 1", 10, 1, "ab\rc", 2, 1, {{1, "c        ab"}}},
        {"line feed a row down, the column kept", 3, 1, "a\nb", 5, 2, {{1, "  a"}, {2, "   b"}}},
        {"CR LF starts the next row", 7, 6, "one\r\ntwo", 4, 7, {{6, "      one"}, {7, "two"}}},
        {"a cursor off the screen is brought onto it first", 0, 99, "k", 2, 25, {{25, "k"}}},
    };
    for (const TeletypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextScreen s;
        s.gotoXY(c.col, c.row);
        EXPECT_EQ(s.teletype(c.text, 0x1E), 0);
        EXPECT_EQ(s.cursor().col, c.endCol);
        EXPECT_EQ(s.cursor().row, c.endRow);
        for (const auto& [row, text] : c.rows) EXPECT_EQ(screenRow(s, row), text) << "row " << row;
    }
}

TEST(TextScreenTeletype, TextTakesItsAttribute) {
    TextScreen s;
    s.gotoXY(1, 1);
    s.teletype("ab", 0x4F);
    EXPECT_EQ(s.at(1, 1), (Cell{'a', 0x4F}));
    EXPECT_EQ(s.at(2, 1), (Cell{'b', 0x4F}));
    EXPECT_EQ(s.at(3, 1), (Cell{' ', 0x07}));  // beyond the text: as it was
}

TEST(TextScreenTeletype, ScrollingAtTheBottomBringsABlankRowInTheTextsAttribute) {
    struct Case {
        const char* name;
        int col;
        std::string text;
        std::string row24;  // the last row before, moved up
    } cases[] = {
        {"CR LF on the last row", 1, "last\r\n", "last25"},
        {"a wrap after column 80 of the last row", 77, "wrap", "row 25" + std::string(70, ' ') + "wrap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextScreen s;
        for (int r = 1; r <= TextScreen::kHeight; ++r) s.write(1, r, "row " + std::to_string(r), 0x17);
        s.gotoXY(c.col, TextScreen::kHeight);
        s.teletype(c.text, 0x2E);
        EXPECT_EQ(screenRow(s, 1), "row 2");  // row 1 went off the top
        EXPECT_EQ(screenRow(s, 23), "row 24");
        EXPECT_EQ(screenRow(s, 24), c.row24);
        EXPECT_EQ(s.cursor().col, 1);
        EXPECT_EQ(s.cursor().row, TextScreen::kHeight);
        // The new bottom row: blank in the attribute of the text that scrolled.
        for (int col = 1; col <= TextScreen::kWidth; ++col)
            ASSERT_EQ(s.at(col, TextScreen::kHeight), (Cell{' ', 0x2E})) << "column " << col;
    }
}

TEST(TextScreenTeletype, BellWritesNothingAndIsCounted) {
    TextScreen s;
    s.gotoXY(4, 2);
    EXPECT_EQ(s.teletype("a\ab\a\a", 0x07), 3);
    EXPECT_EQ(screenRow(s, 2), "   ab");
    EXPECT_EQ(s.cursor().col, 6);
    EXPECT_EQ(s.teletype("", 0x07), 0);
}

TEST(TextScreenCursor, PositionShapeAndVisibilityAreKept) {
    TextScreen s;
    EXPECT_EQ(s.cursor().col, 1);
    EXPECT_EQ(s.cursor().row, 1);
    s.gotoXY(40, 12);
    s.cursor().hidden = true;
    s.cursor().startLine = 0;
    const CursorState kept = s.cursor();
    s.write(1, 1, "text", 0x07);
    s.fill(1, 2, 80, 3, 0xB0, 0x07);
    // Writing at positions leaves the cursor alone.
    EXPECT_EQ(s.cursor().col, kept.col);
    EXPECT_EQ(s.cursor().row, kept.row);
    EXPECT_TRUE(s.cursor().hidden);
    EXPECT_EQ(s.cursor().startLine, 0);
}

TEST(TextScreenCells, WritesAreCutAtTheEdgesAndRectanglesComeBack) {
    TextScreen s;
    s.write(78, 1, "abcdef", 0x1F);
    EXPECT_EQ(screenRow(s, 1), std::string(77, ' ') + "abc");
    s.put(0, 1, Cell{'x', 0x07});
    s.put(81, 1, Cell{'x', 0x07});
    s.put(1, 26, Cell{'x', 0x07});
    EXPECT_EQ(s.at(0, 1), Cell{});  // off the screen: nothing there, nothing written
    s.fill(-5, -5, 200, 200, 0xDB, 0x70);
    EXPECT_EQ(screenRow(s, 25), testing::repeated("\u2588", 80));

    const TextScreen::Buffer box = s.saveRect(10, 5, 12, 6);
    ASSERT_EQ(box.size(), 6u);
    s.fill(1, 1, 80, 25, ' ', 0x07);
    s.restoreRect(10, 5, 12, 6, box);
    EXPECT_EQ(s.at(10, 5), (Cell{0xDB, 0x70}));
    EXPECT_EQ(s.at(12, 6), (Cell{0xDB, 0x70}));
    EXPECT_EQ(s.at(13, 6), (Cell{' ', 0x07}));

    const TextScreen::Buffer whole = s.save();
    s.fill(1, 1, 80, 25, 'z', 0x07);
    s.restore(whole);
    EXPECT_EQ(s.at(10, 5), (Cell{0xDB, 0x70}));
    s.restore(TextScreen::Buffer(3));  // a buffer of another size is not a screen
    EXPECT_EQ(s.at(10, 5), (Cell{0xDB, 0x70}));
}

}  // namespace
}  // namespace mrl
