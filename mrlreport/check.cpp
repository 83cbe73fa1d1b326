/*
 * Turns a data folder into verdict lines. The folder is listed first, then the scoring index is
 * read for the class files it names, because those names decide how the later pass treats a file.
 * That pass reads and analyses the listed files one by one, and the two helpers above the main
 * function put each result into words. Named class files that the listing lacked come last.
 */
#include "mrlreport/check.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/text.h"
#include "formats/data_files.h"
#include "formats/scoring_index_format.h"
#include "mrlreport/dump.h"
#include "mrlreport/file_analysis.h"
#include "mrlreport/file_kind.h"
#include "platform/datafolder/commit_journal.h"
#include "platform/datafolder/folder_lock.h"

namespace mrl::report {

namespace {

// As many as an analysis in Verdict detail keeps, so the reasons kept are enough to fill the line.
constexpr std::size_t kReasonsShown = FileAnalysis::kVerdictProblems;

// The reason for passing the whole file over comes first, then the problems. Problems that were
// only counted still enter the total: three kept and seven left out make ten, so the text names
// three and ends in "; and 7 more".
std::string joinReasons(const FileAnalysis& a) {
    std::vector<std::string> reasons;
    if (!a.passedOver.empty()) reasons.push_back(a.passedOver);
    reasons.insert(reasons.end(), a.problems.begin(), a.problems.end());
    std::string text;
    for (std::size_t i = 0; i < std::min(reasons.size(), kReasonsShown); ++i) text += (i ? "; " : "") + reasons[i];
    const std::size_t all = reasons.size() + a.problemsLeftOut;
    if (all > kReasonsShown) text += "; and " + std::to_string(all - kReasonsShown) + " more";
    return text;
}

// Notes do not count against a file: one with notes alone is still read whole, and the line does
// not show them.
CheckLine verdict(const std::string& name, const FileAnalysis& a) {
    if (a.readWhole()) return {name, false, name + ": read whole"};
    return {name, true, name + ": passed over: " + joinReasons(a)};
}

}  // namespace

std::vector<CheckLine> checkFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // With an error code the test throws nothing itself, so a path that cannot be examined also
    // ends in DumpError.
    if (!std::filesystem::is_directory(folder, ec)) throw DumpError(folder.string() + ": no such folder");
    std::vector<std::string> names;
    std::vector<CheckLine> lines;
    // A failed step sets ec and ends the loop just as the last entry does; the test of ec after
    // the loop tells the two apart.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The writer's lock file holds nothing; a journal or a temporary
        // file is what an import left when it did not finish.
        if (name == datafolder::kLockFileName) continue;
        if (name == datafolder::kJournalFileName) {
            lines.push_back({name, true,
                             name + ": an import did not finish its change; the programs read the files as it "
                                    "leaves them, and the next mrlimport run finishes it"});
            continue;
        }
        if (name.starts_with(datafolder::kTemporaryPrefix)) continue;
        // An error code of its own: a failure on one entry put into ec would end the whole
        // listing.
        std::error_code kindError;
        if (it->is_regular_file(kindError)) names.push_back(std::move(name));
    }
    if (ec) throw DumpError(folder.string() + ": cannot be read");
    // A directory is listed in no fixed order. Sorting makes the output repeatable and settles
    // which file is taken as the index when several names match.
    std::sort(names.begin(), names.end());

    // The class files are the files the scoring index names, in any case.
    struct Named {
        std::string name;
        int slot = 0;  // from 1
    };
    // The key makes the comparison blind to case; the value keeps the index's own spelling for the
    // line about a missing file.
    std::map<std::string, Named> namedClasses;  // by upper-cased name
    std::string indexName;
    for (const std::string& n : names)
        if (kindOfFile(n, "") == FileKind::ScoringIndex && indexName.empty()) indexName = n;
    // Without an index namedClasses stays empty, so a file recognised as a class file is later
    // reported as one the programs do not read.
    if (indexName.empty()) {
        const std::string index(formats::scoring::kFileName);
        lines.push_back({index, true, index + ": passed over: not found; no class file can be read"});
    } else {
        FileAnalysis index;
        try {
            index = analyseScoringIndex(readSuiteFile(folder / indexName));
        } catch (const DumpError&) {
            // Its own line below says why.
        }
        int slot = 0;
        // When the index could not be read, "slots" is created here as null, and looping over null
        // does nothing.
        for (const Json& s : index.fields["slots"]) {
            ++slot;
            const std::string file = s["fileName"].get<std::string>();
            // The slot number has already advanced, so empty slots count too. A name given twice
            // keeps its first slot: with "A", "", "a" the file belongs to slot 1.
            if (!file.empty() && !namedClasses.contains(upperCase(file))) namedClasses[upperCase(file)] = {file, slot};
        }
    }

    std::set<int> periods;
    for (const std::string& n : names)
        if (kindOfFile(n, "") == FileKind::PeriodSummary) periods.insert(periodOfFileName(n));
    // The first gap in the run of periods from 1: with 1, 2 and 4 present it is 3, and the summary
    // of period 4 gets a problem below.
    int firstMissing = 1;
    while (periods.contains(firstMissing)) ++firstMissing;

    std::set<std::string> present;
    for (const std::string& n : names) {
        // Recorded before the read, so a file that is there but unreadable is not reported a
        // second time as not found.
        present.insert(upperCase(n));
        // Each file is judged on its own: one that cannot be read is passed
        // over, and the check goes on.
        std::string bytes;
        try {
            bytes = readSuiteFile(folder / n);
        } catch (const DumpError& e) {
            const std::string why = e.what();
            // readSuiteFile starts its messages with the path and a colon. That part is cut off
            // because the line already opens with the name.
            const std::string path = (folder / n).string() + ": ";
            lines.push_back({n, true, n + ": passed over: " + (why.starts_with(path) ? why.substr(path.size()) : why)});
            continue;
        }
        FileKind kind = kindOfFile(n, bytes);
        // The index overrules what name and bytes suggest: a file it names is judged as a class
        // file whatever it looks like.
        if (namedClasses.contains(upperCase(n))) {
            kind = FileKind::ClassFile;
        } else if (kind == FileKind::ClassFile) {
            // Marked as not passed over, since a class file outside the index is no fault.
            lines.push_back({n, false, n + ": not read by the programs (the scoring index names no such class file)"});
            continue;
        }
        FileAnalysis a;
        switch (kind) {
            case FileKind::ScoringIndex: a = analyseScoringIndex(bytes); break;
            case FileKind::ClassFile: a = analyseClassFile(bytes); break;
            case FileKind::PeriodSummary: a = analysePeriodSummary(bytes, Detail::Verdict); break;
            case FileKind::PrinterConfig: a = analysePrinterConfig(bytes); break;
            case FileKind::PrinterStream: a = analysePrinterStream(bytes, Detail::Verdict); break;
        }
        if (kind == FileKind::PeriodSummary && periodOfFileName(n) > firstMissing) {
            const std::string missing = datafiles::periodSummaryName(firstMissing);
            // Put in front so that it is among the reasons shown. It bypasses the limit in
            // problem(), so the list may hold four entries; joinReasons counts the fourth under
            // "more".
            a.problems.insert(a.problems.begin(), std::string("the year-to-date report never reads it: ") + missing +
                                                      " is missing");
        }
        lines.push_back(verdict(n, a));
    }
    // These lines follow the order of the upper-cased names, not of the slots.
    for (const auto& [upper, named] : namedClasses) {
        if (present.contains(upper)) continue;
        lines.push_back({named.name, true,
                         named.name + ": passed over: not found (slot " + std::to_string(named.slot) +
                             " of the scoring index names it)"});
    }
    return lines;
}

}  // namespace mrl::report
