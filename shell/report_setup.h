#pragma once
// The set-up screen that opens every report: product name and title, the
// scoring index, the class choice, and whether (and on which printer type)
// charts may be printed.
#include <functional>
#include <string>
#include <string_view>

#include "shell/shell_context.h"

namespace mrl {

// The class-data steps of the set-up, supplied by the report that runs it.
struct ReportSetupSteps {
    // Loads the scoring index from the data directory; false when it is missing or unusable.
    std::function<bool(const std::string& dataDirectory)> loadScoringIndex;
    // The teacher's choice of classes; false when it was abandoned.
    std::function<bool()> selectClassFiles;
    // For the message box when the report has nothing to read: why the
    // scoring index did not load, and (after it loaded) what to say when it
    // names no class grading file, "" when it names one. Either may be left
    // out: the report then ends without a message.
    std::function<std::string(const std::string& dataDirectory)> whyNoScoringIndex;
    std::function<std::string(const std::string& dataDirectory)> whyNoClassFile;
};

inline constexpr std::string_view kPrinterNotReady = "Printer is not ready";
// Written on the set-up screen when the printer is found not ready.
inline constexpr std::string_view kPrinterWayOut = "Press ESCAPE at the message to go on without printing.";

// True when the report can go on; ctx.printMode is then 'E', 'I' or 'x'.
// When the printer is not ready the error box repeats until it is; Escape at
// the box gives up printing for this report ('x').
bool ReportSetup(ShellContext& ctx, std::string_view title, bool skipClassSelection, const ReportSetupSteps& steps);

}  // namespace mrl
