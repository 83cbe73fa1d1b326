#pragma once
// Everything one run of the graph program owns: the console over its
// display, the shell state, the printer port, and the state of every
// subsystem, wired so that the menu's three entries run the reports. A test
// builds one over a HeadlessDisplay and runs a whole program in-process.
#include <string>
#include <vector>

#include "classdata/class_data.h"
#include "graph/chart_presenter.h"
#include "graph/graph_state.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/printer/printer_port.h"
#include "platform/console/display.h"
#include "reports/report_context.h"
#include "reports/teacher_report_dialogs.h"
#include "shell/main_program.h"
#include "shell/shell_context.h"

namespace mrl {

struct ProgramContext {
    ProgramContext(Display& display, Dos& dos, Bios& bios, PrinterPort& lpt1Port, GraphicsOptions graphics = {});
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    Console console;
    ShellContext shell;
    PrinterPort& lpt1;
    ClassData classData;
    GraphState graph;
    GraphContext graphContext;
    KernelChartPresenter charts;
    ReportState reportState;
    TeacherReportDialogs reportDialogs;
    ReportContext reportContext;
    // The menu's reports, one per row of the reports' table (a test may put
    // its own in; an entry without a run returns to the menu at once).
    ReportEntries reports;
};

// Runs the graph program with its command-line arguments (without the
// program name). Returns the exit code of a normal end; the fatal error
// report and the run-time error report end the run by throwing ProgramExit.
int runMrlgraph(ProgramContext& ctx, const std::vector<std::string>& args);

}  // namespace mrl
