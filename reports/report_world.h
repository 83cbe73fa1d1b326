#pragma once
// A report's whole world without a terminal of its own: host folders as DOS
// drives, the shell over the caller's display and BIOS, the class data, the
// report state and the chart input. A report context is made from it over
// the caller's chart presenter and dialogs. mrlreport runs its reports in
// one; ScriptedReportWorld is the one the tests, fuzz targets and
// benchmarks script with keys.
#include <memory>
#include <string>

#include "classdata/class_data.h"
#include "graph/chart_presenter.h"
#include "platform/bios/fake_bios.h"
#include "platform/console/headless_display.h"
#include "platform/dos/dos.h"
#include "reports/report_context.h"
#include "reports/teacher_report_dialogs.h"
#include "shell/shell_context.h"

namespace mrl {

struct ReportWorldSetup {
    HostDosOptions dos;                  // the drives and the current directory
    std::string dataDirectory = "C:\\";  // the run's data directory, as DOS names it
    std::string programDirectory;        // where the driver files are; empty: unset
};

class ReportWorld {
public:
    ReportWorld(Display& display, Bios& bios, const ReportWorldSetup& setup)
        : dosPtr_(makeHostDos(setup.dos)), dos(*dosPtr_), console(display), shell(console, dos, bios) {
        shell.settings.dataDirectory = setup.dataDirectory;
        if (!setup.programDirectory.empty()) shell.settings.programDirectory = setup.programDirectory;
    }
    ReportWorld(const ReportWorld&) = delete;
    ReportWorld& operator=(const ReportWorld&) = delete;

    [[nodiscard]] ReportContext context(ChartPresenter& charts, ReportDialogs& dialogs) {
        return ReportContext(shell, classData, state, chart, charts, dialogs);
    }

private:
    std::unique_ptr<Dos> dosPtr_;

public:
    Dos& dos;
    Console console;
    ShellContext shell;
    ClassData classData;
    ReportState state;
    ChartInput chart;
};

// A host folder as drive C and the data directory, keys typed into a headless
// display, a BIOS with one ready printer, charts recorded instead of drawn,
// and the teacher's screens with every class of the index chosen.
class ScriptedReportWorld {
public:
    explicit ScriptedReportWorld(const ReportWorldSetup& setup)
        : world(display, bios, setup), dialogs(world.shell, world.classData), report(world.context(charts, dialogs)) {}
    // The folder as drive C, its root the data directory.
    explicit ScriptedReportWorld(const std::filesystem::path& folder) : ScriptedReportWorld(overFolder(folder)) {}

    HeadlessDisplay display;
    FakeBios bios;
    ReportWorld world;
    RecordingChartPresenter charts;
    EveryClassReportDialogs dialogs;
    ReportContext report;

private:
    static ReportWorldSetup overFolder(const std::filesystem::path& folder) {
        ReportWorldSetup setup;
        setup.dos.drives = "C=" + folder.string();
        setup.dos.currentDirectory = folder;
        return setup;
    }
};

}  // namespace mrl
