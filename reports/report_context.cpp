/*
 * Gates a report behind its set-up questions, then supplies the title and tally steps for its
 * charts. Class tallies are summed with AddTally, and the sum goes to SetOverallChart after the
 * last class.
 */
#include "reports/report_context.h"

#include "classdata/nothing_to_read.h"
#include "classdata/scoring_index.h"

namespace mrl {

bool ReportSetup(ReportContext& ctx, std::string_view title, bool skipClassSelection) {
    ctx.dialogs.showSetupScreen(title);
    if (!LoadScoringIndex(ctx.shell.dos, ctx.classData, ctx.shell.settings.dataDirectory)) {
        ctx.dialogs.scoringIndexNotLoaded();
        return false;
    }
    ctx.dialogs.scoringIndexLoaded();
    if (!skipClassSelection) {
        if (!AnyClassSlotUsed(ctx.classData)) {
            ctx.dialogs.noClassFile();
            return false;
        }
        if (!ctx.dialogs.chooseClasses()) return false;
    }
    ctx.dialogs.choosePrintMode();
    // An earlier return leaves the chart's letters as they were.
    ctx.chart.letters = ctx.classData.scale.letterSet;
    return true;
}

std::string ClassChartTitle(std::string_view subject, std::string_view period) {
    std::string title = "Subject:  ";
    title += subject;
    title += "  Period:  ";
    title += period;
    return title;
}

void AddTally(LetterTally& to, const LetterTally& from) {
    // Position 0 stands for no letter, so counting starts at 1; 4 in `to` and 3 in `from` give 7.
    for (int p = 1; p <= 13; ++p) to[p] = static_cast<std::int16_t>(to[p] + from[p]);
}

void SetOverallChart(ChartInput& chart, const LetterTally& overall) {
    chart.counts = overall;
    chart.largest = overall.largest();
    chart.title = "Overall Summary";
    // This step stays in the shared chart, so class charts must set their own again.
    chart.tickStep = 10;
}

}  // namespace mrl
