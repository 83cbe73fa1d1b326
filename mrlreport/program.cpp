#include "mrlreport/program.h"

#include <sstream>

#include "base/escaped_text.h"
#include "base/text.h"
#include "mrl_version.h"
#include "mrlreport/arguments.h"
#include "mrlreport/check.h"
#include "mrlreport/dump.h"
#include "mrlreport/csv_output.h"
#include "mrlreport/json_output.h"
#include "mrlreport/output_files.h"
#include "mrlreport/picture_output.h"
#include "mrlreport/report_run.h"

namespace mrl::report {

namespace {

constexpr std::string_view kProgram = "mrlreport";

// One message line; names from the data folder and the command line in it
// have their control characters escaped.
void errorLine(std::ostream& err, const std::string& text) { err << kProgram << ": " << escapeControls(text) << "\n"; }

// Each line of a multi-line message as a line of its own.
void errorLines(std::ostream& err, const std::string& prefix, const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) errorLine(err, prefix + line);
}

// A write to standard output that failed (a full disk, a closed pipe
// reader) is no success.
int finishedOutput(std::ostream& out, std::ostream& err, int code = kExitDone) {
    out.flush();
    if (out) return code;
    errorLine(err, "standard output: cannot be written");
    return kExitBadData;
}

// The students of the class charts whose average earns no letter: the
// chart screen leaves them out without a word.
// A damaged file can give thousands: the first few are named, the rest
// counted in one line.
void reportStudentsWithoutLetter(std::ostream& err, const std::string& where, const ReportDocument& doc) {
    constexpr std::size_t kNamed = 20;
    std::size_t found = 0;
    for (const CollectedChart& chart : doc.charts) {
        if (chart.overall) continue;
        for (const CountedStudent& s : chart.students) {
            if (s.letterPosition != 0 || ++found > kNamed) continue;
            const char* what = doc.kind == ReportKind::Period ? "period grade " : "average ";
            errorLine(err, where + cp437ToUtf8(chart.input.title.view()) + ": " + cp437ToUtf8(s.name.view()) +
                               ": " + what + std::to_string(s.average) + " earns no letter");
        }
    }
    if (found > kNamed)
        errorLine(err, where + "and " + std::to_string(found - kNamed) + " more students earn no letter");
}

void writeOutputs(const Arguments& a, const ReportDocument& doc) {
    const std::string base = outputBaseName(doc);
    // A file of an earlier set of this report: BASE.csv, .json, .pdf, or
    // BASE-NN.png, .prn.
    auto isSetFile = [&base](const std::string& name) {
        if (!name.starts_with(base)) return false;
        const std::string rest = name.substr(base.size());
        if (rest == ".csv" || rest == ".json" || rest == ".pdf") return true;
        return rest.size() >= 7 && rest[0] == '-' && (rest.ends_with(".png") || rest.ends_with(".prn")) &&
               rest.find_first_not_of("0123456789", 1) == rest.size() - 4;
    };
    OutputSet files(*a.out, isSetFile);
    if (a.formats.csv) files.add(base + ".csv", csvDocument(doc));
    if (a.formats.json) files.add(base + ".json", jsonDocument(doc));
    for (std::size_t i = 0; i < doc.charts.size(); ++i) {
        const std::string number = (i + 1 < 10 ? "-0" : "-") + std::to_string(i + 1);
        if (a.formats.png) files.add(base + number + ".png", pngOfChart(doc.charts[i]));
        if (a.formats.prn) files.add(base + number + ".prn", printoutOfChart(doc.charts[i]));
    }
    if (a.formats.pdf)
        files.addWritten(base + ".pdf", [&](const std::filesystem::path& p) {
            return writeChartsPdf(doc, p, a.printMode, PdfSheet(a.paper, a.upright));
        });
    files.commit();
}

int runReportCommand(const Arguments& a, std::ostream& out, std::ostream& err,
                     const std::filesystem::path& programDirectory) {
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::canonical(a.data, ec);
    if (ec || !std::filesystem::is_directory(data)) {
        errorLine(err, a.data.string() + ": no such data folder");
        return kExitUsage;
    }
    const std::string where = data.string() + ": ";

    RunRequest request;
    request.kind = a.report;
    request.period = a.period;
    request.data = data;
    request.classes = a.classes;
    request.collect.pictures = a.formats.pictures();
    request.collect.printouts = a.formats.printouts();
    request.collect.printMode = a.printMode;
    request.collect.graphics.adapter = a.adapter;
    request.programDirectory = programDirectory;

    ReportDocument doc;
    try {
        if (a.scale) request.scale = readLetterScale(*a.scale);
        RunResult result = runReport(request);
        for (const std::string& note : result.notes) errorLine(err, where + note);
        doc.kind = request.kind;
        doc.period = a.period;
        doc.data = data;
        doc.charts = std::move(result.charts);
    } catch (const ScaleError& e) {
        errorLine(err, e.what());
        return kExitBadData;
    } catch (const UnknownClass& e) {
        errorLine(err, e.what());
        return kExitUsage;
    } catch (const BadData& e) {
        errorLines(err, where, e.what());
        return kExitBadData;
    } catch (const GraphicsUnavailable& e) {
        errorLine(err, std::string("graphics: ") + e.what());
        return kExitBadData;
    }
    reportStudentsWithoutLetter(err, where, doc);

    if (!a.out) {
        out << (a.formats.csv ? csvDocument(doc) : jsonDocument(doc));
        return finishedOutput(out, err);
    }
    try {
        writeOutputs(a, doc);
    } catch (const OutputError& e) {
        errorLine(err, e.what());
        return kExitBadData;
    }
    return kExitDone;
}

// The document on standard output; a file that cannot be read is bad data.
int runDump(const Arguments& a, std::ostream& out, std::ostream& err) {
    try {
        out << dumpFile(a.target);
    } catch (const DumpError& e) {
        errorLine(err, e.what());
        return kExitBadData;
    }
    return finishedOutput(out, err);
}

// One line a file on standard output; exit 1 when any file is passed over.
int runCheck(const Arguments& a, std::ostream& out, std::ostream& err) {
    try {
        bool passedOver = false;
        for (const CheckLine& line : checkFolder(a.target)) {
            out << escapeControls(cp437ToUtf8(line.text)) << "\n";
            passedOver = passedOver || line.passedOver;
        }
        return finishedOutput(out, err, passedOver ? kExitBadData : kExitDone);
    } catch (const DumpError& e) {
        errorLine(err, e.what());
        return kExitBadData;
    }
}

}  // namespace

int runMrlreport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const std::filesystem::path& programDirectory) {
    Arguments a;
    try {
        a = parseArguments(args);
    } catch (const UsageError& e) {
        errorLine(err, e.what());
        return kExitUsage;
    }
    switch (a.command) {
        case Command::Help: out << usageText(); return kExitDone;
        case Command::Version: out << kProgram << " (Marklore) " << kMrlVersion << "\n"; return kExitDone;
        case Command::Dump: return runDump(a, out, err);
        case Command::Check: return runCheck(a, out, err);
        default: return runReportCommand(a, out, err, programDirectory);
    }
}

}  // namespace mrl::report
