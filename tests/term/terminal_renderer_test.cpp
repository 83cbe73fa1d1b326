/*
 * Runs the renderer's output through an emulated terminal and compares the cells it then shows
 * with the screen that was drawn. A frame goes from a TextScreen through render, which writes only
 * the bytes needed since the previous frame, and from there into the emulator. Renderer and
 * emulator both carry state from frame to frame, so the bytes of each frame must be fed, in order,
 * before the next comparison means anything. Screen cells count from 1, the emulator's cursor from
 * 0. Windows of other sizes, monochrome, output without UTF-8 and erased blanks are checked in the
 * same way.
 */
#include "platform/term/terminal_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "tests/term/emulated_terminal.h"

namespace mrl {
namespace {

using testing::EmulatedTerminal;
using testing::ShownCell;

// PC colour number -> ANSI palette index, written out independently of the code.
constexpr std::array<int, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// What a cell in `attr` must look like in colour.
void expectColour(const ShownCell& shown, std::uint8_t ch, std::uint8_t attr) {
    EXPECT_EQ(shown.ch, cp437ToUnicode(ch));
    // The low four bits are the foreground, so bright colours come from the upper half of the
    // palette and not from bold.
    EXPECT_EQ(shown.fg, kPcToAnsi[attr & 0x0F]);
    // Only three bits count, as bit 7 is blink: 0x9F gives 9, masked to 1, which is ANSI 4.
    EXPECT_EQ(shown.bg, kPcToAnsi[(attr >> 4) & 0x07]);
    EXPECT_FALSE(shown.bold || shown.underline || shown.reverse);
}

// Every cell of the emulator against the screen (with the pointer drawn in).
void expectScreen(const EmulatedTerminal& term, const TextScreen& screen, const MousePointer* pointer = nullptr) {
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            Cell c = screen.at(col, row);
            // Only visible is looked at, not used, so a test passes the pointer only when it
            // expects to see it drawn.
            if (pointer != nullptr && pointer->visible && pointer->col == col && pointer->row == row)
                c = Cell{pointer->ch, pointer->attr};
            SCOPED_TRACE(::testing::Message() << "cell " << col << "," << row);
            expectColour(term.cell(col, row), c.ch, c.attr);
            // HasFailure covers the whole test, so after an earlier failure this loop also ends at
            // its first cell.
            if (::testing::Test::HasFailure()) return;  // one broken cell is enough to see
        }
    }
}

TextScreen patterned() {
    TextScreen s;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            // Cells side by side differ in both character and attribute, so a row offers no runs
            // to shorten. Column 1 of row 2 has i = 80 and holds character 80 with attribute 562 %
            // 256 = 50, or 0x32.
            const int i = (row - 1) * 80 + (col - 1);
            s.put(col, row, Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7 + row) % 256)});
        }
    return s;
}

// One renderer and one emulator that live through a whole test, so that a frame is judged on top
// of those before it.
struct Rig {
    EmulatedTerminal term;
    TerminalRenderer renderer{false};
    MousePointer pointer;
    std::string out;
    // Returns the bytes of this frame alone, since the buffer is emptied first. The size is told
    // only to the renderer: a test that changes it must resize the emulator too. The default size
    // shows the screen without any offset.
    std::size_t show(const TextScreen& s, TerminalSize size = {}) {
        out.clear();
        renderer.render(s, pointer, size, out);
        term.feed(out);
        return out.size();
    }
};

TEST(TerminalRenderer, FullFrameShowsEveryCharacterAndColour) {
    Rig rig;
    const TextScreen s = patterned();  // all 256 characters, all 256 attributes
    rig.show(s);
    expectScreen(rig.term, s);
}

