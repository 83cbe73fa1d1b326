#pragma once
// The start-up message about a data directory that was given but is not
// used: what was given, why, and which directory is used instead.
#include <string>

#include "shell/shell_context.h"

namespace mrl {

// The message text, cut (in the middle of the names) to fit one message box.
std::string UnusedDataDirectoryText(const UnusedDataDirectory& unused, const std::string& used);

// Shows the message in the error box when there is one to show.
void ShowUnusedDataDirectory(ShellContext& ctx);

}  // namespace mrl
