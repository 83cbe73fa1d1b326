/*
 * Drives the message, error, prompt and entry dialogs with scripted keys on a headless display and
 * checks what they show, return and leave behind. The keys are queued before the call, because a
 * dialog does not return until it has read its answer. Screens, waits and bells recorded by the
 * display are examined afterwards, while the console's own screen must be back to what it was
 * before the dialog opened. The fixture supplies a patterned background, so that a wrongly
 * restored cell is noticed.
 */
#include "shell/dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/program_exit.h"
#include "platform/bios/fake_bios.h"
#include "platform/console/headless_display.h"
#include "tests/support/screen_text.h"

namespace mrl {
namespace {

// The context is built on the console, the DOS and the BIOS, so these are declared ahead of it.
// Tests that loop over cases with counters of their own make a local display, console and context
// instead.
class DialogsTest : public ::testing::Test {
protected:
    HeadlessDisplay display;
    Console console{display};
    std::unique_ptr<Dos> dos = makeHostDos();
    FakeBios bios;
    ShellContext ctx{console, *dos, bios};

    void SetUp() override {
        ctx.settings.colorChoice = 1;
        ctx.settings.textAttr = 0x1E;
        TextScreen& s = console.screen();
        // The letter depends on column and row, so text put back in the wrong place differs from
        // the snapshot. It is never a frame character, which interiorOf relies on.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                s.put(c, r, Cell{static_cast<std::uint8_t>('a' + (c * 3 + r) % 26), 0x30});
        before = s;
    }
    // Takes 1-based columns as the screen does and turns them into a position in the row text.
    static std::string span(const TextScreen& s, int col, int row, int length) {
        return s.rowText(row).substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(length));
    }
    void expectScreenUntouched() { EXPECT_EQ(console.screen().save(), before.save()); }
    // The interior columns of the message window as shown at a wait: the
    // frame's vertical lines on row 12 around them.
    static std::pair<int, int> interiorOf(const TextScreen& s) {
        int left = 0, right = 0;
        // The first vertical line found becomes the left edge and the last one the right edge.
        for (int c = 1; c <= 80; ++c)
            if (s.at(c, 12).ch == 179) (left == 0 ? left : right) = c;
        return {left + 1, right - 1};
    }
    TextScreen before;
};

TEST_F(DialogsTest, MessageBoxWindowHeaderTextShadowAndCursor) {
    display.keys("q");
    MessageBox(ctx, "Note", "Hello", false);
    const TextScreen& s = display.lastText();
    // "Hello.  Press any key..." is 24 characters: interior 25 wide, columns 28 to 52, row 12.
    const std::vector<std::string> box = {
        "╒═════════ Note ══════════╕",
        "│Hello.  Press any key... │",
        "╘═════════════════════════╛",
    };
    EXPECT_EQ(testing::screenArea(s, 27, 11, 27, 3), box);
    // Frame, header and text keep the background of the text attribute 0x1E and differ only in the
    // foreground: 0x17, 0x1F and 0x1E.
    EXPECT_EQ(s.at(27, 12).attr, 0x17);
    EXPECT_EQ(span(s, 37, 11, 6), " Note ");
    EXPECT_EQ(s.at(37, 11).attr, 0x1F);
    EXPECT_EQ(span(s, 28, 12, 25), "Hello.  Press any key... ");
    EXPECT_EQ(s.at(28, 12).attr, 0x1E);
    // The text begins at column 28 and its 24 characters end at column 51; the cursor waits just
    // after it, in the spare last column of the interior.
    EXPECT_EQ(s.cursor().col, 52);
    EXPECT_EQ(s.cursor().row, 12);
    // The shadow: columns 25-26 on rows 12-14 and row 14 from column 27 to 51, in 0x07 over what was there.
    for (int r = 10; r <= 15; ++r)
        for (int c = 23; c <= 55; ++c) {
            // The window with its frame has been checked above; here the cells around it must keep
            // their characters, and only the shadow may change attributes.
            const bool window = c >= 27 && c <= 53 && r >= 11 && r <= 13;
            if (window) continue;
            const bool shadow = ((c == 25 || c == 26) && r >= 12 && r <= 14) || (r == 14 && c >= 27 && c <= 51);
            EXPECT_EQ(s.at(c, r).ch, before.at(c, r).ch) << c << "," << r;
            EXPECT_EQ(s.at(c, r).attr, shadow ? 0x07 : 0x30) << c << "," << r;
        }
    EXPECT_EQ(display.bells(), 0);
    EXPECT_EQ(display.waits(), 1);
    expectScreenUntouched();
    EXPECT_EQ(ctx.messageWindow, nullptr);
}

// The added text is 19 characters. With 58 it makes 77, an interior of 78 and a frame that exactly
// fills the 80 columns. With 59 the window would need 81, so the message is shown without it.
TEST_F(DialogsTest, ErrorBoxRingsBeforeItWaitsAndAddsThePressAnyKeyRuleUpTo58Characters) {
    struct Case {
        int length;
        std::string shown;
        int col1, col2;  // interior
    };
    const std::string m58(58, 'm'), m59(59, 'm');
    const Case cases[] = {
        {58, m58 + ".  Press any key...", 2, 79},
        {59, m59, 11, 70},
        {1, "m.  Press any key...", 30, 50},
    };
    for (const Case& c : cases) {
        HeadlessDisplay d;
        Console con(d);
        ShellContext local(con, *dos, bios);
        d.keys(" ");
        ErrorBox(local, std::string(static_cast<std::size_t>(c.length), 'm'));
        const TextScreen& s = d.lastText();
        EXPECT_EQ(interiorOf(s), std::make_pair(c.col1, c.col2)) << c.length;
        const int width = c.col2 - c.col1 + 1;
        const int at = c.col1 + (width - static_cast<int>(c.shown.size())) / 2;
        EXPECT_EQ(span(s, at, 12, static_cast<int>(c.shown.size())), c.shown) << c.length;
        EXPECT_EQ(span(s, c.col1 + (width - 7) / 2, 11, 7), " Error ") << c.length;
        // The display lists the waits, counted from 0, that had a bell before them. An entry 0
        // therefore means the bell came before the first wait.
        EXPECT_EQ(d.bellsAtWait(), std::vector<int>{0}) << c.length;
    }
}

TEST_F(DialogsTest, WindowThatDoesNotFitOnlyRingsTheBell) {
    // At 78 characters the press-any-key text is no longer added. The bell rings although the last
    // argument is false.
    MessageBox(ctx, "", std::string(78, 'w'), false);  // interior 79 + frame > 80 columns
    EXPECT_EQ(display.bells(), 1);
    EXPECT_EQ(display.waits(), 0);
    expectScreenUntouched();

    bool escaped = false;
    // The prompt adds 6 columns to the 74. The caller gets the same result as after Escape, so a
    // window that never opened is not taken for an answer.
    EXPECT_FALSE(YesNoPrompt(ctx, "", std::string(74, 'q'), 'y', escaped));
    EXPECT_TRUE(escaped);
    std::int32_t value = 5;
    EXPECT_FALSE(NumberEntry(ctx, "", std::string(70, 'p'), value, 9, 0, 10));
    EXPECT_EQ(value, 5);
    std::uint8_t byte = 6;
    EXPECT_FALSE(ByteEntry(ctx, "", std::string(70, 'p'), byte, 9, 0, 10));
    EXPECT_EQ(byte, 6);
    // One bell for each of the four refused dialogs so far, and none of them waited for a key.
    EXPECT_EQ(display.bells(), 4);
    EXPECT_EQ(display.waits(), 0);
    EXPECT_FALSE(OpenMessageWindow(ctx, std::string(79, 'h'), 0));
    expectScreenUntouched();
}

TEST_F(DialogsTest, YesNoPromptKeysAndEscapedFlag) {
    struct Case {
        char def;
        std::vector<Key> keys;
        bool answer, escaped;
    };
    // Enter takes the default, and Escape answers no whatever the default is. Keys without a
    // meaning, here F1, x, Ctrl+Enter and Down, leave the prompt waiting.
    const Case cases[] = {
        {'y', {keys::Enter}, true, false},
        {'n', {keys::Enter}, false, false},
        {'Y', {keys::Escape}, false, true},
        {'n', {keys::ch('y')}, true, false},
        {'y', {keys::ch('N')}, false, false},
        {'y', {keys::F1, keys::ch('x'), keys::CtrlEnter, keys::Down, keys::ch('Y')}, true, false},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) display.key(k);
        // Starts as the opposite of what is expected, so a prompt that does not set the flag is
        // caught in both directions.
        bool escaped = !c.escaped;
        EXPECT_EQ(YesNoPrompt(ctx, "", "Print?", c.def, escaped), c.answer) << c.def << " " << c.keys.size();
        EXPECT_EQ(escaped, c.escaped) << c.def << " " << c.keys.size();
        EXPECT_EQ(display.scriptLeft(), 0u);
        expectScreenUntouched();
    }
    display.key(keys::Enter);
    bool escaped = true;
    YesNoPrompt(ctx, "", "Print?", 'y', escaped);
    // The loop above checked the answers; this last run is for the layout. The cursor stands in
    // the last interior column, 35 + 12 - 1 = 46.
    const TextScreen& s = display.lastText();
    // "Print?" + 6: interior 12 wide from column 35; no header, so the plain frame.
    EXPECT_EQ(span(s, 35, 12, 12), "Print? [Y]  ");
    const std::vector<std::string> frame = {
        "┌────────────┐",
        "│Print? [Y]  │",
        "└────────────┘",
    };
    EXPECT_EQ(testing::screenArea(s, 34, 11, 14, 3), frame);
    EXPECT_EQ(s.cursor().col, 46);
}

