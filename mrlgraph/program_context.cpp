#include "mrlgraph/program_context.h"

#include "classdata/select_class_files.h"

namespace mrl {

ProgramContext::ProgramContext(Display& display, Dos& dos, Bios& bios, PrinterPort& lpt1Port,
                               GraphicsOptions graphics)
    : console(display),
      shell(console, dos, bios),
      lpt1(lpt1Port),
      graph(std::move(graphics)),
      graphContext(shell, graph, lpt1),
      charts(graphContext),
      reportContext(shell, classData, reportState, graph.chart, charts) {
    // The charts label their bars with the letters of the scale the report loaded.
    graphContext.letterSet = [this] { return classData.scale.letterSet.str(); };
    reportContext.selectClassFiles = [this] { return SelectClassFiles(shell, classData); };
    reports.currentGradeAverageReport = [this] { CurrentGradeAverageReport(reportContext); };
    reports.gradingPeriodBreakdownReport = [this] { GradingPeriodBreakdownReport(reportContext); };
    reports.yearToDateReport = [this] { YearToDateReport(reportContext); };
}

int runMrlgraph(ProgramContext& ctx, const std::vector<std::string>& args) {
    return RunMainProgram(ctx.shell, args, ctx.reports);
}

}  // namespace mrl