TEST(TerminalRenderer, ColourAttributesMapPcOrderToAnsi) {
    struct Row {
        std::uint8_t attr;
        int fg, bg;
    };
    // Taking 0x1E as an example, the low digit 14 is yellow, ANSI 11, and the high digit 1 is
    // blue, ANSI 4.
    const Row rows[] = {
        {0x07, 7, 0},   {0x1E, 11, 4}, {0x4F, 15, 1}, {0x37, 7, 6},  {0x70, 0, 7},
        {0x2A, 10, 2},  {0x5D, 13, 5}, {0x6C, 9, 3},  {0x9F, 15, 4},  // bit 7 (blink) shows no bright background
        {0x08, 8, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "attr " << std::hex << int(r.attr));
        // A new Rig makes each attribute part of a first frame, so colours left over from the row
        // before cannot hide a missing change.
        Rig rig;
        TextScreen s;
        s.write(1, 1, "X", r.attr);
        rig.show(s);
        EXPECT_EQ(rig.term.cell(1, 1).fg, r.fg);
        EXPECT_EQ(rig.term.cell(1, 1).bg, r.bg);
    }
}

// The attribute is read the way a monochrome PC adapter reads it. Bit 3 gives bold, a foreground
// of 1 gives underline and 0x70 gives reverse, so 0x09 is both bold and underlined. Blink, bit 7
// in 0x87, is not shown.
TEST(TerminalRenderer, MonochromeUsesBoldUnderlineReverse) {
    struct Row {
        std::uint8_t attr;
        bool bold, underline, reverse;
        char32_t shows;
    };
    const Row rows[] = {
        {0x07, false, false, false, U'M'}, {0x0F, true, false, false, U'M'}, {0x01, false, true, false, U'M'},
        {0x09, true, true, false, U'M'},   {0x70, false, false, true, U'M'}, {0x78, true, false, true, U'M'},
        {0x87, false, false, false, U'M'}, {0x00, false, false, false, U' '},  // black on black hides
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "attr " << std::hex << int(r.attr));
        EmulatedTerminal term;
        TerminalRenderer renderer(true);
        TextScreen s;
        s.write(1, 1, "M", r.attr);
        std::string out;
        renderer.render(s, MousePointer{}, {}, out);
        term.feed(out);
        const ShownCell c = term.cell(1, 1);
        EXPECT_EQ(c.ch, r.shows);
        EXPECT_EQ(c.bold, r.bold);
        EXPECT_EQ(c.underline, r.underline);
        EXPECT_EQ(c.reverse, r.reverse);
        // The emulator reports -1 for its default colour, so any colour sequence would show up
        // here.
        EXPECT_EQ(c.fg, -1);  // no colours at all
        EXPECT_EQ(c.bg, -1);
    }
}

TEST(TerminalRenderer, OnlyChangedCellsAreSent) {
    Rig rig;
    TextScreen s = patterned();
    const std::size_t first = rig.show(s);
    EXPECT_EQ(rig.show(s), 0u);  // nothing changed, nothing sent

    // The pattern holds character 151 in attribute 0x2D at this cell, so this is a real change in
    // both.
    s.put(40, 12, Cell{'Q', 0x1E});
    const std::size_t one = rig.show(s);
    // Enough for a cursor move, a colour change and one character, but not for repainting a row.
    // The move ESC [12;40H alone takes 8 bytes.
    EXPECT_LT(one, 30u);
    expectScreen(rig.term, s);

    // A highlight bar moving down a row: 43 cells change attribute twice.
    s.fill(2, 2, 44, 2, ' ', 0x70);
    // Drawn here so that the first appearance of the bar is not counted in the move measured
    // below.
    rig.show(s);
    s.fill(2, 2, 44, 2, ' ', 0x1F);
    s.fill(2, 3, 44, 3, ' ', 0x70);
    const std::size_t move = rig.show(s);
    // Columns 2 to 44 in two rows are 86 cells. The limit leaves room for them with a few moves
    // and colour changes, but not for a colour sequence per cell.
    EXPECT_LT(move, 150u);
    EXPECT_LT(move * 10, first);
    expectScreen(rig.term, s);
}

