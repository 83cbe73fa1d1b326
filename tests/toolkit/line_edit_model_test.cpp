// The line editor's editing rules, driven without a console: word moves,
// the cursor's limits, insert and overwrite at a full field, the first key.
#include "platform/toolkit/line_edit_model.h"

#include <vector>

#include <gtest/gtest.h>

namespace mrl::tk {
namespace {

// The cursor after each command, from a start place.
struct MoveCase {
    const char* name;
    const char* text;
    int start;
    Command command;
    int expected;
};

TEST(LineEditModel, WordMovesSkipBlanksAndStopAtWordStarts) {
    const MoveCase cases[] = {
        {"left from the end of a word", "one two", 7, Command::WordLeft, 4},
        {"left from inside a word", "one two", 6, Command::WordLeft, 4},
        {"left from a word's start to the word before", "one two", 4, Command::WordLeft, 0},
        {"left over the blanks before the cursor", "one two   ", 10, Command::WordLeft, 4},
        {"left over several blanks between words", "one   two", 6, Command::WordLeft, 0},
        {"left at the start stays", "one", 0, Command::WordLeft, 0},
        {"left over leading blanks to the start", "   one", 3, Command::WordLeft, 0},
        {"right from a word's start to the next word", "one two", 0, Command::WordRight, 4},
        {"right from inside a word", "one two", 1, Command::WordRight, 4},
        {"right over several blanks", "one   two", 3, Command::WordRight, 6},
        {"right from the last word to the end", "one two", 5, Command::WordRight, 7},
        {"right at the end stays", "one", 3, Command::WordRight, 3},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        LineEditRules rules;
        rules.maxLength = 40;
        rules.cursorAtEnd = false;
        LineEditModel m(c.text, rules);
        while (m.cursor() < c.start) ASSERT_TRUE(m.press(Command::Right));
        ASSERT_EQ(m.cursor(), c.start);
        EXPECT_TRUE(m.press(c.command));
        EXPECT_EQ(m.cursor(), c.expected);
        EXPECT_EQ(m.text(), c.text);
    }
}

TEST(LineEditModel, CursorStaysWithinTheTextAndTheField) {
    LineEditRules rules;
    rules.maxLength = 3;
    LineEditModel full("abc", rules);
    EXPECT_EQ(full.cursor(), 2);  // held on the last place of a full field
    full.press(Command::End);
    EXPECT_EQ(full.cursor(), 2);
    full.press(Command::Right);
    EXPECT_EQ(full.cursor(), 2);
    full.press(Command::Home);
    full.press(Command::Left);
    EXPECT_EQ(full.cursor(), 0);

    rules.cursorPastEnd = true;
    LineEditModel pastEnd("abc", rules);
    EXPECT_EQ(pastEnd.cursor(), 3);
    // An original longer than the field is cut to it.
    LineEditModel cut("abcdef", rules);
    EXPECT_EQ(cut.text(), "abc");
}

TEST(LineEditModel, TypingAtAFullFieldInsertAndOverwrite) {
    LineEditRules rules;
    rules.maxLength = 3;
    rules.clearOnFirstChar = false;
    LineEditModel held("ab", rules);
    for (char c : std::string("cde")) held.press(Command::None, static_cast<std::uint8_t>(c));
    EXPECT_EQ(held.text(), "abe");  // the last place is typed over while the cursor is held there

    LineEditModel insertInside("abc", rules);
    insertInside.press(Command::Home);
    insertInside.press(Command::None, 'x');
    EXPECT_EQ(insertInside.text(), "abc");  // a full field takes nothing before its last place
    insertInside.press(Command::ToggleInsert);
    EXPECT_FALSE(insertInside.insertMode());
    insertInside.press(Command::None, 'x');
    EXPECT_EQ(insertInside.text(), "xbc");
    EXPECT_EQ(insertInside.cursor(), 1);
}

TEST(LineEditModel, FirstKeyEditingAndRestore) {
    LineEditRules rules;
    LineEditModel typed("old", rules);
    typed.press(Command::None, 'n');
    EXPECT_EQ(typed.text(), "n");  // a character as the first key empties the field
    typed.press(Command::None, 'e');
    EXPECT_EQ(typed.text(), "ne");
    typed.press(Command::Restore);
    EXPECT_EQ(typed.text(), "old");
    EXPECT_EQ(typed.cursor(), 3);

    LineEditModel moved("old", rules);
    EXPECT_FALSE(moved.press(Command::Up));  // no edit, but the first key all the same
    moved.press(Command::None, 'x');
    EXPECT_EQ(moved.text(), "oldx");
    EXPECT_FALSE(moved.press(Command::None, 7));  // a control character is no edit
    EXPECT_EQ(moved.text(), "oldx");

    moved.giveUp();
    EXPECT_EQ(moved.text(), "old");
}

TEST(LineEditModel, DeletingAndAccepting) {
    LineEditRules rules;
    rules.trimOnAccept = true;
    rules.upperCase = true;
    LineEditModel m("  ab cd ", rules);
    m.press(Command::Backspace);
    EXPECT_EQ(m.text(), "  ab cd");
    m.press(Command::Home);
    m.press(Command::Backspace);  // nothing before the first place
    m.press(Command::DeleteChar);
    EXPECT_EQ(m.text(), " ab cd");
    m.press(Command::End);
    m.press(Command::None, 'e');
    EXPECT_EQ(m.text(), " ab cdE");
    m.accept();
    EXPECT_EQ(m.text(), "ab cdE");
    EXPECT_LE(m.cursor(), 6);
    m.press(Command::ClearField);
    EXPECT_EQ(m.text(), "");
    EXPECT_EQ(m.cursor(), 0);
}

}  // namespace
}  // namespace mrl::tk
