#pragma once
// One report of the graph program over a fuzz target's drive, in-process:
// the data folder C:\DATA, every class of the index chosen, charts recorded
// instead of drawn, the keys given, then "n" for every question and message
// box that follows. The program's own endings (its error reports) end the
// report; running out of answers is a fault (the fuzzer sees the exception).
#include <string>

#include "base/program_exit.h"
#include "fuzz/fuzz_input.h"
#include "reports/report_world.h"

namespace mrl::fuzz {

inline void runReport(const FuzzDrive& drive, void (*report)(ReportContext&), const std::string& keys = "") {
    ReportWorldSetup setup;
    setup.dos.drives = drive.drives();
    setup.dos.currentDirectory = drive.data;
    setup.dataDirectory = "C:\\DATA";
    ScriptedReportWorld scripted(setup);
    scripted.display.keys(keys);
    for (int i = 0; i < 100; ++i) scripted.display.keys("n");
    try {
        report(scripted.report);
    } catch (const ProgramExit&) {
        // One of the program's own endings (the sort's error report).
    }
}

}  // namespace mrl::fuzz
