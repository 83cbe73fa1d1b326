#include "reports/report_context.h"

#include "classdata/nothing_to_read.h"
#include "classdata/scoring_index.h"
#include "shell/dialogs.h"
#include "shell/report_setup.h"

namespace mrl {

bool RunReportSetup(ReportContext& ctx, std::string_view title, bool skipClassSelection) {
    ReportSetupSteps steps;
    steps.loadScoringIndex = [&ctx](const std::string& dataDirectory) {
        return LoadScoringIndex(ctx.shell.dos, ctx.classData, CountedString<79>(dataDirectory));
    };
    steps.selectClassFiles = [&ctx] { return ctx.selectClassFiles(); };
    steps.whyNoScoringIndex = [&ctx](const std::string& dataDirectory) {
        return ScoringIndexTroubleText(ctx.shell.dos, dataDirectory);
    };
    steps.whyNoClassFile = [&ctx](const std::string& dataDirectory) {
        return AnyClassSlotUsed(ctx.classData) ? std::string() : NoClassFileText(dataDirectory);
    };
    return ReportSetup(ctx.shell, title, skipClassSelection, steps);
}

bool SetUpReport(ReportContext& ctx, std::string_view title, bool skipClassSelection) {
    if (ctx.setUp) return ctx.setUp(title, skipClassSelection);
    return RunReportSetup(ctx, title, skipClassSelection);
}

bool AskPeriod(ReportContext& ctx, std::uint8_t& period) {
    if (ctx.askPeriod) return ctx.askPeriod(period);
    return ByteEntry(ctx.shell, "Grading Period Graph", "Enter the Grading Period Number for your graph:  ", period, 2,
                     1, 12);
}

void ShowReportError(ReportContext& ctx, const std::string& message) {
    if (ctx.errorBox) {
        ctx.errorBox(message);
        return;
    }
    ErrorBox(ctx.shell, message);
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
