#pragma once
// What the three reports work with: the shell (dialogs, DOS, print mode),
// the class data, the summary-file reading state, the one program-wide
// ChartInput, and the chart presenter that draws (or records) each chart.
// The reports hold the grade rules; drawing stays behind ChartPresenter.
// A program without a teacher at the keyboard replaces the set-up, the
// period prompt and the error box, and watches the report through an observer.
#include <functional>
#include <string>
#include <string_view>

#include "classdata/class_data.h"
#include "graph/chart_presenter.h"
#include "graph/chart_types.h"
#include "reports/period_summary.h"
#include "reports/report_observer.h"
#include "shell/shell_context.h"

namespace mrl {

// The reports' program-wide state.
struct ReportState {
    PeriodReading reading;
};

struct ReportContext {
    ReportContext(ShellContext& s, ClassData& d, ReportState& r, ChartInput& c, ChartPresenter& p)
        : shell(s), classData(d), state(r), chart(c), charts(p) {}
    ShellContext& shell;
    ClassData& classData;
    ReportState& state;
    ChartInput& chart;
    ChartPresenter& charts;
    // The teacher's choice of classes (the class pick list); false when abandoned.
    std::function<bool()> selectClassFiles = [] { return false; };

    // Each of these, when set, takes the place of the teacher's dialog.
    // The set-up (scoring index, class choice, print mode); false ends the report.
    std::function<bool(std::string_view title, bool skipClassSelection)> setUp;
    // The breakdown report's period, 1..12; false: no period chosen.
    std::function<bool(std::uint8_t& period)> askPeriod;
    // A message the teacher would acknowledge in the error box.
    ErrorBoxFn errorBox;
    // Told what the report counts and passes over; not owned, may be null.
    ReportObserver* observer = nullptr;

    ReportObserver& observe() { return observer ? *observer : silent_; }

private:
    ReportObserver silent_;
};

// The report's set-up: the set-up screen, or the context's own set-up.
bool SetUpReport(ReportContext& ctx, std::string_view title, bool skipClassSelection);
// The breakdown report's period: the period prompt, or the context's own.
bool AskPeriod(ReportContext& ctx, std::uint8_t& period);
// The error box, or the context's own.
void ShowReportError(ReportContext& ctx, const std::string& message);

// The set-up screen of a report: title, scoring index, class choice, print question.
bool RunReportSetup(ReportContext& ctx, std::string_view title, bool skipClassSelection);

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
