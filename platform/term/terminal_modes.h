#pragma once
// The terminal modes the program switches on while it runs, and the bytes
// that switch them on and back off. Only modes the terminal has are asked for.
#include <string>
#include <string_view>

#include "platform/term/terminal_features.h"

namespace mrl {

struct TerminalModes {
    bool mouse = true;          // mouse button reports in the SGR form
    bool kittyKeyboard = false; // the terminal said it speaks the kitty keyboard protocol
};

// Alternate screen, cursor hidden, keys that tell Ctrl+Enter from Enter
// (xterm's modifyOtherKeys and the kitty keyboard protocol), and mouse
// button reports, each where the terminal has it.
std::string terminalStartSequence(const TerminalFeatures& features, const TerminalModes& modes);
// Everything above switched back off: the normal screen with its cursor.
std::string terminalRestoreSequence(const TerminalFeatures& features, const TerminalModes& modes);

// Asks whether the terminal speaks the kitty keyboard protocol; DA1 after it
// makes every terminal answer something, so the reply is complete when DA1's
// answer has come.
inline constexpr std::string_view kKittyKeyboardQuery = "\x1b[?u\x1b[c";
// True when the reply holds the protocol's answer ESC [ ? flags u.
bool kittyKeyboardInReply(std::string_view reply);

}  // namespace mrl
