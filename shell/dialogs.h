#pragma once
// The small dialogs and utilities of both programs: the one-row message
// window centred on the screen, message and error boxes, the yes/no
// question, whole-number entry with a range check, the fatal error report,
// the cursor-and-mouse state save, the key-or-button wait, zero-padded numbers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/counted_string.h"
#include "platform/toolkit/palette.h"
#include "shell/shell_context.h"

namespace mrl {

// The routine class named in a fatal error report: 1..9 (0 reports nothing).
using ErrorClass = std::uint8_t;
const std::array<CountedString<11>, 9>& errorClassNames();

// The toolkit palette of the program: the colour set under the run's colour choice.
tk::Palette programPalette(const ShellContext& ctx);

// Texts are cut to 255 characters, as the counted strings of the dialogs hold.

// Opens the message window: interior one row high at the middle row,
// centred, at least minWidth wide and wide enough for the header (which gets
// a blank on each side). False when the framed window cannot be made.
bool OpenMessageWindow(ShellContext& ctx, std::string_view header, std::uint8_t minWidth);
void CloseMessageWindow(ShellContext& ctx);

// Shows the message (with ".  Press any key..." when it fits) and waits for a key.
void MessageBox(ShellContext& ctx, std::string_view header, std::string_view message, bool ringBell);
void ErrorBox(ShellContext& ctx, std::string_view message);

// Asks the question with the default answer shown; escaped tells Escape from "no".
bool YesNoPrompt(ShellContext& ctx, std::string_view header, std::string_view question, char defaultAnswer,
                 bool& escaped);

// Whole-number entry; true when a value in lo..hi was accepted.
bool NumberEntry(ShellContext& ctx, std::string_view header, std::string_view prompt, std::int32_t& value,
                 std::uint8_t fieldWidth, std::int32_t lo, std::int32_t hi);
bool ByteEntry(ShellContext& ctx, std::string_view header, std::string_view prompt, std::uint8_t& value,
               std::uint8_t fieldWidth, std::uint8_t lo, std::uint8_t hi);

// "Error in <class> routine;  status = <n>" in the error box, then the program
// ends with exit code 0 (throws ProgramExit). Class 0 returns at once.
void ErrorReport(ShellContext& ctx, ErrorClass errorClass, std::uint16_t status);

struct ScreenState {
    CursorState cursor;
    int mouseCol = 1, mouseRow = 1;
    int mouseWinCol1 = 1, mouseWinRow1 = 1, mouseWinCol2 = 80, mouseWinRow2 = 25;
    bool pointerVisible = false;
};
// Records cursor and mouse pointer (hiding both).
void SaveScreenState(ShellContext& ctx, ScreenState& state);
void RestoreScreenState(ShellContext& ctx, const ScreenState& state);

// The value in decimal, left-padded with "0" to the width.
std::string ZeroPadNumber(std::int32_t value, std::uint8_t width);

// Waits for a key, or a mouse button when a mouse is installed.
void WaitKeyOrButton(ShellContext& ctx);

}  // namespace mrl
