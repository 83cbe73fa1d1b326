#include "platform/term/terminal_renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "base/text.h"
#include "tests/term/emulated_terminal.h"

namespace mrl {
namespace {

using test::EmulatedTerminal;
using test::ShownCell;

// PC colour number -> ANSI palette index, written out independently of the code.
constexpr std::array<int, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// What a cell in `attr` must look like in colour.
void expectColour(const ShownCell& shown, std::uint8_t ch, std::uint8_t attr) {
    EXPECT_EQ(shown.ch, cp437ToUnicode(ch));
    EXPECT_EQ(shown.fg, kPcToAnsi[attr & 0x0F]);
    EXPECT_EQ(shown.bg, kPcToAnsi[(attr >> 4) & 0x07]);
    EXPECT_FALSE(shown.bold || shown.underline || shown.reverse);
}

// Every cell of the emulator against the screen (with the pointer drawn in).
void expectScreen(const EmulatedTerminal& term, const TextScreen& screen, const MousePointer* pointer = nullptr) {
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
            Cell c = screen.at(col, row);
            if (pointer != nullptr && pointer->visible && pointer->col == col && pointer->row == row)
                c = Cell{pointer->ch, pointer->attr};
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
            expectColour(term.cell(col, row), c.ch, c.attr);
            if (::testing::Test::HasFailure()) return;  // one broken cell is enough to see
        }
    }
}

TextScreen patterned() {
    TextScreen s;
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const int i = (row - 1) * 80 + (col - 1);
            s.put(col, row, Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7 + row) % 256)});
        }
    return s;
}

struct Rig {
    EmulatedTerminal term;
    TerminalRenderer renderer{false};
    MousePointer pointer;
    std::string out;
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
    const Row rows[] = {
        {0x07, 7, 0},   {0x1E, 11, 4}, {0x4F, 15, 1}, {0x37, 7, 6},  {0x70, 0, 7},
        {0x2A, 10, 2},  {0x5D, 13, 5}, {0x6C, 9, 3},  {0x9F, 15, 4},  // bit 7 (blink) shows no bright background
        {0x08, 8, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "attr " << std::hex << int(r.attr));
        Rig rig;
        TextScreen s;
        s.write(1, 1, "X", r.attr);
        rig.show(s);
        EXPECT_EQ(rig.term.cell(1, 1).fg, r.fg);
        EXPECT_EQ(rig.term.cell(1, 1).bg, r.bg);
    }
}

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
        SCOPED_TRACE(testing::Message() << "attr " << std::hex << int(r.attr));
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
        EXPECT_EQ(c.fg, -1);  // no colours at all
        EXPECT_EQ(c.bg, -1);
    }
}

TEST(TerminalRenderer, OnlyChangedCellsAreSent) {
    Rig rig;
    TextScreen s = patterned();
    const std::size_t first = rig.show(s);
    EXPECT_EQ(rig.show(s), 0u);  // nothing changed, nothing sent

    s.put(40, 12, Cell{'Q', 0x1E});
    const std::size_t one = rig.show(s);
    EXPECT_LT(one, 30u);
    expectScreen(rig.term, s);

    // A highlight bar moving down a row: 43 cells change attribute twice.
    s.fill(2, 2, 44, 2, ' ', 0x70);
    rig.show(s);
    s.fill(2, 2, 44, 2, ' ', 0x1F);
    s.fill(2, 3, 44, 3, ' ', 0x70);
    const std::size_t move = rig.show(s);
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
    std::uint32_t seed = 12345;
    auto rnd = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int frame = 0; frame < 60; ++frame) {
        const int edits = 1 + rnd(40);
        for (int e = 0; e < edits; ++e) {
            const int col = rnd(4) == 0 ? 80 - rnd(3) : 1 + rnd(80);
            const int row = rnd(5) == 0 ? 25 : 1 + rnd(25);
            const int len = 1 + rnd(6);
            const auto attr = static_cast<std::uint8_t>(rnd(3) == 0 ? 0x07 : rnd(256));
            for (int k = 0; k < len; ++k) s.put(col + k, row, Cell{static_cast<std::uint8_t>(rnd(256)), attr});
        }
        rig.show(s);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        expectScreen(rig.term, s);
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
    rig.show(s);
    EXPECT_EQ(rig.term.cell(10, 5).ch, U'\u2666');
    EXPECT_EQ(rig.term.cell(10, 5).fg, 15);
    EXPECT_EQ(rig.term.cell(10, 5).bg, 1);
    expectScreen(rig.term, s, &rig.pointer);

    rig.pointer.col = 80;
    rig.pointer.row = 25;
    rig.show(s);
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
    EXPECT_EQ(rig.term.cursor().row, 2);
    EXPECT_EQ(rig.term.cursor().col, 11);
    EXPECT_EQ(rig.term.cursorShape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);

    s.cursor().startLine = 0;  // a full block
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

    for (const TerminalSize small : {TerminalSize{60, 20}, TerminalSize{80, 24}, TerminalSize{20, 30}}) {
        SCOPED_TRACE(testing::Message() << small.cols << "x" << small.rows);
        rig.term.resize(small.cols, small.rows);
        rig.show(s, small);
        const std::string line = rig.term.rowText(1);
        const auto shown = std::string(TerminalRenderer::kTooSmallText.substr(0, static_cast<std::size_t>(small.cols - 1)));
        EXPECT_EQ(line.substr(0, shown.size()), shown);
        for (int row = 2; row <= small.rows; ++row) EXPECT_EQ(rig.term.rowText(row), std::string(static_cast<std::size_t>(small.cols), ' '));
        EXPECT_FALSE(rig.term.cursorVisible());
        EXPECT_EQ(rig.show(s, small), 0u);  // said once per size
    }

    s.put(1, 1, Cell{'!', 0x4E});  // changed while the window was small
    rig.term.resize(80, 25);
    rig.show(s);
    expectScreen(rig.term, s);
}

