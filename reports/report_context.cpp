#include "reports/report_context.h"

#include "classdata/scoring_index.h"
#include "shell/report_setup.h"

namespace mrl {

bool RunReportSetup(ReportContext& ctx, std::string_view title, bool skipClassSelection) {
    ReportSetupSteps steps;
    steps.loadScoringIndex = [&ctx](const std::string& dataDirectory) {
        return LoadScoringIndex(ctx.shell.dos, ctx.classData, CountedString<79>(dataDirectory));
    };
    steps.selectClassFiles = [&ctx] { return ctx.selectClassFiles(); };
    return ReportSetup(ctx.shell, title, skipClassSelection, steps);
}

std::string ClassChartTitle(std::string_view subject, std::string_view period) {
    std::string title = "Subject:  ";
    title += subject;
    title += "  Period:  ";
    title += period;
    return title;
}

void AddTally(LetterTally& to, const LetterTally& from) {
    for (int p = 1; p <= 13; ++p) to[p] = static_cast<std::int16_t>(to[p] + from[p]);
}

void SetOverallChart(ChartInput& chart, const LetterTally& overall) {
    chart.counts = overall;
    chart.largest = overall.largest();
    chart.title = "Overall Summary";
    chart.tickStep = 10;
}

}  // namespace mrl