TEST_F(DialogsTest, ByteEntryRangeLoop) {
    // Three tries: 13 is above the limit of 12, x is not a number, and 7 is accepted. That makes
    // seven keys and so seven recorded waits, numbered 0 to 6 in the checks below.
    display.keys("13\rx\r7\r");
    std::uint8_t period = 0;
    EXPECT_TRUE(ByteEntry(ctx, "Grading Period Graph", "Enter the Grading Period Number for your graph:  ", period, 2,
                          1, 12));
    EXPECT_EQ(period, 7);
    const auto& w = display.textWaits();
    ASSERT_EQ(w.size(), 7u);
    // Prompt of 49 characters and a field of 2: interior 51 wide from column 15; the field at 64.
    EXPECT_EQ(span(w[0], 15, 12, 51), "Enter the Grading Period Number for your graph:  0 ");
    // The 22 characters of the header are centred over the 51 columns: (51 - 22) / 2 = 14, so it
    // begins at column 15 + 14 = 29.
    EXPECT_EQ(span(w[0], 29, 11, 22), " Grading Period Graph ");
    EXPECT_EQ(w[0].at(15, 12).attr, 0x4F);  // the prompt while editing
    EXPECT_EQ(w[0].at(64, 12).attr, 0x4E);  // the field while editing
    EXPECT_EQ(span(w[3], 64, 12, 2), "13");  // refused: the bell, 13 shown again
    EXPECT_EQ(span(w[5], 64, 12, 2), "0 ");  // not a number: the bell, 0
    // The Enter keys read at waits 2 and 4 were refused, so the bells are heard before waits 3 and
    // 5.
    EXPECT_EQ(display.bellsAtWait(), (std::vector<int>{3, 5}));
    expectScreenUntouched();
}

