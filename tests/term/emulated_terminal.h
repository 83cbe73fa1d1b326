/*
 * Feeds terminal output to libvterm and reads back what a user would see. Bytes go in through
 * feed(), which updates the cell grid and, through the two static callbacks, the cursor, alternate
 * screen, mouse and bell state kept here. Cells and the cursor position are read from libvterm on
 * request.
 */
#pragma once
// A terminal emulator in-process (libvterm) for checking what the terminal
// front end's bytes show: cells with their characters and attributes, the
// cursor, and whether the alternate screen is up.
#include <string>
#include <string_view>

#include <vterm.h>

#include "base/text.h"

namespace mrl::testing {

struct ShownCell {
    char32_t ch = 0;
    int fg = -1;  // palette index; -1 when the terminal's default colour
    int bg = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
};

class EmulatedTerminal {
public:
    EmulatedTerminal(int cols = 80, int rows = 25) : cols_(cols), rows_(rows) {
        vt_ = vterm_new(rows, cols);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &EmulatedTerminal::onProp;
        callbacks_.bell = &EmulatedTerminal::onBell;
        // libvterm keeps both pointers, so callbacks_ is a member that lives as long as the
        // terminal, and the object must not be copied or moved.
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        // Without this libvterm refuses the switch to the alternate screen, and altScreen_ would
        // stay false.
        vterm_screen_enable_altscreen(screen_, 1);
        // The reset comes after the callbacks are set, so the initial properties it announces
        // reach onProp.
        vterm_screen_reset(screen_, 1);
    }
    ~EmulatedTerminal() { vterm_free(vt_); }
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
    // cols_ must follow the emulator's width, since rowText() walks columns 1 to cols_.
    void resize(int cols, int rows) {
        cols_ = cols;
        rows_ = rows;
        vterm_set_size(vt_, rows, cols);
    }

    // 1-based like the text screen.
    [[nodiscard]] ShownCell cell(int col, int row) const {
        VTermScreenCell c{};
        ShownCell s;
        // A position outside the grid gives a default cell whose ch is 0, unlike an empty cell
        // inside it, which reads as a space.
        if (vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c) == 0) return s;
        // Only the first code point is kept; combining marks in the same cell are dropped.
        s.ch = c.chars[0] == 0 ? U' ' : static_cast<char32_t>(c.chars[0]);
        // An RGB colour has no palette index, so it also leaves -1.
        if (VTERM_COLOR_IS_INDEXED(&c.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&c.fg)) s.fg = c.fg.indexed.idx;
        if (VTERM_COLOR_IS_INDEXED(&c.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) s.bg = c.bg.indexed.idx;
        s.bold = c.attrs.bold != 0;
        s.underline = c.attrs.underline != 0;
        s.reverse = c.attrs.reverse != 0;
        return s;
    }
    // The characters of a row as UTF-8 (for messages and text checks).
    [[nodiscard]] std::string rowText(int row) const {
        std::string out;
        for (int col = 1; col <= cols_; ++col) appendUtf8(out, cell(col, row).ch);
        return out;
    }
    // Zero-based, unlike cell(): a cursor at row 0, col 4 stands on cell(5, 1).
    [[nodiscard]] VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return p;
    }
    [[nodiscard]] bool cursorVisible() const { return cursorVisible_; }
    [[nodiscard]] bool altScreen() const { return altScreen_; }
    [[nodiscard]] int cursorShape() const { return cursorShape_; }
    [[nodiscard]] int mouseMode() const { return mouseMode_; }
    [[nodiscard]] int bells() const { return bells_; }

private:
    // libvterm calls this while feed() is running, so the getters are up to date once feed()
    // returns. Returning 1 tells it the property was accepted; properties not listed here are
    // accepted and ignored.
    static int onProp(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<EmulatedTerminal*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = val->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = val->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = val->number;
        if (prop == VTERM_PROP_MOUSE) self->mouseMode_ = val->number;
        return 1;
    }
    static int onBell(void* user) {
        ++static_cast<EmulatedTerminal*>(user)->bells_;
        return 1;
    }

    int cols_, rows_;
    VTerm* vt_ = nullptr;
    ::VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    int cursorShape_ = 0;
    int mouseMode_ = 0;
    // Counts up over the object's whole life; a test for one bell compares the count before and
    // after.
    int bells_ = 0;
};

}  // namespace mrl::testing
