#pragma once
// The line editor's editing rules without a screen: the text, the cursor's
// place in it, insert or overwrite, and what each editing command or typed
// character does to them. The line editor shows the model and feeds it the
// keys; a test drives it directly.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/toolkit/commands.h"

namespace mrl::tk {

struct LineEditRules {
    int maxLength = 255;           // at most this many characters (1..255)
    bool insertAtStart = true;     // the edit starts in insert mode
    bool upperCase = false;        // typed letters are upper-cased
    bool clearOnFirstChar = true;  // a character typed as the first key empties the field
    bool cursorAtEnd = true;       // the cursor starts after the last character (else on the first)
    bool cursorPastEnd = false;    // the cursor may stand one place past the maximum length
    bool trimOnAccept = false;     // blanks at both ends are removed when the edit is accepted
};

class LineEditModel {
public:
    // The edit of `original` (cut to the maximum length) begins.
    LineEditModel(std::string_view original, LineEditRules rules);

    // A key: an editing command (Left, Right, Home, End, WordLeft, WordRight,
    // Backspace, DeleteChar, ClearField, Restore, ToggleInsert) or, with
    // Command::None, the character `ch`. False when the key means nothing
    // here (another command, a control character); it still counts as the
    // edit's first key.
    bool press(Command command, std::uint8_t ch = 0);
    // The edit ends with Enter: the text as accepted (trimmed when the rules
    // say so).
    void accept();
    // The edit is given up (Escape): the text is the original again.
    void giveUp();

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] const std::string& original() const { return original_; }
    // 0-based: the cursor stands before text()[cursor()]. Always between 0
    // and the highest place the rules allow for the text.
    [[nodiscard]] int cursor() const { return pos_; }
    [[nodiscard]] bool insertMode() const { return insert_; }

private:
    [[nodiscard]] int highestPlace() const;
    void restart();
    void typeChar(char c);
    void moveTo(int pos);

    LineEditRules rules_;
    std::string original_;
    std::string text_;
    int pos_ = 0;
    bool insert_ = true;
    bool firstKey_ = true;
};

}  // namespace mrl::tk
