#pragma once
// What the terminal the program runs on can do, as its terminfo entry and
// the locale tell: the modes are switched on only where the terminal has
// them, and the screen is drawn in the character set the terminal takes.
#include <string>

namespace mrl {

struct TerminalFeatures {
    bool cursorAddressing = true;  // terminfo "cup": without it the screen cannot be drawn
    int colors = -1;               // "colors": 0 when the entry names none, -1 without an entry
    bool backgroundErase = false;  // "bce": erases in the current background colour
    bool alternateScreen = true;   // "smcup"
    bool hideableCursor = true;    // "civis"
    bool cursorShapes = true;      // the "Ss" extension (DECSCUSR)
    bool mouseReports = true;      // an xterm-family terminal (below): it reports mouse buttons
    // An xterm-family keyboard (F1 sends ESC O P, and the mouse is reported):
    // modifyOtherKeys is asked for, and the kitty keyboard protocol is asked
    // about.
    bool keyboardExtensions = true;
    // UTF-8 is drawn; otherwise the terminal's own line-drawing set and ASCII.
    bool utf8 = true;
    std::string lineDrawingPairs;  // "acsc": VT100 letter, then the terminal's character
    std::string enableLineDrawing; // "enacs": makes the set reachable (a VT100's G1)
    std::string enterLineDrawing;  // "smacs"
    std::string leaveLineDrawing;  // "rmacs"
};

// True when the locale that LC_ALL, LC_CTYPE and LANG name (the first set
// one, in that order) has the UTF-8 character set. Unset means "C": no.
bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The features of terminal `term` (TERM's value; null or empty when unset)
// from its terminfo entry. An xterm-family name ("xterm-...") terminfo does
// not know, such as xterm-kitty on a host without kitty's entry, gets xterm's
// entry: the keyboard query then finds out what the terminal speaks. Any
// other unknown terminal is taken as an ANSI terminal with no extensions;
// "dumb" and an unset TERM cannot address the cursor.
TerminalFeatures terminalFeaturesOf(const char* term);

// The features of the surroundings: TERM and the locale variables.
TerminalFeatures terminalFeaturesFromEnvironment();

}  // namespace mrl
