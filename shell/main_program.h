#pragma once
// The graph program's own run: start-up, the main menu loop and shutdown.
#include <functional>
#include <string>
#include <vector>

#include "shell/shell_context.h"

namespace mrl {

// The three reports the menu starts; an entry left empty returns to the menu at once.
struct ReportEntries {
    std::function<void()> currentGradeAverageReport;
    std::function<void()> gradingPeriodBreakdownReport;
    std::function<void()> yearToDateReport;
};

// Reads the command line, loads the printer configuration, shows the banner
// and the menu, runs the reports the teacher picks and, after Escape, puts
// back the screen and the start-up directory. Returns the exit code (0).
// A fatal error report or a run-time error ends the run by throwing
// ProgramExit.
int RunMainProgram(ShellContext& ctx, const std::vector<std::string>& args, const ReportEntries& reports);

}  // namespace mrl