TEST_F(DialogsTest, ByteEntryEscapeKeepsTheLowByteOfWhatTheLoopLeft) {
    // 300 is out of range and refused, but the loop keeps it as its current value. Escape then
    // stores its low byte, 300 - 256 = 44, although the function returns false.
    display.keys("300\r\x1b");
    std::uint8_t value = 3;
    EXPECT_FALSE(ByteEntry(ctx, "", "Value: ", value, 3, 1, 12));
    EXPECT_EQ(value, 300 & 0xFF);
    display.keys("\x1b");
    value = 9;
    EXPECT_FALSE(ByteEntry(ctx, "", "Value: ", value, 3, 1, 12));
    // With no Enter before the Escape there is no refused value, and the old one stays.
    EXPECT_EQ(value, 9);
}

TEST_F(DialogsTest, NumberEntryReadsSignsAndHexAndCapsTheFieldAt19) {
    struct Case {
        std::string typed;
        std::int32_t value;
    };
    for (const Case& c : {Case{"$1F\r", 31}, Case{" -12 \r", -12}, Case{"+7\r", 7}, Case{"$ff\r", 255}}) {
        display.keys(c.typed);
        // What is typed takes the place of the 1 shown at first: $1F gives 31 and not a number
        // with a further digit.
        std::int32_t value = 1;
        EXPECT_TRUE(NumberEntry(ctx, "", "N: ", value, 25, -100, 1000)) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        // A field of 25 was asked for, but 19 is the most it gets: 3 columns of prompt and 19 of
        // field make the interior 30 to 51.
        EXPECT_EQ(interiorOf(display.lastText()), std::make_pair(30, 51)) << c.typed;  // 3 + 19 columns
    }
}

TEST_F(DialogsTest, ErrorReportShowsTheRoutineAndEndsWithCodeZero) {
    struct Case {
        ErrorClass errorClass;
        std::uint16_t status;
        std::string text;
    };
    // The class number picks the routine named in the text. The status is unsigned, so 65535 is
    // shown as such and not as -1.
    const Case cases[] = {
        {7, 0, "Error in Window Save routine;  status = 0.  Press any key..."},
        {9, 2, "Error in Help Window routine;  status = 2.  Press any key..."},
        {1, 65535, "Error in Entry Scree routine;  status = 65535.  Press any key..."},
    };
    for (const Case& c : cases) {
        HeadlessDisplay d;
        Console con(d);
        ShellContext local(con, *dos, bios);
        d.keys("x");
        try {
            // Does not return for these classes: it leaves by throwing ProgramExit once the key
            // has been read, so the screen is checked after the catch.
            ErrorReport(local, c.errorClass, c.status);
            ADD_FAILURE() << "ErrorReport returned";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 0);
        }
        const auto [col1, col2] = interiorOf(d.lastText());
        EXPECT_EQ(col2 - col1 + 1, static_cast<int>(c.text.size()) + 1);
        EXPECT_EQ(span(d.lastText(), col1, 12, static_cast<int>(c.text.size())), c.text);
        EXPECT_EQ(d.bells(), 1);
    }
    // Class 0 means no error: the call returns, shows nothing and does not end the program,
    // whatever the status.
    ErrorReport(ctx, 0, 5);
    EXPECT_EQ(display.waits(), 0);
    EXPECT_EQ(display.bells(), 0);
    expectScreenUntouched();
}

