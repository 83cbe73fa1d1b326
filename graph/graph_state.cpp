/*
 * Binds the graph operations to a shell that must outlive the errorBox callback.
 */
#include "graph/graph_state.h"

#include "shell/dialogs.h"

namespace mrl {

GraphContext::GraphContext(ShellContext& s, GraphState& g, PrinterPort& lpt)
    : shell(s), state(g), lpt1(lpt), errorBox([&s](const std::string& message) { ErrorBox(s, message); }) {}

}  // namespace mrl
