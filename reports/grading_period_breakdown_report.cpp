// The second report: one grading period's summary file, a chart per class in
// file order and one that sums the file.
#include "base/text.h"
#include "classdata/scoring_index.h"
#include "reports/report_table.h"

namespace mrl {

void GradingPeriodBreakdownReport(ReportContext& ctx) {
    PeriodReading& reading = ctx.state.reading;
    ChartInput& chart = ctx.chart;
    reading.periodNumber = 0;
    chart.counts.clear();
    LetterTally overall;
    bool firstClass = true;
    chart.tickStep = 1;
    if (!ReportSetup(ctx, ReportKind::Period)) return;

    std::uint8_t period = 0;
    reading.periodNumber = 0;
    // Escape at the period prompt ends the report: there is no period to chart.
    if (!ctx.dialogs.askPeriod(period)) return;
    reading.setPeriod(period);

    OpenPeriodSummary(ctx.shell.dos, reading);
    const bool opened = !reading.readingDone;
    const std::string fileName = periodSummaryFileName(reading.periodText);
    if (!opened) {
        ctx.dialogs.showError("Grading Period Summary file not found");
        ctx.observe().endsWithoutCharts("");
    }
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
        const PeriodSummaryRecord& record = reading.currentRecord;
        int p = firstClass ? 0 : LetterPositionOfScore(ctx.classData.scale, record.periodGrade);
        if (p > 0) chart.counts[p] = static_cast<std::int16_t>(chart.counts[p] + 1);
        if (firstClass)
            ctx.observe().passedOver(fileName + ": a student record before the first class-start record belongs to no class");
        else
            ctx.observe().countedStudent(CountedStudent{CountedString<24>(record.studentName.view()), record.periodGrade,
                                                        Real6::fromInt(record.periodGrade), p, {}});
        NextPeriodRecord(reading, classStart);
    }

    chart.largest = chart.counts.largest();
    if (chart.largest > 0)
        ctx.charts.drawChart(chart);
    else if (firstClass && opened)
        ctx.observe().passedOver(fileName + ": no class-start record: there is no class to chart");
    else if (!firstClass)
        ctx.observe().passedOver(fileName + ": the last class (" + chart.title.str() +
                                 ") has no student who earns a letter and gets no chart");
    AddTally(overall, chart.counts);

    SetOverallChart(chart, overall);
    if (chart.largest > 0) {
        ctx.observe().overallChartFollows();
        ctx.charts.drawChart(chart);
    }

    ctx.charts.closeGraphics();
    reading.closeFile();
}

}  // namespace mrl
