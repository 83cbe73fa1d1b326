/*
 * Answers the questions of a report run from the command line's values, so that nobody has to be
 * asked. Situations in which no report can be made are thrown as BadData or UnknownClass, while
 * other messages are handed to the collector as notes and the run goes on. A letter scale given by
 * the user is applied once the scoring index is loaded, over the scale read from it.
 */
#include "mrlreport/batch_report_dialogs.h"

#include <algorithm>

#include "base/text.h"
#include "classdata/scoring_index.h"
#include "classdata/select_class_files.h"
#include "mrlreport/file_rules.h"
#include "mrlreport/report_run.h"
#include "reports/period_summary.h"

namespace mrl::report {

namespace {

// The --classes names, matched without regard to case as DOS matches file
// names, chosen in the index's order as the pick list marks them.
ClassChooser chooserFor(const std::vector<std::string>& wanted) {
    // Holds the wanted names by reference, so the list must outlive the chooser. All of them are
    // checked before any is chosen, and the first unknown one throws with the list of names the
    // index does have.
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
        // Walking the index's names, not the wanted ones, keeps the index's order and takes each
        // entry once even if the user named it twice.
        for (const std::string& n : names)
            if (std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return upperCase(n) == upperCase(w); }))
                chosen.push_back(n);
        return chosen;
    };
}

}  // namespace

// Lets PeriodReading turn the number into its text form, from which the file name is built.
std::string periodFileName(int period) {
    PeriodReading names;
    names.setPeriod(static_cast<std::uint8_t>(period));
    return periodSummaryFileName(names.periodText);
}

void BatchReportDialogs::scoringIndexNotLoaded() {
    // Tells two cases apart: a path that cannot be found on the host is "not found", otherwise the
    // file's own problem is looked up.
    auto host = shell_.dos.hostPath(ScoringIndexPath(shell_.settings.dataDirectory.str()));
    throw BadData(std::string(kScoringIndexName) + ": " + (host ? scoringIndexProblem(*host) : "not found"));
}

void BatchReportDialogs::scoringIndexLoaded() {
    // Changes the loaded scale in memory, which is why it has to wait until the index has been
    // read.
    if (answers_.scale) applyLetterScale(data_.scale, *answers_.scale);
}

void BatchReportDialogs::noClassFile() {
    throw BadData(std::string(kScoringIndexName) + ": no slot names a class grading file");
}

// Does not return false: a failed choice is thrown as BadData, and a wrong name leaves as
// UnknownClass from inside the chooser.
bool BatchReportDialogs::chooseClasses() {
    if (!ChooseClassFiles(data_, chooserFor(answers_.classes)))
        throw BadData(std::string(kScoringIndexName) + ": no slot names a class grading file");
    return true;
}

bool BatchReportDialogs::askPeriod(std::uint8_t& period) {
    // The cast loses nothing for a period that came through parsePeriod, which admits only 1 to
    // 12.
    period = static_cast<std::uint8_t>(answers_.period);
    return true;
}

// Records the message and returns, so an error shown here does not by itself end the run.
void BatchReportDialogs::showError(const std::string& message) {
    // The breakdown report's messages are all about its one period file.
    if (answers_.period != 0) {
        collector_.note(periodFileName(answers_.period) + ": " + message);
    } else {
        collector_.note(message);
    }
}

}  // namespace mrl::report
