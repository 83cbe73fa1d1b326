// The third report: every selected class's students averaged over all
// grading periods so far. All summary records of the selected classes are
// gathered into the sort engine, ordered by class, student and period, and
// taken back one student at a time.
#include "base/program_exit.h"
#include "base/real6.h"
#include "classdata/class_file.h"
#include "classdata/scoring_index.h"
#include "platform/sort/sort_engine.h"
#include "reports/report_table.h"
#include "reports/year_sort_record.h"
#include "shell/dialogs.h"

namespace mrl {

namespace {

constexpr std::size_t kMaxSortRecords = 4000;
constexpr ErrorClass kSortingClass = 3;

// A summary class is selected when a validated class file of the run has
// its subject and period. Emptied header copies (slots without a valid file)
// select nothing, not even a class whose subject and period are both empty.
bool classIsSelected(const ClassData& data, const ClassListEntry& entry) {
    for (const SlotHeader& header : data.slotHeaders) {
        CountedString<14> subject = header.subject();
        CountedString<4> period = header.period();
        if (subject.empty() && period.empty()) continue;
        if (subject == entry.subject && period == entry.classPeriod) return true;
    }
    return false;
}

// The output step's state while the sorted records are walked.
struct StudentWalk {
    StudentWalk(ReportContext& c, LetterTally& o) : ctx(c), overall(o) {}
    ReportContext& ctx;
    LetterTally& overall;
    std::uint8_t currentClass = 0;
    bool haveStudent = false;
    CountedString<24> currentStudent;
    std::int16_t periodsCounted = 0;
    std::int16_t gradeSum = 0;
    // The student handed to the observer; its list of periods counted (each
    // with its grade) is kept from student to student, its room reused.
    CountedStudent counted;
    LetterTally classTally;

    void FinishStudent() {
        std::int64_t average = 0;
        Real6 mean;
        if (periodsCounted != 0) {
            mean = Real6::fromInt(gradeSum) / Real6::fromInt(periodsCounted);
            average = mean.round();
        }
        int p = LetterPositionOfScore(ctx.classData.scale, static_cast<std::int16_t>(average));
        if (p > 0) classTally[p] = static_cast<std::int16_t>(classTally[p] + 1);
        counted.name = currentStudent;
        counted.average = static_cast<std::int16_t>(average);
        counted.unrounded = mean;
        counted.letterPosition = p;
        ctx.observe().countedStudent(counted);
        counted.periods.clear();
    }

    void ChartYearClass() {
        ChartInput& chart = ctx.chart;
        chart.counts = classTally;
        AddTally(overall, classTally);
        chart.largest = classTally.largest();
        chart.tickStep = 1;
        const ClassListEntry& entry = ctx.state.reading.classList.at(currentClass);
        chart.title = ClassChartTitle(entry.subject.view(), entry.classPeriod.view());
        ctx.charts.drawChart(chart);
    }

    void ChartSortedStudents(SortEngine& engine) {
        classTally.clear();
        currentClass = 0;
        haveStudent = false;
        // Each record is read where the engine holds it.
        while (const std::uint8_t* next = engine.retrieveInPlace()) {
            const YearSortImage record{next};
            if (record.classNumber() != currentClass) {
                if (currentClass != 0) {
                    FinishStudent();
                    ChartYearClass();
                }
                currentClass = record.classNumber();
                haveStudent = false;
                classTally.clear();
            }
            if (!haveStudent || record.studentName() != currentStudent.view()) {
                if (haveStudent) FinishStudent();
                periodsCounted = 0;
                gradeSum = 0;
                counted.periods.clear();
                currentStudent = record.studentName();
                haveStudent = true;
            }
            ++periodsCounted;
            gradeSum = static_cast<std::int16_t>(gradeSum + record.periodGrade());
            counted.periods.emplace_back(record.gradingPeriod(), record.periodGrade());
        }
        // No record at all: no class to finish; only the overall chart follows.
        if (currentClass != 0) {
            FinishStudent();
            ChartYearClass();
        }
    }
};

[[noreturn]] void sortingFailure(ReportContext& ctx, std::uint16_t status) {
    ctx.observe().endsWithoutCharts(status == 0 ? "the grading period files hold more than 4000 student records of "
                                                  "the selected classes, more than the sort takes"
                                                : "the sort has no room for its working storage");
    // The message is shown on the text screen, not over the chart screen.
    ctx.charts.closeGraphics();
    ErrorReport(ctx.shell, kSortingClass, status);
    throw ProgramExit{0, "", ""};  // ErrorReport with a non-zero class does not return
}

}  // namespace

void YearToDateReport(ReportContext& ctx) {
    PeriodReading& reading = ctx.state.reading;
    ChartInput& chart = ctx.chart;
    StartYearWalk(reading);
    chart.tickStep = 1;
    LetterTally overall;

    if (!ReportSetup(ctx, ReportKind::Year)) return;
    ErrorBoxFn errorBox = [&ctx](const std::string& message) { ctx.dialogs.showError(message); };
    if (!ValidateClassFiles(ctx.shell.dos, ctx.classData, errorBox)) {
        ctx.observe().endsWithoutCharts("");
        return;
    }
    {
        auto first = ctx.shell.dos.openRecords("YEAREND.!01", PeriodSummaryRecord::kSize);
        if (!first) {
            ctx.observe().endsWithoutCharts("\"YEAREND.!01\" not found: there is no grading period to average");
            return;
        }
        first->close();
    }

    ctx.charts.startGraphics();
    ctx.charts.showNotice("Sorting....Please Wait");
    chart.subtitle = "Final Grade Average";

    ClassSelection selected = [&ctx](const ClassListEntry& entry) { return classIsSelected(ctx.classData, entry); };
    StudentWalk walk(ctx, overall);
    auto feed = [&](SortEngine& engine) {
        NextSelectedStudent(ctx.shell.dos, reading, selected);
        // Each YearSortRecord goes to the engine as its image, written from
        // the reading's fields straight into the engine's storage.
        auto writeRecord = [&reading](std::uint8_t* image) {
            writeYearSortImage(image, reading.currentClass, reading.currentPeriod, reading.currentRecord.studentName,
                               reading.currentRecord.periodGrade);
        };
        while (!reading.walkFinished) {
            if (!engine.releaseInPlace(writeRecord)) {
                reading.closeFile();
                sortingFailure(ctx, 0);
            }
            NextSelectedStudent(ctx.shell.dos, reading, selected);
        }
    };
    auto before = [](const void* a, const void* b) {
        return YearImageBefore(static_cast<const std::uint8_t*>(a), static_cast<const std::uint8_t*>(b));
    };
    auto output = [&walk](SortEngine& engine) { walk.ChartSortedStudents(engine); };
    int status = sortRecords(kMaxSortRecords, YearSortRecord::kSize, feed, before, output);
    if (status != 0) sortingFailure(ctx, 1);

    SetOverallChart(chart, overall);
    ctx.observe().overallChartFollows();
    ctx.charts.drawChart(chart);
    ctx.charts.closeGraphics();
}

}  // namespace mrl
