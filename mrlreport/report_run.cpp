#include "mrlreport/report_run.h"

#include <algorithm>

#include "base/program_exit.h"
#include "mrlreport/batch_report_dialogs.h"
#include "mrlreport/file_rules.h"
#include "mrlreport/no_input_display.h"
#include "platform/bios/host_bios.h"
#include "platform/datafolder/folder_lock.h"
#include "reports/report_world.h"

namespace mrl::report {

namespace {

// The data folder is drive C and the current directory of the run; the
// program directory (for the driver files) is drive P.
ReportWorldSetup worldOver(const RunRequest& request) {
    for (const auto& dir : {request.data, request.programDirectory})
        if (dir.string().find(';') != std::string::npos)
            throw BadData(dir.string() + ": a folder whose name holds ';' cannot be reached");
    ReportWorldSetup setup;
    setup.dos.drives = "C=" + request.data.string();
    if (!request.programDirectory.empty()) setup.dos.drives += ";P=" + request.programDirectory.string();
    setup.dos.currentDirectory = request.data;
    setup.dos.programFile = request.programDirectory / "mrlreport";
    setup.dataDirectory = "C:\\";
    setup.programDirectory = "P:\\";
    return setup;
}

// The year-to-date walk stops at the first period number without a file;
// any later file is never read, and the chart screen does not say so.
void noteUnreadPeriodFiles(Dos& dos, const PeriodReading& reading, ChartCollector& collector) {
    const int missing = reading.periodNumber;
    if (!reading.walkFinished || missing < 1) return;
    const std::string missingName = periodFileName(missing);
    for (int period = missing + 1; period <= 99; ++period) {
        const std::string name = periodFileName(period);
        if (dos.fileExists(name))
            collector.note(name + " is never read: the year-to-date report stops at the missing " + missingName);
    }
}

}  // namespace

std::string reportName(ReportKind kind) { return std::string(reportDefinition(kind).commandName); }

RunResult runReport(const RunRequest& request, const ChartSink& sink) {
    // The index and the class files must agree: the whole run reads under
    // the data folder's shared lock, so no import commits meanwhile.
    const datafolder::FolderLock lock = datafolder::FolderLock::shared(request.data);
    NoInputDisplay display;
    HostBios bios{LptSettings{}};
    ReportWorld world(display, bios, worldOver(request));
    Dos* dos = &world.dos;
    ChartCollector collector(world.shell, request.collect, sink);
    BatchAnswers answers{request.classes, request.scale,
                         reportDefinition(request.kind).asksPeriod ? request.period : 0};
    BatchReportDialogs dialogs(world.shell, world.classData, collector, std::move(answers));
    ReportContext ctx = world.context(collector, dialogs);
    ctx.observer = &collector;
    collector.whyUnreadable = [dos](const std::string& fileName) {
        std::error_code ec;
        const auto host = dos->hostPath(fileName);
        if (!host || !std::filesystem::is_regular_file(*host, ec)) return std::string("not found");
        const auto size = std::filesystem::file_size(*host, ec);
        std::string problem = ec ? std::string() : classFileProblem(size);
        return problem.empty() ? std::string("it does not open") : problem;
    };

    try {
        reportDefinition(request.kind).run(ctx);
        noteUnreadPeriodFiles(*dos, world.state.reading, collector);
    } catch (const ReportEndedEarly& e) {
        std::string notes;
        for (const std::string& n : collector.notes()) notes += n + "\n";
        throw BadData(notes + e.what());
    } catch (const ProgramExit& e) {
        // A read error on a data file ends the interactive program with the
        // run time's error report; here it is bad data.
        std::string text = e.stderrText;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        throw BadData(text.empty() ? "a data file cannot be read" : text);
    }
    RunResult result;
    result.notes = collector.notes();
    return result;
}

}  // namespace mrl::report
