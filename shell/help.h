#pragma once
// The help of the graph program: the help window over MRLGRAPH.HLP in the
// program directory, and the help procedure that the main menu and the class
// pick list call on F1 (or both mouse buttons).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/toolkit/help_window.h"
#include "shell/shell_context.h"

namespace mrl {

// The program directory, a backslash when needed, and "MRLGRAPH.HLP", cut to 79 characters.
std::string HelpFileName(const ShellSettings& settings);

// Creates the help window (interior columns 7-73, rows 4-20) over the help
// file; status is 0 or the toolkit's failure status (2 no such file, 11 not a
// help file, ...). The window is returned only on success.
std::unique_ptr<tk::HelpWindow> CreateHelpWindow(ShellContext& ctx, std::uint16_t& status);

// The headers, "more" indicators and scroll bars of the index and topic frames.
void AddHelpDecorations(tk::HelpWindow& help);

// The help loop over ctx.helpWindow: the topic index, then a chosen topic;
// Escape (or the right button) closes help, from the index or a topic. The
// topic argument is ignored. Without a help window nothing happens.
void ShowHelp(ShellContext& ctx, int topic = 0);

}  // namespace mrl