TEST(TerminalRenderer, RandomEditsKeepTheEmulatorInStep) {
    // Many frames of scattered and clustered changes, including the last
    // column and the last row, checked cell by cell after every frame.
    Rig rig;
    TextScreen s;
    rig.show(s);
    // A fixed seed and a generator of its own give the same edits on every run, so a failing frame
    // number can be reproduced.
    std::uint32_t seed = 12345;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are taken because the low bits of such a generator repeat after a short
        // cycle.
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int frame = 0; frame < 60; ++frame) {
        const int edits = 1 + rnd(40);
        for (int e = 0; e < edits; ++e) {
            // One edit in four starts in columns 78 to 80, and one in five goes to row 25. Writing
            // the last column leaves a terminal waiting to wrap, and in the last row a wrap would
            // scroll the screen.
            const int col = rnd(4) == 0 ? 80 - rnd(3) : 1 + rnd(80);
            const int row = rnd(5) == 0 ? 25 : 1 + rnd(25);
            const int len = 1 + rnd(6);
            const auto attr = static_cast<std::uint8_t>(rnd(3) == 0 ? 0x07 : rnd(256));
            for (int k = 0; k < len; ++k) s.put(col + k, row, Cell{static_cast<std::uint8_t>(rnd(256)), attr});
        }
        rig.show(s);
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        expectScreen(rig.term, s);
        // Later frames build on this one, so their failures would only repeat it.
        if (HasFailure()) return;
    }
}

TEST(TerminalRenderer, MousePointerIsDrawnAndTakenAway) {
    Rig rig;
    TextScreen s = patterned();
    rig.pointer = MousePointer{};
    rig.pointer.visible = true;
    rig.pointer.col = 10;
    rig.pointer.row = 5;
    // Not before the first mouse event: the terminal shows its own pointer.
    rig.show(s);
    expectScreen(rig.term, s);

    // Being visible is not enough: this flag is what makes the renderer draw the pointer.
    rig.pointer.used = true;
    rig.show(s);
    // The default pointer is the diamond, bright white on red: palette 15 on 1, which is attribute
    // 0x4F.
    EXPECT_EQ(rig.term.cell(10, 5).ch, U'\u2666');
    EXPECT_EQ(rig.term.cell(10, 5).fg, 15);
    EXPECT_EQ(rig.term.cell(10, 5).bg, 1);
    expectScreen(rig.term, s, &rig.pointer);

    rig.pointer.col = 80;
    rig.pointer.row = 25;
    rig.show(s);
    // The comparison takes in the cell the pointer left, which must show its own character again
    // although the screen did not change there. The new place is the last cell, where a wrap would
    // scroll.
    expectScreen(rig.term, s, &rig.pointer);

    rig.pointer.visible = false;
    rig.show(s);
    expectScreen(rig.term, s);
}