// The width is a minimum, so 123 is not cut to two digits. The zeros go in front of the finished
// text, sign included, which is why -5 in width 4 gives 00-5.
TEST_F(DialogsTest, ZeroPadNumber) {
    struct Case {
        std::int32_t value;
        std::uint8_t width;
        const char* text;
    };
    for (Case c : {Case{5, 2, "05"}, Case{7, 2, "07"}, Case{12, 2, "12"}, Case{123, 2, "123"}, Case{0, 0, "0"},
                   Case{-5, 4, "00-5"}, Case{42, 5, "00042"}})
        EXPECT_EQ(ZeroPadNumber(c.value, c.width), c.text) << c.value << "/" << int{c.width};
}

TEST_F(DialogsTest, SaveAndRestoreScreenStateWithAMouse) {
    display.setMouse(true);
    MousePointer& p = console.pointer();
    p.visible = true;
    p.col = 10;
    p.row = 5;
    p.winCol2 = 40;
    console.screen().cursor() = CursorState{3, 4, 0, 7, false};
    ScreenState state;
    // Saving also hides the mouse pointer and the cursor, so the caller can draw without them; the
    // saved state keeps their former visibility.
    SaveScreenState(ctx, state);
    EXPECT_FALSE(p.visible);
    EXPECT_TRUE(console.screen().cursor().hidden);
    // Changes pointer and cursor as a dialog might, so that the checks below prove a real restore
    // and not values left alone.
    p.col = 70;
    p.winCol2 = 80;
    console.screen().cursor() = CursorState{1, 1, 6, 7, true};
    RestoreScreenState(ctx, state);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.col, 10);
    EXPECT_EQ(p.row, 5);
    EXPECT_EQ(p.winCol2, 40);
    const CursorState& c = console.screen().cursor();
    EXPECT_EQ(c.col, 3);
    EXPECT_EQ(c.row, 4);
    EXPECT_EQ(c.startLine, 0);
    EXPECT_FALSE(c.hidden);
}

TEST_F(DialogsTest, WaitKeyOrButtonTakesAPressOfEither) {
    display.setMouse(true);
    // The first event, with false as its last field, must be passed over; the second one ends the
    // wait. Had the first ended it, one event would be left in the script.
    display.mouse(MouseEvent{5, 5, MouseButton::Left, false}).mouse(MouseEvent{5, 5, MouseButton::Right, true});
    WaitKeyOrButton(ctx);
    EXPECT_EQ(display.scriptLeft(), 0u);
    display.key(keys::F1);
    WaitKeyOrButton(ctx);
    EXPECT_EQ(display.scriptLeft(), 0u);
}

TEST_F(DialogsTest, MonochromeAttributesAndOneMessageWindowAtATime) {
    ctx.settings.colorChoice = 2;
    ASSERT_TRUE(OpenMessageWindow(ctx, "First", 10));
    // Opening a second window replaces the first instead of stacking on it, which is why the
    // interior measured below is 20 wide and not 10.
    ASSERT_TRUE(OpenMessageWindow(ctx, "Second", 20));
    const TextScreen& s = console.screen();
    const auto [col1, col2] = interiorOf(s);
    EXPECT_EQ(col2 - col1 + 1, 20);
    EXPECT_EQ(s.at(col1 - 1, 12).attr, 0x07);       // frame, monochrome
    // The header with its two blanks has 8 characters, so it begins (20 - 8) / 2 = 6 columns into
    // the interior.
    EXPECT_EQ(s.at(col1 + 6, 11).attr, 0x0F);       // header, monochrome
    EXPECT_EQ(s.at(col1 - 3, 13).attr, 0x07);       // shadow
    CloseMessageWindow(ctx);
    // Closing with no window open must change nothing; the first call has already brought back the
    // background that was there before either window.
    CloseMessageWindow(ctx);
    expectScreenUntouched();
}

}  // namespace
}  // namespace mrl
