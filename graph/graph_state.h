#pragma once
// The graph output's program-wide state, and what it works through.
#include <functional>
#include <string>
#include <utility>

#include "graph/chart_types.h"
#include "platform/graphics/graphics_kernel.h"
#include "platform/printer/printer_port.h"
#include "shell/shell_context.h"

namespace mrl {

// Owned by the program context for the whole run.
struct GraphState {
    explicit GraphState(GraphicsOptions options = {}) : kernel(std::move(options)) {}
    ChartInput chart;
    GraphScreen screen;
    GraphicsKernel kernel;
};

// The graph operations' view of the program: the shell (console, DOS, the
// program directory, the print mode), the graph state, LPT1 and the error box
// of the dialogs.
struct GraphContext {
    // The error box is the shell's ErrorBox unless a caller puts its own in.
    GraphContext(ShellContext& s, GraphState& g, PrinterPort& lpt);
    ShellContext& shell;
    GraphState& state;
    PrinterPort& lpt1;
    // Shows a problem the teacher acknowledges (the shell's ErrorBox).
    std::function<void(const std::string&)> errorBox;
};

}  // namespace mrl
