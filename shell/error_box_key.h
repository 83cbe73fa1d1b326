#pragma once
// The error box that tells which key acknowledged it, for the loops that let
// Escape at the box mean "give up".
#include <string_view>

#include "platform/input/events.h"
#include "shell/shell_context.h"

namespace mrl {

// Shows the message as the error box does (header "Error", ".  Press any
// key..." when it fits, the bell) and returns the key that closed it. A box
// that cannot be opened rings the bell and answers Escape.
Key ErrorBoxKey(ShellContext& ctx, std::string_view message);

}  // namespace mrl
