#pragma once
// The installer's pop-up prompts, keyboard only: a notice that waits for a
// key, a one-line text entry and a one-letter entry from a set of letters.
// They open the centred one-row message window of the dialogs; the prompt
// is written in pair 7 of the colour set and the field in pair 10.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/counted_string.h"
#include "shell/shell_context.h"

namespace mrl {

using CharSet = std::bitset<256>;
CharSet charRange(char first, char last);

// The message box without the bell: waits for one key.
void ShowNotice(ShellContext& ctx, std::string_view title, std::string_view message);

// Edits value (at most maxLength characters; the field narrows and scrolls
// when prompt and field do not fit the screen). True when accepted; false
// when cancelled (value as before) or when the window cannot be opened (bell).
bool PromptLine(ShellContext& ctx, std::string_view title, std::string_view prompt, bool upperCase, bool trimBlanks,
                std::uint8_t maxLength, std::string& value);

template <std::size_t N>
bool PromptLine(ShellContext& ctx, std::string_view title, std::string_view prompt, bool upperCase, bool trimBlanks,
                std::uint8_t maxLength, CountedString<N>& value) {
    std::string text = value.str();
    bool accepted = PromptLine(ctx, title, prompt, upperCase, trimBlanks, maxLength, text);
    if (accepted) value = text;
    return accepted;
}

// Asks for one character until it is one of `allowed` (a refused character
// stays in the field, without a bell) or the user cancels. True when
// accepted; false when cancelled (value untouched) or the window cannot be
// opened (bell).
bool PromptLetter(ShellContext& ctx, std::string_view title, std::string_view prompt, const CharSet& allowed,
                  char& value);

// The visible width of PromptLine's field on a screen of screenWidth columns.
int PromptFieldWidth(std::size_t promptLength, int maxLength, int screenWidth);

}  // namespace mrl
