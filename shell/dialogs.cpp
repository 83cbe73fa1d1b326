/*
 * Shows the text-mode dialogs: messages, yes/no questions, number entry and fatal error reports.
 * They share one window, ctx.messageWindow, which is opened centred on the screen, written to, and
 * closed again before the dialog returns. Opening a window closes the previous one, so dialogs do
 * not stack. When the window cannot be opened, a dialog rings the bell and returns without waiting
 * for a key. Separate helpers save and restore the cursor and mouse state around other screen
 * work.
 */
#include "shell/dialogs.h"

#include <algorithm>
#include <string>

#include "base/program_exit.h"
#include "base/text.h"
#include "platform/toolkit/line_editor.h"
#include "platform/toolkit/status.h"

namespace mrl {
namespace {

constexpr std::string_view kPressAnyKey = ".  Press any key...";
constexpr std::size_t kTextCapacity = 255;

std::string capped(std::string_view text) { return std::string(text.substr(0, std::min(text.size(), kTextCapacity))); }

// Opens the message window for an interior of at least minWidth columns
// (not cut to a byte, so a message too long for the screen fails to open
// instead of wrapping round to a narrow window).
bool openMessageWindow(ShellContext& ctx, std::string_view header, int minWidth) {
    CloseMessageWindow(ctx);
    std::string h = capped(header);
    // The blanks keep the header text off the frame line, and they count towards the width below.
    if (!h.empty()) h = " " + h + " ";
    const TextScreen& screen = ctx.screen();
    const int width = std::max(minWidth, static_cast<int>(h.size()));
    // On an 80-column screen a width of 40 gives columns 21 to 60. A width of 90 gives a first
    // column of -4, which is left as it is for the window's status to reject.
    const int col1 = (screen.width() - width) / 2 + 1;
    const int row = screen.height() / 2;
    auto window = std::make_unique<tk::Window>(ctx.console, tk::Rect{col1, row, col1 + width - 1, row},
                                               programPalette(ctx));
    if (window->status() != tk::status::Ok) return false;
    if (!h.empty()) {
        window->setFrameStyle(tk::FrameStyle::DoubleHorizontal);
        if (window->addHeader(h, tk::Edge::Top) != tk::status::Ok) return false;
    }
    if (window->addShadow() != tk::status::Ok) return false;
    window->draw();
    // The window is handed over only once it is complete. On the earlier returns the local pointer
    // destroys it and ctx.messageWindow stays null, so a later CloseMessageWindow has nothing to
    // do.
    ctx.messageWindow = std::move(window);
    return true;
}

// Writes a text in the message window's row with the mouse pointer hidden,
// as the pointer was before afterwards, and puts the cursor after the text.
void writeInWindow(ShellContext& ctx, int col, std::string_view text) {
    // The message window must be open here; callers write only after openMessageWindow has
    // returned true.
    tk::Window& w = *ctx.messageWindow;
    MousePointer& pointer = ctx.console.pointer();
    const bool visible = pointer.visible;
    pointer.visible = false;
    w.write(col, 1, text, ctx.settings.textAttr);
    pointer.visible = visible;
    ctx.screen().gotoXY(w.screenCol(col + static_cast<int>(text.size())), w.screenRow(1));
}

}  // namespace

// The order matters: ErrorReport takes class n from position n - 1, so class 3 is "Sorting". Each
// name must fit in 11 characters.
const std::array<CountedString<11>, 9>& errorClassNames() {
    static const std::array<CountedString<11>, 9> names{
        CountedString<11>("Entry Scree"), CountedString<11>("Menu"),      CountedString<11>("Sorting"),
        CountedString<11>("Dir List"),    CountedString<11>("Windowing"), CountedString<11>("Path List"),
        CountedString<11>("Window Save"), CountedString<11>("Pick List"), CountedString<11>("Help Window"),
    };
    return names;
}

// Built afresh on each call, so a changed colour choice shows in the next window opened.
tk::Palette programPalette(const ShellContext& ctx) {
    return tk::Palette{programColorSet(), AttrChoice{ctx.settings.colorChoice, ctx.console.display().isMonochrome()}};
}

bool OpenMessageWindow(ShellContext& ctx, std::string_view header, std::uint8_t minWidth) {
    return openMessageWindow(ctx, header, minWidth);
}

void CloseMessageWindow(ShellContext& ctx) {
    if (!ctx.messageWindow) return;
    // The window must be erased from the screen while the object still exists.
    ctx.messageWindow->erase();
    ctx.messageWindow.reset();
}

void MessageBox(ShellContext& ctx, std::string_view header, std::string_view message, bool ringBell) {
    std::string m = capped(message);
    const int screenWidth = ctx.screen().width();
    // The hint is 19 characters long. On an 80-column screen the limit is 77, so a message of up
    // to 58 characters gets it and a longer one is shown without it.
    if (static_cast<int>(m.size() + kPressAnyKey.size()) <= screenWidth - 3) m += kPressAnyKey;
    if (!openMessageWindow(ctx, header, static_cast<int>(m.size()) + 1)) {
        ctx.console.bell();
        return;
    }
    const int width = ctx.messageWindow->interior().width();
    // Centres the message when a long header has made the window wider: 20 characters in 30
    // columns start at column 6.
    writeInWindow(ctx, (width - static_cast<int>(m.size())) / 2 + 1, m);
    if (ringBell) ctx.console.bell();
    ctx.console.waitKey();
    CloseMessageWindow(ctx);
}

void ErrorBox(ShellContext& ctx, std::string_view message) { MessageBox(ctx, "Error", message, true); }

bool YesNoPrompt(ShellContext& ctx, std::string_view header, std::string_view question, char defaultAnswer,
                 bool& escaped) {
    // Set before the window is tried, so a failed opening looks to the caller like Escape and not
    // like a plain No.
    escaped = true;
    bool answer = false;
    std::string q = capped(question);
    // Five of the six extra columns take the " [Y] " added below; the last leaves room for the
    // cursor after it.
    if (!openMessageWindow(ctx, header, static_cast<int>(q.size()) + 6)) {
        ctx.console.bell();
        return false;
    }
    const char def = upperCase(defaultAnswer);
    q += " [";
    q.push_back(def);
    q += "] ";
    writeInWindow(ctx, 1, q);
    escaped = false;
    for (bool done = false; !done;) {
        const Key k = ctx.console.waitKey();
        switch (upperCase(static_cast<char>(k.ch))) {
        // Enter takes the default, and a default other than Y counts as No. Escape leaves answer
        // false, so callers need escaped to tell it from No. Other keys are ignored.
        case '\r': answer = def == 'Y'; done = true; break;
        case '\x1b': escaped = true; done = true; break;
        case 'Y': answer = true; done = true; break;
        case 'N': answer = false; done = true; break;
        default: break;
        }
    }
    CloseMessageWindow(ctx);
    return answer;
}

// Repeats the edit until the number lies within lo to hi, both included, or the user quits.
// Rejected input also changes value, so it is a valid entry only when the result is true.
bool NumberEntry(ShellContext& ctx, std::string_view header, std::string_view prompt, std::int32_t& value,
                 std::uint8_t fieldWidth, std::int32_t lo, std::int32_t hi) {
    const int width = std::min<int>(fieldWidth, 19);
    const std::string p = capped(prompt);
    if (!openMessageWindow(ctx, header, static_cast<int>(p.size()) + width)) {
        ctx.console.bell();
        return false;
    }
    tk::LineEditor editor(ctx.console, programPalette(ctx));
    tk::LineEditorSettings& s = editor.settings();
    s.windowRelative = true;
    s.upperCase = true;
    s.trimOnAccept = true;
    s.cursorPastEnd = false;
    bool accepted = false;
    for (;;) {
        // Each round starts from the current value: 0 after text that is no number, or the
        // out-of-range number itself, ready to be corrected.
        std::string text = std::to_string(value);
        if (editor.edit(ctx.messageWindow.get(), 1, 1, p, width, width, text) == tk::Command::Quit) break;
        const std::optional<std::int32_t> number = parseNumber(text);
        if (!number) {
            ctx.console.bell();
            value = 0;
            continue;
        }
        value = *number;
        if (value < lo || value > hi) {
            ctx.console.bell();
            continue;
        }
        accepted = true;
        break;
    }
    CloseMessageWindow(ctx);
    return accepted;
}

bool ByteEntry(ShellContext& ctx, std::string_view header, std::string_view prompt, std::uint8_t& value,
               std::uint8_t fieldWidth, std::uint8_t lo, std::uint8_t hi) {
    // The entry works on 32 bits so that the range test sees the full number: 300 is refused,
    // where its low byte, 44, might have passed. An accepted number fits a byte, and the mask
    // leaves it unchanged.
    std::int32_t wide = value;
    const bool accepted = NumberEntry(ctx, header, prompt, wide, fieldWidth, lo, hi);
    value = static_cast<std::uint8_t>(wide & 0xFF);
    return accepted;
}

void ErrorReport(ShellContext& ctx, ErrorClass errorClass, std::uint16_t status) {
    if (errorClass == 0) return;
    const auto& names = errorClassNames();
    // Classes count from 1. A class beyond the table gives an empty name, and the status is still
    // shown.
    const std::string name = errorClass <= names.size() ? names[errorClass - 1u].str() : std::string();
    ErrorBox(ctx, "Error in " + name + " routine;  status = " + std::to_string(status));
    // Reached once the error box has returned, whether or not it could be shown, so a non-zero
    // class always leaves by this exception.
    throw ProgramExit{0, {}, {}};
}

// Without a mouse the mouse fields of state are not touched; RestoreScreenState skips them by the
// same test.
void SaveScreenState(ShellContext& ctx, ScreenState& state) {
    if (ctx.console.hasMouse()) {
        MousePointer& p = ctx.console.pointer();
        state.pointerVisible = p.visible;
        p.visible = false;
        state.mouseCol = p.col;
        state.mouseRow = p.row;
        state.mouseWinCol1 = p.winCol1;
        state.mouseWinRow1 = p.winRow1;
        state.mouseWinCol2 = p.winCol2;
        state.mouseWinRow2 = p.winRow2;
    }
    state.cursor = ctx.screen().cursor();
    // Hidden only after the copy above, so that state keeps the cursor's earlier visibility.
    ctx.screen().cursor().hidden = true;
}

void RestoreScreenState(ShellContext& ctx, const ScreenState& state) {
    ctx.screen().cursor() = state.cursor;
    if (ctx.console.hasMouse()) {
        MousePointer& p = ctx.console.pointer();
        p.visible = state.pointerVisible;
        p.winCol1 = state.mouseWinCol1;
        p.winRow1 = state.mouseWinRow1;
        p.winCol2 = state.mouseWinCol2;
        p.winRow2 = state.mouseWinRow2;
        p.col = state.mouseCol;
        p.row = state.mouseRow;
    }
}

// Pads but never cuts: 7 at width 3 gives "007", 1234 stays "1234".
std::string ZeroPadNumber(std::int32_t value, std::uint8_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

void WaitKeyOrButton(ShellContext& ctx) {
    for (;;) {
        const InputEvent e = ctx.console.waitEvent();
        if (e.kind == InputEvent::Kind::Key) return;
        // Releases and plain movement do not end the wait; a press must name a button.
        if (ctx.console.hasMouse() && e.mouse.pressed && e.mouse.button != MouseButton::None) return;
    }
}

}  // namespace mrl
