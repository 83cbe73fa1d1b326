#pragma once
// The screens of the set-up that opens every report: product name and title,
// and whether (and on which printer type) charts may be printed. The order of
// the set-up, with the scoring index and the class choice, is the reports'.
#include <string_view>

#include "shell/shell_context.h"

namespace mrl {

inline constexpr std::string_view kPrinterNotReady = "Printer is not ready";
// Written on the set-up screen when the printer is found not ready.
inline constexpr std::string_view kPrinterWayOut = "Press ESCAPE at the message to go on without printing.";

// The set-up screen's top: the screen cleared, the product name and the title.
void ShowReportSetupScreen(ShellContext& ctx, std::string_view title);

// The print question and, when printing is chosen, the printer type and the
// readiness test; sets ctx.printMode (none: no printing). When the printer is
// not ready the error box repeats until it is; Escape at the box gives up
// printing for this report.
void AskPrintMode(ShellContext& ctx);

}  // namespace mrl
