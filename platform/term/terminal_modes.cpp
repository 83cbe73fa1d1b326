#include "platform/term/terminal_modes.h"

namespace mrl {

std::string terminalStartSequence(bool mouse) {
    std::string s = "\x1b[?1049h"  // alternate screen (the normal one and its cursor are kept)
                    "\x1b[?25l"    // cursor hidden until the program shows it
                    "\x1b[>4;2m"   // xterm modifyOtherKeys: Ctrl+Enter as CSI 27;5;13~
                    "\x1b[>1u";    // kitty keyboard protocol, disambiguated keys
    if (mouse) s += "\x1b[?1000h\x1b[?1006h";  // button presses and releases, SGR form
    return s;
}

std::string terminalRestoreSequence(bool mouse) {
    std::string s;
    if (mouse) s += "\x1b[?1006l\x1b[?1000l";
    s += "\x1b[<u"      // kitty keyboard protocol: back to the previous flags
         "\x1b[>4m"     // modifyOtherKeys back to the terminal's default
         "\x1b[0m"      // plain attributes
         "\x1b[0 q"     // the terminal's own cursor shape
         "\x1b[?25h"    // cursor shown
         "\x1b[?1049l";  // normal screen and its cursor back
    return s;
}

}  // namespace mrl
