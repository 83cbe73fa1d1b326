/*
 * Runs one edit on the screen: each pass draws the prompt and the visible part of the text, reads
 * a key and hands it to a LineEditModel, until Select or Quit. The caller's string is written only
 * at that point, and the screen's cursor is then put back as it was. The entry-field variant is
 * the same loop with no window, no prompt and a field as wide as its maximum length.
 */
#include "platform/toolkit/line_editor.h"

#include <algorithm>

#include "platform/toolkit/line_edit_model.h"

namespace mrl::tk {
namespace {

// Cursor shapes: an underline in insert mode, a block in overwrite mode.
constexpr std::uint8_t kInsertStart = 6, kOverwriteStart = 0, kShapeEnd = 7;

}  // namespace

LineEditor::LineEditor(Console& console, const Palette& palette)
    : console_(console), palette_(palette), commands_(CommandProcessor::forLineEditor()) {}

Command LineEditor::edit(const Window* window, int col, int row, std::string_view prompt, int maxLength, int fieldWidth,
                         std::string& text) {
    TextScreen& screen = console_.screen();
    const int width = std::max(fieldWidth, 1);
    const bool relative = window != nullptr && settings_.windowRelative;
    const int promptCol = relative ? window->screenCol(col) : col;
    const int screenRow = relative ? window->screenRow(row) : row;
    const int fieldCol = promptCol + static_cast<int>(prompt.size());

    LineEditRules rules;
    rules.maxLength = maxLength;
    rules.insertAtStart = settings_.insertAtStart;
    rules.upperCase = settings_.upperCase;
    rules.clearOnFirstChar = settings_.clearOnFirstChar;
    rules.cursorAtEnd = settings_.cursorAtEnd;
    rules.cursorPastEnd = settings_.cursorPastEnd;
    rules.trimOnAccept = settings_.trimOnAccept;
    LineEditModel model(text, rules);
    int offset = 0;  // first text position shown in the field

    const CursorState savedCursor = screen.cursor();
    // Scrolls only as far as the cursor needs: with width 10 and offset 0, a cursor at 10 makes
    // the offset 1 and lands on the field's last column.
    auto show = [&] {
        const int pos = model.cursor();
        if (pos < offset) offset = pos;
        if (pos >= offset + width) offset = pos - width + 1;
        screen.write(promptCol, screenRow, prompt, palette_.attr(Role::SelectedPrompt));
        const std::string& shown = model.text();
        std::string visible =
            shown.substr(std::min(static_cast<std::size_t>(offset), shown.size()), static_cast<std::size_t>(width));
        // Padding to the full width wipes characters left from a longer text.
        visible.resize(static_cast<std::size_t>(width), ' ');
        screen.write(fieldCol, screenRow, visible, palette_.attr(Role::SelectedField));
        CursorState& c = screen.cursor();
        c.col = fieldCol + pos - offset;
        c.row = screenRow;
        c.hidden = false;
        c.startLine = model.insertMode() ? kInsertStart : kOverwriteStart;
        c.endLine = kShapeEnd;
    };

    for (;;) {
        show();
        CommandEvent e = commands_.read(console_);
        if (e.event.kind == InputEvent::Kind::Mouse) continue;
        if (e.command == Command::Select || e.command == Command::Quit) {
            if (e.command == Command::Select) {
                model.accept();
            } else {
                model.giveUp();
                // The original is shown from its start again, unless show must scroll to reach the
                // cursor.
                offset = 0;
            }
            text = model.text();
            last_ = e.command;
            // Must come before the cursor is put back, since show moves and reshapes it.
            show();
            screen.cursor() = savedCursor;
            return last_;
        }
        if (e.command == Command::Restore) offset = 0;
        // press stands first in the condition so that the key takes effect even when the bell is
        // off.
        if (!model.press(e.command, e.event.key.ch) && settings_.bellOnUnknownKey) console_.bell();
    }
}

EntryFieldEditor::EntryFieldEditor(Console& console, const Palette& palette) : editor_(console, palette) {
    editor_.settings().windowRelative = false;
    editor_.settings().cursorPastEnd = false;
}

// With equal field width and maximum length, the field does not scroll while cursorPastEnd stays
// off.
Command EntryFieldEditor::edit(int col, int row, int maxLength, std::string& text) {
    return editor_.edit(nullptr, col, row, "", maxLength, maxLength, text);
}

}  // namespace mrl::tk