TEST(TerminalRenderer, TextCursorFollowsTheScreen) {
    Rig rig;
    TextScreen s;
    s.cursor().hidden = false;
    s.gotoXY(12, 3);
    rig.show(s);
    EXPECT_TRUE(rig.term.cursorVisible());
    // Row 3 and column 12 counted from 0.
    EXPECT_EQ(rig.term.cursor().row, 2);
    EXPECT_EQ(rig.term.cursor().col, 11);
    EXPECT_EQ(rig.term.cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);

    s.cursor().startLine = 0;  // a full block
    // Drawing this text takes the terminal's cursor to the top left, so the renderer has to place
    // it again after the cells.
    s.write(1, 1, "moved", 0x07);
    s.gotoXY(80, 25);
    rig.show(s);
    EXPECT_EQ(rig.term.cursorShape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    EXPECT_EQ(rig.term.cursor().row, 24);
    EXPECT_EQ(rig.term.cursor().col, 79);

    s.cursor().hidden = true;
    rig.show(s);
    EXPECT_FALSE(rig.term.cursorVisible());
}

TEST(TerminalRenderer, SmallWindowAsksForMoreRoomThenComesBackWhole) {
    Rig rig;
    TextScreen s = patterned();
    rig.show(s);

    // These fall short in width, in height or in both. 80x24 is not among them, because that size
    // pans the screen instead of asking for room.
    for (const TerminalSize small : {TerminalSize{60, 20}, TerminalSize{79, 24}, TerminalSize{80, 23},
                                     TerminalSize{20, 30}, TerminalSize{7, 12}}) {
        SCOPED_TRACE(::testing::Message() << small.cols << "x" << small.rows);
        // The emulator is resized before the frame, as a real window has already changed when the
        // program hears of it.
        rig.term.resize(small.cols, small.rows);
        rig.show(s, small);
        EXPECT_TRUE(rig.renderer.showingTooSmall());
        // Wrapped to the width, never cut: every word of the request is there.
        const std::vector<std::string> lines = TerminalRenderer::wrapTooSmallText(small.cols - 1);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The text is wrapped one column short of the window, so the last column stays free.
            EXPECT_LE(lines[i].size(), static_cast<std::size_t>(small.cols - 1));
            const std::string row = rig.term.rowText(static_cast<int>(i) + 1);
            EXPECT_EQ(row.substr(0, lines[i].size()), lines[i]);
            // Joining the lines with blanks gives the text back only if every break fell between
            // words. At 7 columns the lines hold 6 characters and "columns" is split, so the
            // comparison below is left out there.
            joined += (joined.empty() ? "" : " ") + lines[i];
        }
        if (small.cols > 11) {  // no word longer than the width: nothing broken
            EXPECT_EQ(joined, TerminalRenderer::kTooSmallText);
        }
        // Everything below the message must be blank, so nothing of the earlier frame is left
        // around it.
        for (int row = static_cast<int>(lines.size()) + 1; row <= small.rows; ++row)
            EXPECT_EQ(rig.term.rowText(row), std::string(static_cast<std::size_t>(small.cols), ' '));
        EXPECT_FALSE(rig.term.cursorVisible());
        EXPECT_EQ(rig.show(s, small), 0u);  // said once per size
    }

    s.put(1, 1, Cell{'!', 0x4E});  // changed while the window was small
    // The emulator still shows the message here, so the cells sent before the window shrank no
    // longer describe it. Only a whole frame brings the screen back.
    rig.term.resize(80, 25);
    rig.show(s);
    EXPECT_FALSE(rig.renderer.showingTooSmall());
    expectScreen(rig.term, s);
}

TEST(TerminalRenderer, TooSmallTextWrapsAtWordsAndBreaksOnlyLongerWords) {
    // The first line has 26 characters, and adding "least" would make 32. The second has 28 and
    // would reach 33 with "rows".
    EXPECT_EQ(TerminalRenderer::wrapTooSmallText(30),
              (std::vector<std::string>{"Please make this window at", "least 80 columns wide and 24", "rows high."}));
    EXPECT_EQ(TerminalRenderer::wrapTooSmallText(4)[0], "Plea");
    // The rest of a broken word stands alone when the next word does not fit beside it: "se make"
    // is 7 wide, more than 4.
    EXPECT_EQ(TerminalRenderer::wrapTooSmallText(4)[1], "se");
    EXPECT_EQ(TerminalRenderer::wrapTooSmallText(200).size(), 1u);
}

