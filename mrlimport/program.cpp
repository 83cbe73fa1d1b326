/*
 * Runs one mrlimport command and turns its outcome into an exit code. The arguments are parsed
 * into a variant, whose type picks the `run` overload that does the work and writes its result to
 * `out`; changes, notes and errors go to `err`, so the result can be piped on. Failures travel as
 * exceptions up to runMrlimport, except that a class import lists its own problems with their
 * places.
 */
#include "mrlimport/program.h"

#include "base/escaped_text.h"
#include "base/program_exit.h"
#include "formats/scoring_index_format.h"
#include "mrlimport/arguments.h"
#include "mrlimport/export_kind.h"
#include "mrlimport/help_text.h"

namespace mrl::import {
namespace {

constexpr std::string_view kProgram = "mrlimport";

// One message line; text from the CSV or the data folder in it has its
// control characters escaped.
void errorLine(std::ostream& err, const std::string& text) { err << kProgram << ": " << escapeControls(text) << "\n"; }

// Keeps the order in which the changes were made; `source` names the input in each message.
void listChanges(const std::string& source, const Changes& changes, std::ostream& err) {
    for (const Change& c : changes) errorLine(err, placedMessage(source, c.at, c.message));
}

// One line per problem, the file's own first; the count of those not shown.
void listProblems(const std::string& source, const ImportError& e, std::ostream& err) {
    for (const Problem& p : e.problems()) errorLine(err, placedMessage(source, p.at, p.message));
    // The exception may hold fewer problems than it counted: with 25 in all and 20 held, this
    // reports 5 more.
    if (e.total() > e.problems().size())
        errorLine(err, std::to_string(e.total() - e.problems().size()) + " more problems not shown");
}

int run(const ShowHelp&, std::ostream& out, std::ostream&) {
    out << kHelpText;
    return kExitDone;
}

int run(const ShowVersion&, std::ostream& out, std::ostream&) {
    out << versionText();
    return kExitDone;
}

int run(const ClassImport& request, std::ostream& out, std::ostream& err) {
    // Only the file's name without its folders appears in messages; "-" stands for standard input.
    const std::string source = request.csv == "-" ? "standard input" : request.csv.filename().string();
    try {
        ClassImportResult r = importClass(request);
        // Reached only when the import succeeded: if importClass throws, the problems are listed
        // and no changes are.
        listChanges(source, r.changes, err);
        out << r.fileName << ": " << r.students << (r.students == 1 ? " student" : " students") << " and "
            << r.assignments << (r.assignments == 1 ? " assignment" : " assignments") << " from a " << kindName(r.kind)
            << " export, in slot " << r.slot << " of " << formats::scoring::kFileName
            << (r.indexCreated ? " (new, default grade scale)" : "") << "\n";
        return kExitDone;
    } catch (const ImportError& e) {
        listProblems(source, e, err);
        return kExitBadData;
    }
}

int run(const ClosePeriod& request, std::ostream& out, std::ostream& err) {
    ClosePeriodResult r = closePeriod(request);
    for (const std::string& note : r.notes) errorLine(err, note);
    // Adds up the class sizes, so a student in two classes counts twice.
    std::size_t students = 0;
    for (const auto& c : r.classes) students += c.students.size();
    out << r.fileName << ": " << r.classes.size() << (r.classes.size() == 1 ? " class, " : " classes, ") << students
        << (students == 1 ? " student" : " students") << "\n";
    return kExitDone;
}

int run(const ClassExport& request, std::ostream& out, std::ostream& err) {
    out << exportClass(request);
    // Flushed before the test because a full disk or closed pipe may show only when the buffer is
    // written out; otherwise a cut-off export could end with the code for success.
    out.flush();
    if (!out) {
        err << kProgram << ": cannot write the export to standard output\n";
        return kExitBadData;
    }
    return kExitDone;
}

}  // namespace

// The last stop for exceptions of these types, each turned into a message and an exit code.
// Handlers are tried in order, so the one for std::exception has to stay last.
int runMrlimport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        Command command = parseArguments(args);
        // Every type in Command needs its own `run` with this signature, or the call does not
        // compile.
        return std::visit([&](const auto& c) { return run(c, out, err); }, command);
    } catch (const UsageError& e) {
        errorLine(err, e.message + " (mrlimport --help lists the commands and options)");
        return kExitBadUsage;
    } catch (const ImportError& e) {
        // Import errors from closing a period or exporting a class arrive here and are printed as
        // one line, without the list a class import gives.
        errorLine(err, e.what());
        return kExitBadData;
    } catch (const ProgramExit& e) {
        // A read error in the data folder, as the readers report it.
        std::string text = e.stderrText;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        // Trailing line ends are removed first because errorLine adds its own and escapes control
        // characters in the text.
        errorLine(err, text.empty() ? "cannot read the data folder" : text);
        return kExitBadData;
    } catch (const std::exception& e) {
        // Nothing was renamed into the folder: the transaction rolls back as
        // the exception passes.
        errorLine(err, e.what());
        return kExitBadData;
    }
}

}  // namespace mrl::import
