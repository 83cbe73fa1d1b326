#include "mrlreport/report_run.h"

#include <algorithm>

#include "base/program_exit.h"
#include "base/text.h"
#include "classdata/scoring_index.h"
#include "classdata/select_class_files.h"
#include "mrlreport/file_rules.h"
#include "mrlreport/no_input_display.h"
#include "platform/bios/host_bios.h"
#include "platform/dos/host_dos.h"
#include "reports/report_context.h"

namespace mrl::report {

namespace {

// The data folder is drive C and the current directory of the run; the
// program directory (for the driver files) is drive P.
std::unique_ptr<Dos> dosOver(const RunRequest& request) {
    for (const auto& dir : {request.data, request.programDirectory})
        if (dir.string().find(';') != std::string::npos)
            throw BadData(dir.string() + ": a folder whose name holds ';' cannot be reached");
    HostDosOptions options;
    options.drives = "C=" + request.data.string();
    if (!request.programDirectory.empty()) options.drives += ";P=" + request.programDirectory.string();
    options.currentDirectory = request.data;
    options.programFile = request.programDirectory / "mrlreport";
    return makeHostDos(options);
}

// The --classes names, matched without regard to case as DOS matches file
// names, chosen in the index's order as the pick list marks them.
ClassChooser chooserFor(const std::vector<std::string>& wanted) {
    return [&wanted](const std::vector<std::string>& names, int) {
        for (const std::string& w : wanted) {
            bool known = std::any_of(names.begin(), names.end(),
                                     [&](const std::string& n) { return upperCase(n) == upperCase(w); });
            if (!known) {
                std::string list;
                for (const std::string& n : names) list += (list.empty() ? "" : ", ") + cp437ToUtf8(n);
                throw UnknownClass("--classes: the scoring index names no class file '" + w + "' (it names " + list +
                                   ")");
            }
        }
        if (wanted.empty()) return names;
        std::vector<std::string> chosen;
        for (const std::string& n : names)
            if (std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return upperCase(n) == upperCase(w); }))
                chosen.push_back(n);
        return chosen;
    };
}

// The year-to-date walk stops at the first period number without a file;
// any later file is never read, and the chart screen does not say so.
// "YearEnd.!03" for period 3, named as the reports name it.
std::string periodFileName(int period) {
    PeriodReading names;
    names.setPeriod(static_cast<std::uint8_t>(period));
    return periodSummaryFileName(names.periodText);
}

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

std::string reportName(ReportKind kind) {
    switch (kind) {
        case ReportKind::Current: return "current";
        case ReportKind::Period: return "period";
        case ReportKind::Year: return "year";
    }
    return "current";
}

RunResult runReport(const RunRequest& request) {
    std::unique_ptr<Dos> dos = dosOver(request);
    NoInputDisplay display;
    Console console(display);
    HostBios bios{LptSettings{}};
    ShellContext shell(console, *dos, bios);
    shell.settings.dataDirectory = "C:\\";
    shell.settings.programDirectory = "P:\\";

    ClassData classData;
    ReportState state;
    ChartInput chart;
    ChartCollector collector(shell, [&classData] { return classData.scale.letterSet.str(); }, request.collect);
    ReportContext ctx(shell, classData, state, chart, collector);
    ctx.observer = &collector;
    collector.whyUnreadable = [&dos](const std::string& fileName) {
        std::error_code ec;
        const auto host = dos->hostPath(fileName);
        if (!host || !std::filesystem::is_regular_file(*host, ec)) return std::string("not found");
        const auto size = std::filesystem::file_size(*host, ec);
        std::string problem = ec ? std::string() : classFileProblem(size);
        return problem.empty() ? std::string("it does not open") : problem;
    };

    ctx.setUp = [&](std::string_view, bool skipClassSelection) {
        if (!LoadScoringIndex(*dos, classData, shell.settings.dataDirectory)) {
            auto host = dos->hostPath(ScoringIndexPath(shell.settings.dataDirectory.str()));
            throw BadData(std::string(kScoringIndexName) + ": " + (host ? scoringIndexProblem(*host) : "not found"));
        }
        if (request.scale) applyLetterScale(classData.scale, *request.scale);
        if (skipClassSelection) return true;
        if (!ChooseClassFiles(classData, chooserFor(request.classes)))
            throw BadData(std::string(kScoringIndexName) + ": no slot names a class grading file");
        return true;
    };
    ctx.askPeriod = [&request](std::uint8_t& period) {
        period = static_cast<std::uint8_t>(request.period);
        return true;
    };
    ctx.errorBox = [&](const std::string& message) {
        if (request.kind == ReportKind::Period) {
            collector.note(periodFileName(request.period) + ": " + message);
        } else {
            collector.note(message);
        }
    };

    try {
        switch (request.kind) {
            case ReportKind::Current: CurrentGradeAverageReport(ctx); break;
            case ReportKind::Period: GradingPeriodBreakdownReport(ctx); break;
            case ReportKind::Year:
                YearToDateReport(ctx);
                noteUnreadPeriodFiles(*dos, state.reading, collector);
                break;
        }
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
    result.charts = std::move(collector.charts());
    result.notes = collector.notes();
    return result;
}

}  // namespace mrl::report
