#include "platform/term/terminal_modes.h"

namespace mrl {

std::string terminalStartSequence(const TerminalFeatures& features, const TerminalModes& modes) {
    std::string s;
    if (features.alternateScreen) s += "\x1b[?1049h";  // alternate screen (the normal one and its cursor are kept)
    if (features.hideableCursor) s += "\x1b[?25l";     // cursor hidden until the program shows it
    if (!features.utf8) s += features.enableLineDrawing;  // the line-drawing set within reach
    // xterm's modifyOtherKeys (Ctrl+Enter as CSI 27;5;13~), unless the kitty
    // protocol, which supersedes it, is on.
    if (features.keyboardExtensions && !modes.kittyKeyboard) s += "\x1b[>4;2m";
    if (modes.kittyKeyboard) s += "\x1b[>1u";          // kitty keyboard protocol, disambiguated keys
    if (modes.mouse && features.mouseReports) s += "\x1b[?1000h\x1b[?1006h";  // presses and releases, SGR form
    return s;
}

std::string terminalRestoreSequence(const TerminalFeatures& features, const TerminalModes& modes) {
    std::string s;
    if (modes.mouse && features.mouseReports) s += "\x1b[?1006l\x1b[?1000l";
    if (modes.kittyKeyboard) s += "\x1b[<u";           // kitty keyboard protocol: back to the previous flags
    if (features.keyboardExtensions && !modes.kittyKeyboard) s += "\x1b[>4m";  // modifyOtherKeys back to the default
    s += "\x1b[0m";                                    // plain attributes
    if (!features.leaveLineDrawing.empty()) s += features.leaveLineDrawing;
    if (features.cursorShapes) s += "\x1b[0 q";        // the terminal's own cursor shape
    if (features.hideableCursor) s += "\x1b[?25h";     // cursor shown
    if (features.alternateScreen) s += "\x1b[?1049l";  // normal screen and its cursor back
    return s;
}

bool kittyKeyboardInReply(std::string_view reply) {
    for (std::size_t at = reply.find("\x1b[?"); at != std::string_view::npos; at = reply.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < reply.size() && reply[end] >= '0' && reply[end] <= '9') ++end;
        if (end > at + 3 && end < reply.size() && reply[end] == 'u') return true;
    }
    return false;
}

}  // namespace mrl