TEST(TerminalRenderer, LargerWindowShowsTheScreenAtTheTopLeft) {
    Rig rig;
    rig.term.resize(100, 30);
    rig.term.feed("\x1b[5;90Hstray");
    TextScreen s = patterned();
    rig.show(s, TerminalSize{100, 30});
    expectScreen(rig.term, s);
    EXPECT_EQ(rig.term.cell(90, 5).ch, U' ');
    EXPECT_EQ(rig.term.cell(81, 1).bg, -1);
    EXPECT_EQ(rig.term.rowText(30), std::string(100, ' '));
}

TEST(TerminalRenderer, InvalidateDrawsWhole) {
    Rig rig;
    TextScreen s = patterned();
    rig.show(s);
    rig.term.feed("\x1b[0m\x1b[2J");  // something else took the screen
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
        for (int frame = 0; frame < 60; ++frame) {
            if (frame > 0) {
                for (int e = 1 + rnd(12); e > 0; --e) {
                    const int row = 1 + rnd(25), col = rnd(3) == 0 ? 81 - rnd(30) : 1 + rnd(80);
                    const auto attr = static_cast<std::uint8_t>(std::array<int, 5>{0x17, 0x70, 0x07, 0x4F, 0x01}[rnd(5)]);
                    const bool blank = rnd(3) != 0;
                    for (int k = rnd(40); k >= 0 && col + k <= 80; --k)
                        s.put(col + k, row, Cell{blank ? std::uint8_t{' '} : static_cast<std::uint8_t>('a' + rnd(26)), attr});
                }
            }
            if (frame == 30) {
                erasing.invalidate();  // a whole repaint in the middle
                writing.invalidate();
            }
            std::string a, b;
            erasing.render(s, MousePointer{}, TerminalSize{}, a);
            writing.render(s, MousePointer{}, TerminalSize{}, b);
            term.feed(a);
            reference.feed(b);
            EXPECT_LE(a.size(), b.size()) << "frame " << frame;
            erased += a;
            written += b.size();
            for (int row = 1; row <= 25 && !HasFailure(); ++row)
                for (int col = 1; col <= 80 && !HasFailure(); ++col) {
                    const ShownCell got = term.cell(col, row), want = reference.cell(col, row);
                    EXPECT_EQ(got.ch, want.ch) << "frame " << frame << " cell " << col << "," << row;
                    EXPECT_EQ(got.bg, want.bg) << "frame " << frame << " cell " << col << "," << row;
                    EXPECT_EQ(got.reverse, want.reverse) << "frame " << frame << " cell " << col << "," << row;
                    EXPECT_EQ(got.underline, want.underline) << "frame " << frame << " cell " << col << "," << row;
                    if (got.ch != U' ') {
                        EXPECT_EQ(got.fg, want.fg) << "frame " << frame << " cell " << col << "," << row;
                    }
                }
            if (HasFailure()) return;
        }
        EXPECT_LT(erased.size(), written * 3 / 4);
        EXPECT_NE(erased.find("\x1b[K"), std::string::npos);
        EXPECT_NE(erased.find("X\x1b["), std::string::npos);
    }
}

}  // namespace
}  // namespace mrl
