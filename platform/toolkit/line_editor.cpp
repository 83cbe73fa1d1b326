#include "platform/toolkit/line_editor.h"

#include <algorithm>

#include "base/text.h"

namespace mrl::tk {
namespace {

// Cursor shapes: an underline in insert mode, a block in overwrite mode.
constexpr std::uint8_t kInsertStart = 6, kOverwriteStart = 0, kShapeEnd = 7;

struct EditState {
    std::string text;
    int pos = 0;
    int offset = 0;  // first text position shown in the field
    bool insert = true;
};

bool isWordChar(char c) { return c != ' '; }

}  // namespace

LineEditor::LineEditor(Console& console, const Palette& palette)
    : console_(console), palette_(palette), commands_(CommandProcessor::forLineEditor()) {}

Command LineEditor::edit(const Window* window, int col, int row, std::string_view prompt, int maxLength,
                         int fieldWidth, std::string& text) {
    TextScreen& screen = console_.screen();
    const int maxLen = std::clamp(maxLength, 1, 255);
    const int width = std::max(fieldWidth, 1);
    const bool relative = window != nullptr && settings_.windowRelative;
    const int promptCol = relative ? window->screenCol(col) : col;
    const int screenRow = relative ? window->screenRow(row) : row;
    const int fieldCol = promptCol + static_cast<int>(prompt.size());
    const std::string original = text.substr(0, static_cast<std::size_t>(maxLen));

    EditState st;
    st.insert = settings_.insertAtStart;
    // The highest cursor position the settings allow for the current text.
    auto limit = [&] {
        const int lastPlace = settings_.cursorPastEnd ? maxLen : maxLen - 1;
        return std::min(static_cast<int>(st.text.size()), lastPlace);
    };
    auto start = [&] {
        st.text = original;
        st.pos = settings_.cursorAtEnd ? limit() : 0;
        st.offset = 0;
    };
    start();

    const CursorState savedCursor = screen.cursor();
    auto show = [&] {
        st.pos = std::clamp(st.pos, 0, limit());
        if (st.pos < st.offset) st.offset = st.pos;
        if (st.pos >= st.offset + width) st.offset = st.pos - width + 1;
        screen.write(promptCol, screenRow, prompt, palette_.attr(Role::SelectedPrompt));
        std::string visible = st.text.substr(std::min(static_cast<std::size_t>(st.offset), st.text.size()),
                                             static_cast<std::size_t>(width));
        visible.resize(static_cast<std::size_t>(width), ' ');
        screen.write(fieldCol, screenRow, visible, palette_.attr(Role::SelectedField));
        CursorState& c = screen.cursor();
        c.col = fieldCol + st.pos - st.offset;
        c.row = screenRow;
        c.hidden = false;
        c.startLine = st.insert ? kInsertStart : kOverwriteStart;
        c.endLine = kShapeEnd;
    };

    bool firstKey = true;
    for (;;) {
        show();
        CommandEvent e = commands_.read(console_);
        if (e.event.kind == InputEvent::Kind::Mouse) continue;
        const bool wasFirst = firstKey;
        firstKey = false;
        const std::uint8_t ch = e.event.key.ch;
        switch (e.command) {
        case Command::Select:
            if (settings_.trimOnAccept) st.text = trim(st.text);
            text = st.text;
            last_ = Command::Select;
            show();
            screen.cursor() = savedCursor;
            return last_;
        case Command::Quit:
            text = original;
            st.text = original;
            st.offset = 0;
            last_ = Command::Quit;
            show();
            screen.cursor() = savedCursor;
            return last_;
        case Command::Left: --st.pos; break;
        case Command::Right: ++st.pos; break;
        case Command::Home: st.pos = 0; break;
        case Command::End: st.pos = static_cast<int>(st.text.size()); break;
        case Command::WordLeft: {
            int p = std::min(st.pos, static_cast<int>(st.text.size()));
            while (p > 0 && !isWordChar(st.text[static_cast<std::size_t>(p - 1)])) --p;
            while (p > 0 && isWordChar(st.text[static_cast<std::size_t>(p - 1)])) --p;
            st.pos = p;
            break;
        }
        case Command::WordRight: {
            int p = st.pos;
            const int n = static_cast<int>(st.text.size());
            while (p < n && isWordChar(st.text[static_cast<std::size_t>(p)])) ++p;
            while (p < n && !isWordChar(st.text[static_cast<std::size_t>(p)])) ++p;
            st.pos = p;
            break;
        }
        case Command::Backspace:
            if (st.pos > 0 && st.pos <= static_cast<int>(st.text.size())) {
                st.text.erase(static_cast<std::size_t>(st.pos - 1), 1);
                --st.pos;
            }
            break;
        case Command::DeleteChar:
            if (st.pos < static_cast<int>(st.text.size())) st.text.erase(static_cast<std::size_t>(st.pos), 1);
            break;
        case Command::ClearField:
            st.text.clear();
            st.pos = 0;
            break;
        case Command::Restore: start(); break;
        case Command::ToggleInsert: st.insert = !st.insert; break;
        default:
            if (e.command != Command::None || ch < 32 || ch == 127) {
                if (settings_.bellOnUnknownKey) console_.bell();
                break;
            }
            if (wasFirst && settings_.clearOnFirstChar) {
                st.text.clear();
                st.pos = 0;
            }
            const char c = settings_.upperCase ? upperCase(static_cast<char>(ch)) : static_cast<char>(ch);
            const auto at = static_cast<std::size_t>(st.pos);
            const int size = static_cast<int>(st.text.size());
            if (st.insert && size < maxLen) {
                st.text.insert(at, 1, c);
                ++st.pos;
            } else if (st.pos < size) {
                // Overwrite mode, or a full field in insert mode with the
                // cursor held on its last place: the character is replaced.
                if (st.insert && st.pos != limit()) break;
                st.text[at] = c;
                ++st.pos;
            } else if (size < maxLen) {
                st.text.push_back(c);
                ++st.pos;
            }
            break;
        }
    }
}

EntryFieldEditor::EntryFieldEditor(Console& console, const Palette& palette) : editor_(console, palette) {
    editor_.settings().windowRelative = false;
    editor_.settings().cursorPastEnd = false;
}

Command EntryFieldEditor::edit(int col, int row, int maxLength, std::string& text) {
    return editor_.edit(nullptr, col, row, "", maxLength, maxLength, text);
}

}  // namespace mrl::tk
