#pragma once
// What the three reports work with: the shell (DOS, print mode), the class
// data, the summary-file reading state, the one program-wide ChartInput, the
// chart presenter that draws (or records) each chart, and the dialogs that
// answer the report's questions. The reports hold the grade rules; drawing
// stays behind ChartPresenter, the questions behind ReportDialogs. A program
// without a teacher at the keyboard watches the report through an observer.
#include <string>
#include <string_view>

#include "classdata/class_data.h"
#include "graph/chart_presenter.h"
#include "graph/chart_types.h"
#include "reports/period_summary.h"
#include "reports/report_dialogs.h"
#include "reports/report_observer.h"
#include "shell/shell_context.h"

namespace mrl {

// The reports' program-wide state.
struct ReportState {
    PeriodReading reading;
};

struct ReportContext {
    ReportContext(ShellContext& s, ClassData& d, ReportState& r, ChartInput& c, ChartPresenter& p, ReportDialogs& q)
        : shell(s), classData(d), state(r), chart(c), charts(p), dialogs(q) {}
    ShellContext& shell;
    ClassData& classData;
    ReportState& state;
    ChartInput& chart;
    ChartPresenter& charts;
    ReportDialogs& dialogs;
    // Told what the report counts and passes over; not owned, may be null.
    ReportObserver* observer = nullptr;

    ReportObserver& observe() { return observer ? *observer : silent_; }

private:
    ReportObserver silent_;
};

// The set-up that opens every report: the set-up screen with the title, the
// scoring index, the class choice (unless skipped) and the print question.
// False ends the report; the dialogs have said why where there is a reason.
// On success the chart's letters are those of the loaded scale.
bool ReportSetup(ReportContext& ctx, std::string_view title, bool skipClassSelection);

// "Subject:  " + subject + "  Period:  " + period.
std::string ClassChartTitle(std::string_view subject, std::string_view period);

// Adds every counter of `from` to `to`.
void AddTally(LetterTally& to, const LetterTally& from);

// Fills the chart input for the summary of all classes: the overall tally,
// its largest counter, "Overall Summary" and ticks every 10.
void SetOverallChart(ChartInput& chart, const LetterTally& overall);

void CurrentGradeAverageReport(ReportContext& ctx);
void GradingPeriodBreakdownReport(ReportContext& ctx);
void YearToDateReport(ReportContext& ctx);

}  // namespace mrl
