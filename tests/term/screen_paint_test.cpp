// The graph program's own screens drawn on a terminal that erases in the
// background colour: what the emulator shows is the screen, at a cost the
// benchmark bench_screens follows.
#include <gtest/gtest.h>

#include "base/text.h"
#include "platform/term/terminal_attributes.h"
#include "platform/term/terminal_renderer.h"
#include "tests/support/program_screens.h"
#include "tests/term/emulated_terminal.h"

namespace mrl {
namespace {

// Compares the 80 by 25 cells row by row and stops at the first mismatch, returned as column, row
// and that row's text; an empty string means no difference. With colourOnly, a space is compared
// by background alone, since its foreground cannot be seen.
std::string firstDifference(const testing::EmulatedTerminal& term, const TextScreen& screen, bool colourOnly) {
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const testing::ShownCell shown = term.cell(col, row);
            const Cell c = screen.at(col, row);
            const TerminalStyle style = styleOf(c.attr, false);
            const bool same = shown.ch == cp437ToUnicode(c.ch) && shown.bg == style.bg &&
                              (colourOnly && c.ch == ' ' ? true : shown.fg == style.fg);
            if (!same) return std::to_string(col) + "," + std::to_string(row) + ": " + term.rowText(row);
        }
    return "";
}

TEST(ScreenPaint, TheProgramsScreensCostFewBytes) {
    const testing::ProgramScreens screens = testing::captureProgramScreens(MRL_BIN_DIR, MRL_DEMO_DIR);
    struct Case {
        const char* name;
        const TextScreen& screen;
        std::size_t most;  // bytes
    };
    const Case cases[] = {
        {"menu", screens.menu, 1600},
        {"help index", screens.helpIndex, 2800},
        {"pick list", screens.pickList, 1600},
    };
    for (const Case& c : cases) {
        testing::EmulatedTerminal term;
        // Each case gets a new renderer and a new emulator, so the size measured is that of a
        // first, whole paint.
        TerminalRenderer renderer(false, true);
        std::string out;
        renderer.render(c.screen, MousePointer{}, TerminalSize{}, out);
        term.feed(out);
        EXPECT_LE(out.size(), c.most) << c.name;
        EXPECT_EQ(firstDifference(term, c.screen, true), "") << c.name;
    }

    // The menu's highlight moving one entry: two rows change.
    testing::EmulatedTerminal term;
    TerminalRenderer renderer(false, true);
    std::string out;
    renderer.render(screens.menu, MousePointer{}, TerminalSize{}, out);
    term.feed(out);
    // Without this the first paint's bytes would count towards the 138 and be fed to the emulator
    // a second time.
    out.clear();
    // The same renderer must draw both screens: having drawn the first, it can send only what
    // changed. The emulator is kept too, so rows left out must still be right from before.
    renderer.render(screens.menuMoved, MousePointer{}, TerminalSize{}, out);
    term.feed(out);
    EXPECT_LE(out.size(), 138u);
    EXPECT_EQ(firstDifference(term, screens.menuMoved, true), "");
}

}  // namespace
}  // namespace mrl