TEST(TerminalRenderer, LargerWindowShowsTheScreenCentred) {
    for (const bool bce : {false, true}) {
        SCOPED_TRACE(bce ? "background colour erase" : "no background colour erase");
        EmulatedTerminal term;
        TerminalRenderer renderer(false, bce);
        term.resize(120, 40);
        // Text outside the area the screen will cover, put there before the first frame. The
        // renderer has to clear it without having drawn it.
        term.feed("\x1b[5;110Hstray");
        TextScreen s = patterned();
        s.fill(1, 10, 80, 12, ' ', 0x17);  // blank rows the erasing renderer erases
        s.cursor() = CursorState{};
        s.cursor().col = 3;
        s.cursor().row = 4;
        s.cursor().hidden = false;
        std::string out;
        renderer.render(s, MousePointer{}, TerminalSize{120, 40}, out);
        term.feed(out);
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                SCOPED_TRACE(::testing::Message() << "cell " << col << "," << row);
                const Cell c = s.at(col, row);
                // The offsets are half of the spare room, rounded down: (120 - 80) / 2 = 20
                // columns and (40 - 25) / 2 = 7 rows.
                expectColour(term.cell(col + 20, row + 7), c.ch, c.attr);
                if (::testing::Test::HasFailure()) return;
            }
        EXPECT_EQ(term.cell(110, 5).ch, U' ');  // the surround is blank, in the terminal's own background
        // The first two cells touch the screen's corners from the left and the right. 101,18 lies
        // beside screen row 11, one of the blank rows, where an erase to the end of the line would
        // spill the row's blue background.
        for (const auto& [col, row] : {std::pair{20, 8}, {101, 32}, {101, 18}, {1, 1}, {120, 40}})
            EXPECT_EQ(term.cell(col, row).bg, -1) << col << "," << row;
        EXPECT_EQ(term.rowText(1), std::string(120, ' '));
        EXPECT_EQ(term.rowText(40), std::string(120, ' '));
        // Screen column 3 plus the offset 20 is terminal column 23, or 22 from 0. Row 4 plus 7 is
        // 11, or 10 from 0.
        EXPECT_EQ(term.cursor().col, 22);  // 0-based
        EXPECT_EQ(term.cursor().row, 10);
        EXPECT_EQ(renderer.placement().colOffset, 20);
        EXPECT_EQ(renderer.placement().rowOffset, 7);
    }
}

TEST(TerminalRenderer, TwentyFourRowsPanTheScreenByOneRowWithAMarker) {
    Rig rig;
    rig.term.resize(80, 24);
    const TerminalSize size{80, 24};
    TextScreen s = patterned();
    // A hidden cursor has no say in which rows are shown, so at first only the screen's content
    // decides.
    s.cursor().hidden = true;
    // At first the last row is in view; the marker covers the last column of
    // the top row in view and points up to the hidden row.
    rig.show(s, size);
    // Rows 2 to 25 are in view, and screen row r is found on terminal row r - 1.
    EXPECT_EQ(rig.renderer.placement().firstRow, 2);
    for (int row = 2; row <= 25; ++row)
        for (int col = 1; col <= 79; ++col) {
            SCOPED_TRACE(::testing::Message() << "cell " << col << "," << row);
            expectColour(rig.term.cell(col, row - 1), s.at(col, row).ch, s.at(col, row).attr);
            if (::testing::Test::HasFailure()) return;
        }
    EXPECT_EQ(rig.term.cell(80, 1).ch, U'\u2191');

    // A first screen written from the top (the installer's) starts with its first row in view.
    {
        EmulatedTerminal top;
        top.resize(80, 24);
        TerminalRenderer fresh(false);
        // Only rows 1 and 12 hold text and the last row is blank, so the view starts at the top,
        // unlike with the pattern, which fills row 25 too.
        TextScreen installer;
        installer.write(1, 1, "Marklore installation", 0x1F);
        installer.write(1, 12, "Continue installation? [Y]", 0x1E);
        installer.cursor().hidden = true;
        std::string bytes;
        fresh.render(installer, MousePointer{}, size, bytes);
        top.feed(bytes);
        EXPECT_EQ(fresh.placement().firstRow, 1);
        EXPECT_EQ(top.rowText(1).substr(0, 21), "Marklore installation");
    }

    // Writing the first row (and not the last) brings it into view.
    s.write(1, 1, "title", 0x4F);
    rig.show(s, size);
    EXPECT_EQ(rig.renderer.placement().lastRow, 24);
    EXPECT_EQ(rig.term.rowText(1).substr(0, 5), "title");
    // With rows 1 to 24 in view the hidden row is below, so the marker moves to the bottom row and
    // points down. It takes the last column only: column 79 beside it still shows its own cell.
    EXPECT_EQ(rig.term.cell(80, 24).ch, U'\u2193');
    expectColour(rig.term.cell(79, 24), s.at(79, 24).ch, s.at(79, 24).attr);

    // The text cursor on the last row brings that row back.
    s.cursor().hidden = false;
    s.cursor().col = 10;
    s.cursor().row = 25;
    rig.show(s, size);
    EXPECT_EQ(rig.renderer.placement().firstRow, 2);
    EXPECT_EQ(rig.term.cursor().col, 9);
    // Screen row 25 is terminal row 24 when the view starts at row 2, which is 23 from 0.
    EXPECT_EQ(rig.term.cursor().row, 23);
    expectColour(rig.term.cell(40, 24), s.at(40, 25).ch, s.at(40, 25).attr);
    // A change in the middle keeps the view as it is.
    s.write(30, 12, "middle", 0x1E);
    rig.show(s, size);
    EXPECT_EQ(rig.renderer.placement().firstRow, 2);
    // Screen row 12 appears on terminal row 11, and the word fills columns 30 to 35.
    EXPECT_EQ(rig.term.cell(30, 11).ch, U'm');
    EXPECT_EQ(rig.term.cell(35, 11).ch, U'e');
}

