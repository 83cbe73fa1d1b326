#pragma once
// The single-line editor: a prompt and an editable field at a position,
// edited with the keyboard until Enter (Select) or Escape (Quit).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/toolkit/commands.h"
#include "platform/toolkit/window.h"

namespace mrl::tk {

// Each setting can be switched on its own; the defaults are the editor's
// standard settings.
struct LineEditorSettings {
    bool insertAtStart = true;      // the edit starts in insert mode (Insert toggles)
    bool windowRelative = true;     // positions relative to the window's interior when one is given
    bool upperCase = false;         // typed letters are upper-cased
    bool clearOnFirstChar = true;   // a character typed as the first key of an edit empties the field
    bool trimOnAccept = false;      // blanks at both ends are removed when the edit is accepted
    bool cursorAtEnd = true;        // the cursor starts after the last character (else on the first)
    bool cursorPastEnd = false;     // the cursor may stand one place past the maximum length
    bool bellOnUnknownKey = false;  // a key without meaning rings the bell (else it is ignored)
};

class LineEditor {
public:
    LineEditor(Console& console, const Palette& palette);

    LineEditorSettings& settings() { return settings_; }
    CommandProcessor& commands() { return commands_; }

    // Edits text in place: the prompt at (col, row) and the field right after
    // it, at most maxLength characters shown through fieldWidth columns (the
    // field scrolls when it is narrower). With a window and windowRelative,
    // (col, row) are interior-relative; otherwise screen positions. Returns
    // the ending command: Select (Enter) or Quit (Escape, which gives the
    // text back as it was when the edit began). Mouse events are ignored.
    Command edit(const Window* window, int col, int row, std::string_view prompt, int maxLength, int fieldWidth,
                 std::string& text);
    [[nodiscard]] Command lastCommand() const { return last_; }

private:
    Console& console_;
    Palette palette_;
    LineEditorSettings settings_;
    CommandProcessor commands_;
    Command last_ = Command::None;
};

// The entry-field editor of data-entry screens: one field at a screen
// position with an empty prompt; the cursor may not pass the field's end.
class EntryFieldEditor {
public:
    EntryFieldEditor(Console& console, const Palette& palette);

    void setUpperCase(bool on) { editor_.settings().upperCase = on; }
    LineEditorSettings& settings() { return editor_.settings(); }
    CommandProcessor& commands() { return editor_.commands(); }

    // Edits a field of maxLength characters at screen position (col, row).
    Command edit(int col, int row, int maxLength, std::string& text);
    [[nodiscard]] Command lastCommand() const { return editor_.lastCommand(); }

private:
    LineEditor editor_;
};

}  // namespace mrl::tk
