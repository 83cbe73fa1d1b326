/*
 * Runs the installer's prompts by opening a message window, editing in it and closing it again.
 * PromptLine and PromptLetter share makeEditor and write to the caller's value only after
 * acceptance. Once the window is open, both leave through CloseMessageWindow; if it cannot be
 * opened, they ring the bell and return false.
 */
#include "install/installer_prompts.h"

#include <algorithm>

#include "platform/toolkit/line_editor.h"
#include "shell/dialogs.h"

namespace mrl {
namespace {

// The texts of the prompts are counted strings of capacity 255.
std::string_view cut255(std::string_view text) { return text.substr(0, std::min<std::size_t>(text.size(), 255)); }

// Clamped before narrowing, as 300 would otherwise wrap to 44.
std::uint8_t windowWidth(std::size_t width) { return static_cast<std::uint8_t>(std::min<std::size_t>(width, 255)); }

tk::LineEditor makeEditor(ShellContext& ctx, bool upperCase, bool clearOnFirstChar, bool trimBlanks) {
    tk::LineEditor editor(ctx.console, programPalette(ctx));
    auto& s = editor.settings();
    s.insertAtStart = true;
    s.windowRelative = true;
    s.upperCase = upperCase;
    s.clearOnFirstChar = clearOnFirstChar;
    s.trimOnAccept = trimBlanks;
    s.cursorAtEnd = true;
    s.cursorPastEnd = false;
    s.bellOnUnknownKey = false;
    editor.commands().setMouse(false);
    return editor;
}

}  // namespace

CharSet charRange(char first, char last) {
    CharSet set;
    // Counts in int so that a range ending at 255 terminates. If first lies above last, the set
    // stays empty.
    for (int c = static_cast<unsigned char>(first); c <= static_cast<unsigned char>(last); ++c)
        set.set(static_cast<std::size_t>(c));
    return set;
}

void ShowNotice(ShellContext& ctx, std::string_view title, std::string_view message) {
    MessageBox(ctx, cut255(title), cut255(message), false);
}

int PromptFieldWidth(std::size_t promptLength, int maxLength, int screenWidth) {
    auto length = static_cast<int>(promptLength);
    // On 80 columns, a prompt of 33 with 40 characters fits within 77 and keeps its full width. A
    // prompt of 50 does not, and its field shrinks to 80 - 50 - 4 = 26. The result is at least 1.
    if (length + maxLength > screenWidth - 3) return std::max(1, screenWidth - length - 4);
    return maxLength;
}

bool PromptLine(ShellContext& ctx, std::string_view title, std::string_view prompt, bool upperCase, bool trimBlanks,
                std::uint8_t maxLength, std::string& value) {
    prompt = cut255(prompt);
    int fieldWidth = PromptFieldWidth(prompt.size(), maxLength, ctx.screen().width());
    if (!OpenMessageWindow(ctx, cut255(title), windowWidth(prompt.size() + static_cast<std::size_t>(fieldWidth)))) {
        ctx.console.bell();
        return false;
    }
    auto editor = makeEditor(ctx, upperCase, false, trimBlanks);
    std::string text = value;
    bool accepted = editor.edit(ctx.messageWindow.get(), 1, 1, prompt, maxLength, fieldWidth, text) != tk::Command::Quit;
    if (accepted) value = text;
    CloseMessageWindow(ctx);
    return accepted;
}

bool PromptLetter(ShellContext& ctx, std::string_view title, std::string_view prompt, const CharSet& allowed,
                  char& value) {
    prompt = cut255(prompt);
    if (!OpenMessageWindow(ctx, cut255(title), windowWidth(prompt.size() + 1))) {
        ctx.console.bell();
        return false;
    }
    // Upper case lets a typed "c" match a set of capitals, and clearing on the first character
    // lets it replace the proposed letter.
    auto editor = makeEditor(ctx, true, true, true);
    std::string field(1, value);
    // The field's first character position: emptying the field leaves the
    // character it held when that edit began.
    char firstPosition = value;
    bool accepted = false;
    for (;;) {
        if (!field.empty()) firstPosition = field.front();
        char atStart = firstPosition;
        if (editor.edit(ctx.messageWindow.get(), 1, 1, prompt, 1, 1, field) == tk::Command::Quit) break;
        // If "C" is emptied and accepted, "C" is tested again. After a refused "5", emptying the
        // field tests "5" and is refused too.
        firstPosition = field.empty() ? atStart : field.front();
        // The cast keeps characters above 127 from becoming a negative, out-of-range index.
        if (allowed.test(static_cast<unsigned char>(firstPosition))) {
            accepted = true;
            break;
        }
    }
    if (accepted) value = firstPosition;
    CloseMessageWindow(ctx);
    return accepted;
}

}  // namespace mrl
