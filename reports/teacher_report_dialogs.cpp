/*
 * Puts a report's questions and messages on the shell's screens, each method handing its work to
 * one shell or class-data routine. The yes-or-no results go back unchanged, and ReportSetup or the
 * report itself decides whether to stop.
 */
#include "reports/teacher_report_dialogs.h"

#include "classdata/nothing_to_read.h"
#include "classdata/select_class_files.h"
#include "shell/dialogs.h"
#include "shell/report_setup.h"

namespace mrl {

void TeacherReportDialogs::showSetupScreen(std::string_view title) { ShowReportSetupScreen(shell_, title); }

void TeacherReportDialogs::scoringIndexNotLoaded() {
    ErrorBox(shell_, ScoringIndexTroubleText(shell_.dos, shell_.settings.dataDirectory.str()));
}

void TeacherReportDialogs::noClassFile() {
    // The class list would be empty: say why instead of ending in silence.
    ErrorBox(shell_, NoClassFileText(shell_.settings.dataDirectory.str()));
}

bool TeacherReportDialogs::chooseClasses() { return SelectClassFiles(shell_, data_); }

void TeacherReportDialogs::choosePrintMode() { AskPrintMode(shell_); }

bool TeacherReportDialogs::askPeriod(std::uint8_t& period) {
    // The 1 and 12 are the period range ReportDialogs promises; on false the breakdown report
    // returns before it opens a summary file.
    return ByteEntry(shell_, "Grading Period Graph", "Enter the Grading Period Number for your graph:  ", period, 2, 1,
                     12);
}

void TeacherReportDialogs::showError(const std::string& message) { ErrorBox(shell_, message); }

}  // namespace mrl
