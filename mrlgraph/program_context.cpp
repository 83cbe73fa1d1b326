/*
 * Wires one run's state together and turns each row of kReports into a menu entry, which
 * runMrlgraph hands to RunMainProgram.
 */
#include "mrlgraph/program_context.h"

#include "reports/report_table.h"

namespace mrl {

ProgramContext::ProgramContext(Display& display, Dos& dos, Bios& bios, PrinterPort& lpt1Port,
                               GraphicsOptions graphics)
    : console(display),
      shell(console, dos, bios),
      lpt1(lpt1Port),
      graph(std::move(graphics)),
      graphContext(shell, graph, lpt1),
      charts(graphContext),
      reportDialogs(shell, classData),
      reportContext(shell, classData, reportState, graph.chart, charts, reportDialogs) {
    // Each entry keeps this and its own copy of r.run, so it works only while the context stays at
    // its address.
    for (const ReportDefinition& r : kReports)
        reports.push_back({r.menuText, r.hotPosition, [this, run = r.run] { run(reportContext); }});
}

int runMrlgraph(ProgramContext& ctx, const std::vector<std::string>& args) {
    return RunMainProgram(ctx.shell, args, ctx.reports);
}

}  // namespace mrl
