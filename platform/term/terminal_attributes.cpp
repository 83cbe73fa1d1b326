/*
 * Translates a PC attribute byte into a style and the style into an escape sequence; both steps
 * must be given the same monochrome flag, since each mode fills and reads different fields.
 */
#include "platform/term/terminal_attributes.h"

#include <array>

namespace mrl {

int ansiColorOfPc(int pcColor) {
    // PC: black blue green cyan red magenta brown grey; ANSI: black red green yellow blue magenta cyan white.
    static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
    // PC colour 9 has low bits 1, giving 4, plus 8 for intensity: 12.
    return kAnsi[static_cast<std::size_t>(pcColor & 7)] + ((pcColor & 8) ? 8 : 0);
}

TerminalStyle styleOf(std::uint8_t attr, bool monochrome) {
    TerminalStyle s;
    const int fg = attr & 0x07;
    const int bg = (attr >> 4) & 0x07;
    if (!monochrome) {
        s.fg = ansiColorOfPc(attr & 0x0F);
        s.bg = ansiColorOfPc(bg);
        return s;
    }
    s.fg = 7;
    s.bg = 0;
    s.bold = (attr & 0x08) != 0;
    if (bg != 0 && fg == 0) {
        s.reverse = true;
    } else if (bg == 0 && fg == 0) {
        s.hidden = true;
        // Attribute 0x08 also lands here, so intensity alone does not make the character visible.
        s.bold = false;
    } else if (bg == 0 && fg == 1) {
        s.underline = true;
    }
    return s;
}

void appendSgr(std::string& out, const TerminalStyle& style, bool monochrome) {
    out += "\x1b[0";
    if (monochrome) {
        if (style.bold) out += ";1";
        if (style.underline) out += ";4";
        if (style.reverse) out += ";7";
    } else {
        // Bright colours have their own range: 12 becomes 90 + 4 = 94, while 4 becomes 34.
        const int fgBase = style.fg >= 8 ? 90 : 30;
        out += ';';
        out += std::to_string(fgBase + (style.fg & 7));
        out += ';';
        out += std::to_string(40 + (style.bg & 7));
    }
    out += 'm';
}

}  // namespace mrl