TEST(TerminalRenderer, WithoutUtf8TheLineDrawingSetAndAsciiStandIns) {
    TerminalFeatures vt100;
    vt100.utf8 = false;
    vt100.lineDrawingPairs = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    vt100.enterLineDrawing = "\x1b(0";
    vt100.leaveLineDrawing = "\x1b(B";
    TerminalFeatures plain = vt100;
    // Without pairs and without a way into the set, only ASCII is left to draw with. The sequence
    // that leaves the set stays filled in.
    plain.lineDrawingPairs.clear();
    plain.enterLineDrawing.clear();
    for (const TerminalFeatures& f : {vt100, plain}) {
        SCOPED_TRACE(f.enterLineDrawing.empty() ? "ASCII only" : "line-drawing set");
        TerminalRenderer renderer(false, false, f);
        TextScreen s = patterned();
        s.write(1, 1, "\xD5\xCD\xB8 caf\x82 \x04\xB0\x18", 0x1E);
        std::string out;
        renderer.render(s, MousePointer{}, TerminalSize{}, out);
        for (unsigned char c : out) ASSERT_LT(c, 0x80) << "a byte above 127 went out";
        EmulatedTerminal term;
        term.feed(out);
        const std::string row = term.rowText(1);
        if (f.enterLineDrawing.empty()) {
            // Both corners become a plus sign, the accent is dropped, and the diamond, shade and
            // arrow become *, # and ^.
            EXPECT_TRUE(row.starts_with("+-+ cafe *#^")) << row;
        } else {  // the emulator's glyphs of the line-drawing set
            EXPECT_TRUE(row.starts_with("\u250C\u2500\u2510 cafe \u25C6\u2592^")) << row;
        }
        // The set is left again: the next text is not drawn in it.
        EXPECT_EQ(out.rfind("\x1b(0") == std::string::npos || out.rfind("\x1b(B") > out.rfind("\x1b(0"), true);
    }
}

