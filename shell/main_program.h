#pragma once
// The graph program's own run: start-up, the main menu loop and shutdown.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_context.h"

namespace mrl {

// A report the menu offers: its item, the hot letter's place in it (from 1)
// and what runs it; an entry whose run is empty returns to the menu at once.
struct ReportEntry {
    std::string_view menuText;
    int hotPosition = 1;
    std::function<void()> run;
};
// The menu's reports, in the menu's order.
using ReportEntries = std::vector<ReportEntry>;

// Reads the command line, loads the printer configuration, shows the banner
// and the menu, runs the reports the teacher picks and, after Escape, puts
// back the screen and the start-up directory. Returns the exit code (0).
// A fatal error report or a run-time error ends the run by throwing
// ProgramExit.
int RunMainProgram(ShellContext& ctx, const std::vector<std::string>& args, const ReportEntries& reports);

}  // namespace mrl
