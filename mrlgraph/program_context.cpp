#include "mrlgraph/program_context.h"

namespace mrl {

int runMrlgraph(ProgramContext& ctx, const std::vector<std::string>& args) {
    return RunMainProgram(ctx.shell, args, ctx.reports);
}

}  // namespace mrl
