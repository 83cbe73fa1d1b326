#pragma once
// How a PC attribute byte looks on an ANSI terminal.
//
// Colour: the foreground nibble picks one of the 16 ANSI colours (the
// intensity bit gives the bright colours), the background bits 4..6 one of
// the 8 dark ones; bit 7 (blink on the PC) is not shown. The PC numbers its
// colours blue=1, green=2, cyan=3, red=4, magenta=5, brown=6, grey=7, which
// differs from the ANSI order.
//
// Monochrome, as a monochrome adapter shows the same bytes: background 7
// with foreground 0 is reverse video, foreground 1 on black is underlined,
// the intensity bit is bold, foreground and background both black hide the
// character.
#include <cstdint>
#include <string>

namespace mrl {

struct TerminalStyle {
    int fg = 7;  // ANSI colour 0..15 (colour rendering only)
    int bg = 0;  // ANSI colour 0..7
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool hidden = false;  // shown as a blank
    friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

// The ANSI colour number of a PC colour number 0..15.
int ansiColorOfPc(int pcColor);

TerminalStyle styleOf(std::uint8_t attr, bool monochrome);

// Appends the select-graphic-rendition sequence that sets `style` from scratch.
void appendSgr(std::string& out, const TerminalStyle& style, bool monochrome);

}  // namespace mrl
