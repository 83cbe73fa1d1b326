#pragma once
// The reports of the graph program, one row each: what the main menu shows
// (its text and hot letter), the title of the report's set-up, whether it
// asks for a period instead of a class choice, the routine that runs it and
// the name mrlreport knows it by. The menu, the graph program and mrlreport
// all read this table; a new report is its own file and one row here.
#include <array>
#include <string_view>

#include "reports/report_context.h"

namespace mrl {

enum class ReportKind { Current, Period, Year };

// What the grade a report charts a student by is: an average of scores
// (kept with its value before rounding), the grade one period's summary
// holds, or the mean of the periods' grades (each period listed).
enum class StudentGrade { Average, PeriodGrade, MeanOfPeriods };

struct ReportDefinition {
    ReportKind kind;
    std::string_view commandName;  // mrlreport's command for it
    std::string_view menuText;     // the main menu's item
    int hotPosition;               // the hot letter's place in menuText, from 1
    std::string_view title;        // the set-up screen's title
    bool asksPeriod;               // the breakdown of one period: no class choice
    StudentGrade grade;
    void (*run)(ReportContext&);
};

inline constexpr std::array<ReportDefinition, 3> kReports{{
    {ReportKind::Current, "current", "display Current grade average graphs", 9, "Current Grade Average Graphics", false,
     StudentGrade::Average, CurrentGradeAverageReport},
    {ReportKind::Period, "period", "display Prior period grade average graphs", 9,
     "Graphical Display of Grading Period Breakdown by Letter Grade", true, StudentGrade::PeriodGrade,
     GradingPeriodBreakdownReport},
    {ReportKind::Year, "year", "display Year-end grade average graphs", 9, "Year-To-Date Grade Average Graphics", false,
     StudentGrade::MeanOfPeriods, YearToDateReport},
}};

constexpr const ReportDefinition& reportDefinition(ReportKind kind) {
    for (const ReportDefinition& r : kReports)
        if (r.kind == kind) return r;
    return kReports[0];
}

// The set-up of the report's own row: its title, and its class choice unless
// it asks for a period.
inline bool ReportSetup(ReportContext& ctx, ReportKind kind) {
    const ReportDefinition& r = reportDefinition(kind);
    return ReportSetup(ctx, r.title, r.asksPeriod);
}

}  // namespace mrl
