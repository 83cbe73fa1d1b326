// The installer's notice, line and letter prompts.
#include <gtest/gtest.h>

#include "install/installer_prompts.h"
#include "tests/install/installer_fixture.h"
#include "tests/support/screen_text.h"

namespace mrl::testing {
namespace {

// Drives PromptLetter, PromptLine and ShowNotice with scripted keys and checks the returned value,
// the window drawn around row 12 and the bell count. The keys are queued before the call, since a
// prompt returns only after it has taken its closing key. The display keeps a copy of the screen
// for each wait, so textWaits()[0] is the window before the first key. The width checks depend on
// the exact lengths of the two prompt texts, trailing blanks included.
const std::string kDrivePrompt = "Drive (A to Z) for MRL installation?  ";
// 33 characters with the two trailing blanks, so a full 40-column field makes an interior of 73.
const std::string kDirPrompt = "Directory for MRL installation?  ";
// Character code 25 is Ctrl-Y; 0x15 is the scan code of the Y key.
const Key kCtrlY{25, 0x15};

// When accepted is false, value must still be the starting 'C', whatever was typed before Escape.
struct LetterCase {
    const char* what;
    std::vector<Key> keys;
    bool accepted;
    char value;
};

TEST(PromptLetter, TakesOnlyAllowedLetters) {
    using namespace keys;
    // A refused character becomes the starting text of the next edit. That is why 1, Enter,
    // Delete, Enter falls back to '1' and is refused again, while Delete, Enter at the very start
    // falls back to 'C'.
    const LetterCase cases[] = {
        {"Enter keeps the shown letter", {Enter}, true, 'C'},
        {"a typed letter replaces it, upper-cased", {ch('d'), Enter}, true, 'D'},
        {"a refused character stays until a letter replaces it", {ch('1'), Enter, ch('e'), Enter}, true, 'E'},
        {"emptied with Delete gives the letter the edit began with", {Delete, Enter}, true, 'C'},
        {"emptied with Ctrl-Y likewise", {kCtrlY, Enter}, true, 'C'},
        {"Backspace cannot empty it", {Backspace, Enter}, true, 'C'},
        {"emptying after a refusal tests the refused character again",
         {ch('1'), Enter, Delete, Enter, ch('f'), Enter},
         true,
         'F'},
        {"Escape keeps the value", {ch('d'), Escape}, false, 'C'},
        {"Escape after a refusal keeps the value", {ch('1'), Enter, Escape}, false, 'C'},
    };
    for (const auto& c : cases) {
        InstallerFixture f;
        for (Key k : c.keys) f.display.key(k);
        char value = 'C';
        bool accepted = false;
        // A prompt that waits for more keys than the script holds throws. Catching it here names
        // the case and lets the remaining ones run.
        try {
            // The range holds capitals alone, so a typed 'd' passes because it is upper-cased
            // before the test.
            accepted = PromptLetter(*f.ctx, "", kDrivePrompt, charRange('A', 'Z'), value);
        } catch (const ScriptExhausted& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
            continue;
        }
        EXPECT_EQ(accepted, c.accepted) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
        EXPECT_EQ(f.display.bells(), 0) << c.what;
        // Leftover keys would mean that the prompt closed earlier than the case expects.
        EXPECT_EQ(f.display.scriptLeft(), 0u) << c.what;
        EXPECT_EQ(f.finalRow(12), "") << c.what << ": the window is gone";
    }
}

TEST(PromptLetter, ShowsTheRefusedCharacterInTheField) {
    InstallerFixture f;
    f.display.keys("1\r").keys("d\r");
    char value = 'C';
    ASSERT_TRUE(PromptLetter(*f.ctx, "", kDrivePrompt, charRange('A', 'Z'), value));
    const auto& waits = f.display.textWaits();
    // One wait for each of the four keys: '1', Enter, 'd', Enter.
    ASSERT_EQ(waits.size(), 4u);
    // Interior 39 wide at columns 21..59 of row 12: prompt, then the field.
    EXPECT_EQ(waits[0].rowText(12).substr(20, 39), kDrivePrompt + "C");
    // Wait 2 comes after the Enter that was refused, so it shows the field as the second edit
    // begins; wait 1 would show the typed '1' before any test of it.
    EXPECT_EQ(waits[2].rowText(12).substr(20, 39), kDrivePrompt + "1");
    EXPECT_EQ(waits[0].at(21, 12).attr, 0x4F) << "prompt in pair 7";
    // The prompt takes 38 columns from 21, which leaves column 59 as the single column of the
    // field.
    EXPECT_EQ(waits[0].at(59, 12).attr, 0x4E) << "field in pair 10";
}

TEST(PromptLine, EditsTheDirectoryAnswer) {
    // Typing is added after the starting text, and upper-casing touches the typed letters alone:
    // "old" and "er" give "oldER".
    struct Case {
        const char* what;
        std::string start, typed;
        bool upper, trim;
        bool accepted;
        std::string value;
    } cases[] = {
        {"letters upper-cased, blanks trimmed", "", "  \\mrl  \r", true, true, true, "\\MRL"},
        {"without the switches", "", "  \\mrl  \r", false, false, true, "  \\mrl  "},
        {"typing goes on after the starting text", "old", "er\r", true, true, true, "oldER"},
        {"Escape gives the value back", "old", "new\x1b", true, true, false, "old"},
        {"Enter alone accepts the value as it is", "old ", "\r", true, false, true, "old "},
    };
    for (const auto& c : cases) {
        InstallerFixture f;
        f.display.keys(c.typed);
        std::string value = c.start;
        EXPECT_EQ(PromptLine(*f.ctx, "", kDirPrompt, c.upper, c.trim, 40, value), c.accepted) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

// With a frame of 2, a prompt of 37 needs 37+40+2 = 79 columns and keeps the full field. A prompt
// of 38 would need 80, so its field shrinks to 80-4-38 = 38, two less instead of one. A prompt of
// 50 gets 80-4-50 = 26.
TEST(PromptLine, FieldWidthFollowsTheScreenWidth) {
    EXPECT_EQ(PromptFieldWidth(33, 40, 80), 40);
    EXPECT_EQ(PromptFieldWidth(37, 40, 80), 40);
    EXPECT_EQ(PromptFieldWidth(38, 40, 80), 38);
    EXPECT_EQ(PromptFieldWidth(50, 40, 80), 26);
    EXPECT_EQ(PromptFieldWidth(90, 40, 80), 1) << "never below one column";
}

TEST(PromptLine, WindowOfTheDirectoryQuestion) {
    InstallerFixture f;
    f.display.keys("\r");
    std::string value;
    ASSERT_TRUE(PromptLine(*f.ctx, "", kDirPrompt, true, true, 40, value));
    const TextScreen& s = f.display.textWaits().at(0);
    // Interior 73 wide: columns 4..76, frame at 3 and 77.
    const std::vector<std::string> window = {
        "┌" + testing::repeated("─", 73) + "┐",
        "│" + kDirPrompt + std::string(40, ' ') + "│",  // the field's blanks
        "└" + testing::repeated("─", 73) + "┘",
    };
    // The outer width is 73+2 = 75, and centring it on 80 columns puts the left frame at column 3.
    EXPECT_EQ(testing::screenArea(s, 3, 11, 75, 3), window);
    EXPECT_EQ(s.at(4, 12).attr, 0x4F);
    // The field starts at 4+33 = 37 and its 40 columns end at 76, so these two checks cover both
    // of its ends.
    EXPECT_EQ(s.at(37, 12).attr, 0x4E);
    EXPECT_EQ(s.at(76, 12).attr, 0x4E);
}

TEST(PromptLine, NarrowedFieldStillTakesTheMaximumLength) {
    InstallerFixture f;
    std::string prompt(50, 'P');
    // Five characters more than the limit of 40. The extra ones are dropped, while the 26-column
    // field limits what is visible and not what can be typed.
    std::string typed(45, 'x');
    f.display.keys(typed + "\r");
    std::string value;
    ASSERT_TRUE(PromptLine(*f.ctx, "", prompt, true, false, 40, value));
    EXPECT_EQ(value, std::string(40, 'X'));
    const TextScreen& s = f.display.textWaits().at(0);
    // Interior 50 + 26 = 76 wide: columns 3..78.
    const std::vector<std::string> window = {
        "┌" + testing::repeated("─", 76) + "┐",
        "│" + prompt + std::string(26, ' ') + "│",
        "└" + testing::repeated("─", 76) + "┘",
    };
    EXPECT_EQ(testing::screenArea(s, 2, 11, 78, 3), window);
}

TEST(Prompts, MouseButtonsHaveNoEffect) {
    InstallerFixture f;
    f.display.setMouse(true);
    // The buttons come before the keys in the script; if one of them closed the prompt, the "x"
    // would never reach the field.
    f.display.mouse(MouseEvent{40, 12, MouseButton::Right, true});
    f.display.mouse(MouseEvent{40, 12, MouseButton::Left, true});
    f.display.keys("x\r");
    std::string value;
    EXPECT_TRUE(PromptLine(*f.ctx, "", kDirPrompt, true, true, 40, value));
    EXPECT_EQ(value, "X");

    f.display.mouse(MouseEvent{40, 12, MouseButton::Right, true});
    f.display.keys("q\r");
    char letter = 'C';
    EXPECT_TRUE(PromptLetter(*f.ctx, "", kDrivePrompt, charRange('A', 'Z'), letter));
    EXPECT_EQ(letter, 'Q');
}

TEST(Prompts, AWindowThatCannotOpenRingsTheBell) {
    InstallerFixture f;
    // Even a one-column field would need 90+1+2 = 93 columns, so no window fits on the screen.
    std::string prompt(90, 'P');
    std::string value = "kept";
    char letter = 'C';
    // False is returned here as it is for Escape, so a caller cannot tell the two apart by the
    // result; the bell is the difference. No keys are queued, because the prompt must return
    // without waiting.
    EXPECT_FALSE(PromptLine(*f.ctx, "", prompt, true, true, 40, value));
    EXPECT_FALSE(PromptLetter(*f.ctx, "", prompt, charRange('A', 'Z'), letter));
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(letter, 'C');
    EXPECT_EQ(f.display.bells(), 2);
    EXPECT_EQ(f.display.waits(), 0);
}

// The hint adds 19 characters. A message of 58 makes 77, or 79 with the frame, and still fits; 59
// would fill all 80 columns, so the message is shown without the hint.
TEST(ShowNotice, AddsTheKeyHintWhenItFitsAndNoBell) {
    struct Case {
        std::size_t length;
        bool hint;
    } cases[] = {{49, true}, {58, true}, {59, false}};
    for (const auto& c : cases) {
        InstallerFixture f;
        f.display.keys("x");
        std::string message(c.length, 'm');
        ShowNotice(*f.ctx, "", message);
        const std::string row = f.display.textWaits().at(0).rowText(12);
        EXPECT_EQ(row.find(message + ".  Press any key...") != std::string::npos, c.hint) << c.length;
        EXPECT_NE(row.find(message), std::string::npos) << c.length;
        EXPECT_EQ(f.display.bells(), 0);
        EXPECT_EQ(f.display.scriptLeft(), 0u);
    }
}

}  // namespace
}  // namespace mrl::testing
