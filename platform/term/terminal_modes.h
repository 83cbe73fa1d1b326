#pragma once
// The terminal modes the program switches on while it runs, and the bytes
// that switch them on and back off.
#include <string>

namespace mrl {

// Alternate screen, cursor hidden, keys that tell Ctrl+Enter from Enter
// (xterm's modifyOtherKeys and the kitty keyboard protocol), and mouse
// button reports in the SGR form when `mouse` is set.
std::string terminalStartSequence(bool mouse);
// Everything above switched back off: the normal screen with its cursor.
std::string terminalRestoreSequence(bool mouse);

}  // namespace mrl
