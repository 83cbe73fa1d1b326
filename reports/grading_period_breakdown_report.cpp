// The second report: one grading period's summary file, a chart per class in
// file order and one that sums the file.
#include "base/text.h"
#include "classdata/scoring_index.h"
#include "reports/report_context.h"
#include "shell/dialogs.h"

namespace mrl {

void GradingPeriodBreakdownReport(ReportContext& ctx) {
    PeriodReading& reading = ctx.state.reading;
    ChartInput& chart = ctx.chart;
    reading.periodNumber = 0;
    chart.counts.clear();
    LetterTally overall;
    bool firstClass = true;
    chart.tickStep = 1;
    if (!RunReportSetup(ctx, "Graphical Display of Grading Period Breakdown by Letter Grade", true)) return;

    std::uint8_t period = 0;
    reading.periodNumber = 0;
    // Escape at the period prompt ends the report: there is no period to chart.
    if (!ByteEntry(ctx.shell, "Grading Period Graph", "Enter the Grading Period Number for your graph:  ", period, 2,
                   1, 12))
        return;
    reading.setPeriod(period);

    OpenPeriodSummary(ctx.shell.dos, reading);
    if (reading.readingDone) ErrorBox(ctx.shell, "Grading Period Summary file not found");
    chart.subtitle = "Grading Period:  " + std::to_string(reading.periodNumber);

    auto classStart = [&](const PeriodSummaryRecord& record) {
        if (firstClass) {
            firstClass = false;
            ctx.charts.startGraphics();
        } else {
            chart.largest = chart.counts.largest();
            ctx.charts.drawChart(chart);
            AddTally(overall, chart.counts);
            chart.counts.clear();
        }
        chart.title = ClassChartTitle(upperCase(record.subject.view()), upperCase(record.classPeriod.view()));
    };

    NextPeriodRecord(reading, classStart);
    while (!reading.readingDone) {
        // Student records ahead of the first class-start record belong to no
        // class; counting them would chart them before the graphics start.
        int p = firstClass ? 0 : LetterPositionOfScore(ctx.classData.scale, reading.currentRecord.periodGrade);
        if (p > 0) chart.counts[p] = static_cast<std::int16_t>(chart.counts[p] + 1);
        NextPeriodRecord(reading, classStart);
    }

    chart.largest = chart.counts.largest();
    if (chart.largest > 0) ctx.charts.drawChart(chart);
    AddTally(overall, chart.counts);

    SetOverallChart(chart, overall);
    if (chart.largest > 0) ctx.charts.drawChart(chart);

    ctx.charts.closeGraphics();
    reading.closeFile();
}

}  // namespace mrl
