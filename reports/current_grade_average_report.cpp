// The first report: a chart of the current averages of every chosen class,
// then one that sums them all.
#include "classdata/class_averages.h"
#include "classdata/class_file.h"
#include "classdata/scoring_index.h"
#include "reports/report_table.h"

namespace mrl {

namespace {

// A chosen class whose file cannot be read is charted as a class without
// students, under a title that names the file, so the teacher sees which
// file failed and no other class's students are counted twice.
std::string unreadableClassTitle(const CountedString<20>& fileName) {
    return "File:  " + fileName.str() + "  (cannot be read)";
}

}  // namespace

void CurrentGradeAverageReport(ReportContext& ctx) {
    LetterTally overall;
    if (!ReportSetup(ctx, ReportKind::Current)) {
        ctx.charts.closeGraphics();
        return;
    }
    ClassData& data = ctx.classData;
    ChartInput& chart = ctx.chart;
    ctx.charts.startGraphics();
    chart.subtitle = "Current Grading Period";
    for (int slot = 0; slot < kClassSlots; ++slot) {
        if (data.slots[static_cast<std::size_t>(slot)].fileName.empty()) continue;
        data.students = StudentTable{};
        const ClassSlot& classSlot = data.slots[static_cast<std::size_t>(slot)];
        bool read = LoadClassAverages(ctx.shell.dos, data, slot);
        if (!read) ctx.observe().classFileUnreadable(classSlot.fileName);
        LetterTally tally;
        for (int s = 0; s < data.students.studentCount; ++s) {
            const auto i = static_cast<std::size_t>(s);
            if (data.students.studentName[i].empty()) continue;
            int p = LetterPositionOfScore(data.scale, data.students.average[i]);
            if (p > 0) tally[p] = static_cast<std::int16_t>(tally[p] + 1);
            ctx.observe().countedStudent(CountedStudent{CountedString<24>(data.students.studentName[i].view()),
                                                        data.students.average[i], data.students.unrounded[i], p, {}});
        }
        AddTally(overall, tally);
        chart.largest = tally.largest();
        chart.tickStep = 1;
        chart.counts = tally;
        chart.title = read ? ClassChartTitle(data.header.subject.view(), data.header.period.view())
                           : unreadableClassTitle(classSlot.fileName);
        ctx.charts.drawChart(chart);
    }
    SetOverallChart(chart, overall);
    ctx.observe().overallChartFollows();
    ctx.charts.drawChart(chart);
    ctx.charts.closeGraphics();
}

}  // namespace mrl
