#pragma once
// One report of the graph program over a fuzz target's drive, in-process:
// the data folder C:\DATA, every class of the index chosen, charts recorded
// instead of drawn, the keys given, then "n" for every question and message
// box that follows. The program's own endings (its error reports) end the
// report; running out of answers is a fault (the fuzzer sees the exception).
#include <string>

#include "base/program_exit.h"
#include "fuzz/fuzz_input.h"
#include "platform/bios/fake_bios.h"
#include "platform/console/headless_display.h"
#include "platform/dos/host_dos.h"
#include "reports/report_context.h"

namespace mrl::fuzz {

inline void runReport(const FuzzDrive& drive, void (*report)(ReportContext&), const std::string& keys = "") {
    HostDosOptions options;
    options.drives = drive.drives();
    options.currentDirectory = drive.data;
    auto dos = makeHostDos(options);
    HeadlessDisplay display;
    display.keys(keys);
    for (int i = 0; i < 100; ++i) display.keys("n");
    Console console(display);
    FakeBios bios;
    ShellContext shell(console, *dos, bios);
    shell.settings.dataDirectory = "C:\\DATA";
    ClassData classData;
    ReportState state;
    ChartInput chart;
    RecordingChartPresenter charts;
    ReportContext ctx(shell, classData, state, chart, charts);
    ctx.selectClassFiles = [] { return true; };
    try {
        report(ctx);
    } catch (const ProgramExit&) {
        // One of the program's own endings (the sort's error report).
    }
}

}  // namespace mrl::fuzz
