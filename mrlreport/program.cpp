#include "mrlreport/program.h"

#include <sstream>

#include "base/escaped_text.h"
#include "base/text.h"
#include "mrl_version.h"
#include "mrlreport/arguments.h"
#include "mrlreport/check.h"
#include "mrlreport/dump.h"
#include "mrlreport/report_outputs.h"
#include "mrlreport/report_run.h"
#include "platform/datafolder/folder_path.h"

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
// chart screen leaves them out without a word. Taken in chart by chart as
// the run makes them; a damaged file can give thousands: the first few are
// named, the rest counted in one line.
class LetterlessStudents {
public:
    explicit LetterlessStudents(ReportKind kind)
        : what_(reportDefinition(kind).grade == StudentGrade::PeriodGrade ? "period grade " : "average ") {}

    void add(const CollectedChart& chart) {
        if (chart.overall) return;
        for (const CountedStudent& s : chart.students) {
            if (s.letterPosition != 0 || ++found_ > kNamed) continue;
            named_.push_back(cp437ToUtf8(chart.input.title.view()) + ": " + cp437ToUtf8(s.name.view()) + ": " + what_ +
                             std::to_string(s.average) + " earns no letter");
        }
    }

    void report(std::ostream& err, const std::string& where) const {
        for (const std::string& line : named_) errorLine(err, where + line);
        if (found_ > kNamed)
            errorLine(err, where + "and " + std::to_string(found_ - kNamed) + " more students earn no letter");
    }

private:
    static constexpr std::size_t kNamed = 20;
    const char* what_;
    std::size_t found_ = 0;
    std::vector<std::string> named_;
};

int runReportCommand(const Arguments& a, std::ostream& out, std::ostream& err,
                     const std::filesystem::path& programDirectory) {
    std::error_code ec;
    const std::filesystem::path data = datafolder::resolveDataFolder(a.data, ec);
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
    doc.kind = request.kind;
    doc.period = a.period;
    doc.data = data;
    LetterlessStudents letterless(doc.kind);
    try {
        if (a.scale) request.scale = readLetterScale(*a.scale);
        // Each chart is written out as the run makes it and not kept.
        ReportOutputs outputs(a, doc);
        RunResult result = runReport(request, [&](const CollectedChart& chart) {
            letterless.add(chart);
            outputs.add(chart);
        });
        for (const std::string& note : result.notes) errorLine(err, where + note);
        letterless.report(err, where);
        if (!outputs.finish(out)) {
            errorLine(err, "standard output: the document held back cannot be read again");
            return kExitBadData;
        }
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
    } catch (const OutputError& e) {
        errorLine(err, e.what());
        return kExitBadData;
    }
    return a.out ? kExitDone : finishedOutput(out, err);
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