TEST(TerminalRenderer, InvalidateDrawsWhole) {
    Rig rig;
    TextScreen s = patterned();
    rig.show(s);
    rig.term.feed("\x1b[0m\x1b[2J");  // something else took the screen
    // The screen itself has not changed, so without this call the next frame would send nothing
    // and the emulator would stay blank.
    rig.renderer.invalidate();
    rig.show(s);
    expectScreen(rig.term, s);
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// A terminal that erases in the background colour: runs of blanks are
// erased (a clear, EL, ECH) rather than written, and every cell still shows
// its character and background (a blank's foreground does not show).
TEST(TerminalRenderer, BlankRunsAreErasedInTheirBackground) {
    for (const bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "monochrome" : "colour");
        EmulatedTerminal term;
        EmulatedTerminal reference;  // the same frames without erasing
        // Both renderers get the same frames and differ only in whether they may erase, so the
        // writing one gives the expected cells and the size to beat.
        TerminalRenderer erasing(mono, true), writing(mono, false);
        TextScreen s;
        s.fill(1, 1, 80, 25, ' ', 0x17);
        std::string erased;
        std::size_t written = 0;
        std::uint32_t seed = 777;
        auto rnd = [&](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
        };
        // Frame 0 is the evenly filled screen without edits, the best case for erasing. The later
        // frames cut it into runs.
        for (int frame = 0; frame < 60; ++frame) {
            if (frame > 0) {
                for (int e = 1 + rnd(12); e > 0; --e) {
                    const int row = 1 + rnd(25), col = rnd(3) == 0 ? 81 - rnd(30) : 1 + rnd(80);
                    // In monochrome 0x01 is underlined and 0x70 reversed, so blanks occur whose
                    // look is more than a background colour.
                    const auto attr = static_cast<std::uint8_t>(std::array<int, 5>{0x17, 0x70, 0x07, 0x4F, 0x01}[rnd(5)]);
                    const bool blank = rnd(3) != 0;
                    for (int k = rnd(40); k >= 0 && col + k <= 80; --k)
                        s.put(col + k, row, Cell{blank ? std::uint8_t{' '} : static_cast<std::uint8_t>('a' + rnd(26)), attr});
                }
            }
            // Both are invalidated together, or the sizes of this frame could not be compared.
            if (frame == 30) {
                erasing.invalidate();  // a whole repaint in the middle
                writing.invalidate();
            }
            std::string a, b;
            erasing.render(s, MousePointer{}, TerminalSize{}, a);
            writing.render(s, MousePointer{}, TerminalSize{}, b);
            term.feed(a);
            reference.feed(b);
            // Checked frame by frame, so erasing must not be chosen for a run that is cheaper to
            // write, even if the total would still come out smaller.
            EXPECT_LE(a.size(), b.size()) << "frame " << frame;
            erased += a;
            written += b.size();
            for (int row = 1; row <= 25 && !HasFailure(); ++row)
                for (int col = 1; col <= 80 && !HasFailure(); ++col) {
                    const ShownCell got = term.cell(col, row), want = reference.cell(col, row);
                    EXPECT_EQ(got.ch, want.ch) << "frame " << frame << " cell " << col << "," << row;
                    EXPECT_EQ(got.bg, want.bg) << "frame " << frame << " cell " << col << "," << row;
                    EXPECT_EQ(got.reverse, want.reverse) << "frame " << frame << " cell " << col << "," << row;
                    // Reverse and underline show on a blank as well, so they are compared for
                    // every cell, while the foreground below counts only where there is a
                    // character.
                    EXPECT_EQ(got.underline, want.underline) << "frame " << frame << " cell " << col << "," << row;
                    if (got.ch != U' ') {
                        EXPECT_EQ(got.fg, want.fg) << "frame " << frame << " cell " << col << "," << row;
                    }
                }
            if (HasFailure()) return;
        }
        // Over all frames erasing has to save more than a quarter of the bytes.
        EXPECT_LT(erased.size(), written * 3 / 4);
        EXPECT_NE(erased.find("\x1b[K"), std::string::npos);
        // ECH ends in X and leaves the cursor where it was, so another sequence follows to move
        // on. The text here has only small letters, so an X cannot be a written character.
        EXPECT_NE(erased.find("X\x1b["), std::string::npos);
    }
}

}  // namespace
}  // namespace mrl
