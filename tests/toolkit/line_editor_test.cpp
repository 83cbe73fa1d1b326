/*
 * Drives the line editor through a headless console: input is queued first, edit() then runs until
 * a key ends it, and the test checks the text, the ending command and the recorded screens. A
 * table covers settings and editing keys, with a new display and editor for each case. The
 * remaining tests look at the bell, the mouse, placement inside a window, a field narrower than
 * its text, and the one-character entry field.
 */
#include "platform/toolkit/line_editor.h"

#include <functional>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace mrl::tk {
namespace {

using LineEditorTest = testing::ToolkitTest;

// A key is a character code and a scan code. Ctrl with a letter gives the letter's place in the
// alphabet, 25 for Y and 18 for R; keys without a character have 0 and are told apart by the scan
// code.
constexpr Key kCtrlY{25, 0x15}, kCtrlR{18, 0x13}, kCtrlLeft{0, scan::CtrlLeft}, kF5{0, 0x3F};

struct EditCase {
    const char* name;
    std::string initial;
    int maxLength;
    std::function<void(LineEditorSettings&)> setup;
    std::vector<InputEvent> input;
    std::string expected;
    Command ending;
};

// Turns text into key events, with CR as Enter and 0x1B as Escape. The keys in before come first
// in the result although they are the second argument, so typed("7\r", {keys::Left}) means Left,
// 7, Enter.
std::vector<InputEvent> typed(std::string_view s, std::vector<Key> before = {}) {
    std::vector<InputEvent> out;
    for (Key k : before) out.push_back(InputEvent::of(k));
    for (char c : s) out.push_back(InputEvent::of(c == '\r' ? keys::Enter : c == '\x1b' ? keys::Escape : keys::ch(c)));
    return out;
}

TEST_F(LineEditorTest, SettingsAndKeys) {
    auto none = [](LineEditorSettings&) {};
    // Three cases traced: Left first moves the cursor in "12" from 2 to 1, so 7 goes between and
    // gives "172". With a maximum of 3, "abc" fills the field, the cursor is held on the last
    // place and d replaces c, giving "abd". Ctrl+Left in "one two" goes from 7 to 4, so X lands
    // before "two".
    const EditCase cases[] = {
        {"first key empties the field", "12", 10, none, typed("7\r"), "7", Command::Select},
        {"first key appends when emptying is off", "12", 10, [](auto& s) { s.clearOnFirstChar = false; },
         typed("7\r"), "127", Command::Select},
        {"a cursor key first keeps the text", "12", 10, none, typed("7\r", {keys::Left}), "172", Command::Select},
        {"upper-casing on", "", 10, [](auto& s) { s.upperCase = true; }, typed("ab\x84\r"), "AB\x8e", Command::Select},
        {"upper-casing off", "", 10, none, typed("ab\r"), "ab", Command::Select},
        {"trim on accept", "", 40, [](auto& s) { s.trimOnAccept = true; }, typed("  \\MRL  \r"), "\\MRL",
         Command::Select},
        {"blanks kept without trim", "", 40, none, typed(" x \r"), " x ", Command::Select},
        {"Escape gives back the starting text", "hello", 10, none, typed("x\x1b"), "hello", Command::Quit},
        {"Ctrl+Y clears", "hello", 10, none, typed("\r", {kCtrlY}), "", Command::Select},
        {"Ctrl+R restores", "abc", 10, none, typed("\r", {keys::ch('x'), kCtrlR}), "abc", Command::Select},
        {"Backspace before the cursor", "abc", 10, none, typed("\r", {keys::Backspace}), "ab", Command::Select},
        {"cursor at the start, Delete", "abc", 10, [](auto& s) { s.cursorAtEnd = false; },
         typed("\r", {keys::Delete}), "bc", Command::Select},
        {"overwrite mode", "abc", 10, [](auto& s) { s.cursorAtEnd = false; }, typed("X\r", {keys::Insert}), "Xbc",
         Command::Select},
        {"overwrite from the start setting", "abc", 10,
         [](auto& s) { s.cursorAtEnd = false; s.insertAtStart = false; s.clearOnFirstChar = false; }, typed("XY\r"),
         "XYc", Command::Select},
        {"Home then insert", "abc", 10, none, typed("X\r", {keys::Home}), "Xabc", Command::Select},
        {"End after Home", "abc", 10, none, typed("X\r", {keys::Home, keys::End}), "abcX", Command::Select},
        {"Ctrl+Left moves a word", "one two", 20, none, typed("X\r", {kCtrlLeft}), "one Xtwo", Command::Select},
        {"maximum length: the cursor is held on the last place", "", 3, none, typed("abcd\r"), "abd",
         Command::Select},
        {"cursor past the end allowed: a full field refuses more", "", 3, [](auto& s) { s.cursorPastEnd = true; },
         typed("abcd\r"), "abc", Command::Select},
        {"one-character field: Backspace does nothing", "C", 1, none, typed("\r", {keys::Backspace}), "C",
         Command::Select},
        {"one-character field: Delete empties it", "C", 1, none, typed("\r", {keys::Delete}), "", Command::Select},
        {"one-character field: a typed letter replaces it", "C", 1, [](auto& s) { s.upperCase = true; },
         typed("d\r"), "D", Command::Select},
        {"control characters and unknown keys are ignored", "ab", 10, none,
         typed("\r", {Key{1, 0x1E}, keys::CtrlEnter, kF5, keys::Tab, Key{127, scan::Backspace}}), "ab", Command::Select},
        {"a longer starting text is cut to the maximum", "abcdef", 4, none, typed("\r"), "abcd", Command::Select},
    };
    for (const EditCase& c : cases) {
        HeadlessDisplay d;
        Console con(d);
        for (const InputEvent& e : c.input) e.kind == InputEvent::Kind::Key ? d.key(e.key) : d.mouse(e.mouse);
        LineEditor editor(con, palette);
        c.setup(editor.settings());
        std::string text = c.initial;
        // Without a window the position is taken on the screen. The maximum length and the visible
        // width are separate arguments, equal here so that the field does not scroll.
        const Command ending = editor.edit(nullptr, 1, 1, "> ", c.maxLength, c.maxLength, text);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_EQ(ending, c.ending) << c.name;
        EXPECT_EQ(editor.lastCommand(), c.ending) << c.name;
        // An empty script shows that editing went on to the last queued key and did not end early.
        // No bell may sound either, even in the case with unknown keys, since the bell is off
        // unless switched on.
        EXPECT_EQ(d.scriptLeft(), 0u) << c.name;
        EXPECT_EQ(d.bells(), 0) << c.name;
    }
}

TEST_F(LineEditorTest, BellOnUnknownKeyOnlyWhenSwitchedOn) {
    for (bool on : {false, true}) {
        HeadlessDisplay d;
        Console con(d);
        d.key(kF5).key(keys::Enter);
        LineEditor editor(con, palette);
        editor.settings().bellOnUnknownKey = on;
        std::string text;
        editor.edit(nullptr, 1, 1, "", 5, 5, text);
        EXPECT_EQ(d.bells(), on ? 1 : 0);
    }
}

TEST_F(LineEditorTest, MouseEventsAreIgnored) {
    display.setMouse(true);
    display.mouse(MouseEvent{1, 1, MouseButton::Right, true}).mouse(MouseEvent{2, 1, MouseButton::Left, true});
    display.key(keys::Enter);
    LineEditor editor(console, palette);
    // With the mouse on in both places the clicks do reach the editor's input. Had the right
    // button ended the edit, the result would not be Select.
    editor.commands().setMouse(true);
    std::string text = "keep";
    EXPECT_EQ(editor.edit(nullptr, 1, 1, "", 10, 10, text), Command::Select);
    EXPECT_EQ(text, "keep");
}

TEST_F(LineEditorTest, PromptAndFieldAreWindowRelativeInTheirAttributes) {
    Window w(console, Rect{10, 12, 40, 12}, palette);
    w.draw();
    display.keys("ab\r");
    LineEditor editor(console, palette);
    std::string text = "x";
    editor.edit(&w, 1, 1, "Name: ", 8, 8, text);
    const TextScreen& s = display.textWaits().back();
    // The window's interior starts at column 10, row 12, so the prompt takes columns 10 to 15 and
    // the field 16 to 23; column 24 is window text again. The starting "x" is gone because the
    // first key emptied the field, and the cursor stands at 16 + 2 = 18.
    EXPECT_EQ(span(s, 10, 12, 14), "Name: ab      ");
    EXPECT_EQ(s.at(10, 12).attr, attr(Role::SelectedPrompt));
    EXPECT_EQ(s.at(16, 12).attr, attr(Role::SelectedField));
    EXPECT_EQ(s.at(23, 12).attr, attr(Role::SelectedField));
    EXPECT_EQ(s.at(24, 12).attr, attr(Role::Text));
    EXPECT_EQ(s.cursor().col, 18);
    EXPECT_EQ(s.cursor().row, 12);
    EXPECT_FALSE(s.cursor().hidden);
}

TEST_F(LineEditorTest, NarrowedFieldScrollsAndStillTakesTheMaximum) {
    display.keys("ABCDEFGHIJKLMNO");
    display.key(keys::Home).key(keys::Enter);
    LineEditor editor(console, palette);
    std::string text;
    editor.edit(nullptr, 1, 3, "P:", 40, 10, text);
    EXPECT_EQ(text, "ABCDEFGHIJKLMNO");
    const auto& waits = display.textWaits();
    // One wait for each key: 15 letters, Home and Enter. waits[15] is therefore the screen after
    // the last letter, and waits[16] the one after Home.
    ASSERT_EQ(waits.size(), 17u);
    // The field shows 10 of at most 40 characters, in columns 3 to 12. With the cursor at 15 the
    // view starts at offset 6, the letter G, which leaves nine letters and a blank for the cursor
    // at column 3 + (15 - 6) = 12.
    EXPECT_EQ(span(waits[15], 1, 3, 13), "P:GHIJKLMNO  ");  // after 15 characters: the tail, cursor on the blank
    EXPECT_EQ(waits[15].cursor().col, 12);
    EXPECT_EQ(span(waits[16], 1, 3, 13), "P:ABCDEFGHIJ ");  // after Home
    EXPECT_EQ(waits[16].cursor().col, 3);
}

TEST_F(LineEditorTest, EntryFieldEditsOneCharacterAtAScreenPosition) {
    EntryFieldEditor editor(console, palette);
    editor.setUpperCase(true);
    display.keys("e\r");
    std::string entry;
    EXPECT_EQ(editor.edit(52, 13, 1, entry), Command::Select);
    EXPECT_EQ(entry, "E");
    EXPECT_EQ(display.lastText().at(52, 13).ch, 'E');
    EXPECT_EQ(display.lastText().cursor().col, 52);  // held on the field's only place
}

}  // namespace
}  // namespace mrl::tk
