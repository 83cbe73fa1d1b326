#pragma once
// What a report counts and passes over beyond what its charts show: the
// students behind each bar, the files and records it leaves out, and why it
// ends before its charts. The interactive program watches none of it; a
// program that writes the charts as files does.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/counted_string.h"
#include "base/real6.h"

namespace mrl {

// One student (or one period record) counted for the chart being gathered.
struct CountedStudent {
    CountedString<24> name;  // as stored in the data file
    // The whole number the letter is looked up for: the current average, the
    // period grade, or the rounded mean of the period grades.
    std::int16_t average = 0;
    // The value before rounding, in the reports' own precision (the period
    // grade itself in the breakdown report).
    Real6 unrounded;
    int letterPosition = 0;  // in the letter set; 0: earns no letter
    // Year to date: each period counted and its grade, in period order.
    std::vector<std::pair<std::uint8_t, std::int16_t>> periods;
};

class ReportObserver {
public:
    virtual ~ReportObserver() = default;
    // A student is counted (or found to earn no letter) for the next class chart.
    virtual void countedStudent(const CountedStudent& student) { (void)student; }
    // The next chart is the summary of all classes.
    virtual void overallChartFollows() {}
    // A file or record the report passes over without a word to the teacher.
    virtual void passedOver(std::string_view what) { (void)what; }
    // A chosen class whose file cannot be read as a class grading file.
    virtual void classFileUnreadable(const CountedString<20>& fileName) { (void)fileName; }
    // The report ends before its first chart because of its data; `why` is
    // empty when the error box has already said it.
    virtual void endsWithoutCharts(std::string_view why) { (void)why; }
};

}  // namespace mrl
