/*
 * Fills a folder with one scoring index, a class file for each of its slots and twelve period
 * summaries. The slot and the file of a class are tied together by className, which both loops
 * call with the same index. Names, scores and averages come from arithmetic on the loop counters,
 * with nothing random, so repeated runs lay out the same records and timings stay comparable.
 */
#include "bench/mrlreport/largest_data.h"

#include <string>
#include <vector>

#include "formats/data_files.h"
#include "tests/support/numbered.h"

namespace mrl::bench {

namespace {

constexpr int kStudents = 45, kPeriods = 12, kYearRecords = 4000;

std::string className(int c) { return testing::numbered("CLASS", c + 1); }

}  // namespace

void writeLargestData(const std::filesystem::path& dir) {
    datafiles::ScoringIndex index;
    for (int c = 0; c < kLargestClasses; ++c)
        index.slots.push_back({className(c), {{"TESTS", 50, '2'}, {"QUIZZES", 30, '3'}, {"HOMEWORK", 20, 'Y'}}});
    datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
    const char* categories[] = {"TESTS", "QUIZZES", "HOMEWORK"};
    for (int c = 0; c < kLargestClasses; ++c) {
        datafiles::ClassFile cls;
        cls.recordCount = 60;
        cls.subject = testing::numbered("Subject ", c + 1);
        // Cycles through 1 to 9, so the tenth class is in period 1 again.
        cls.period = std::to_string(c % 9 + 1);
        for (int a = 0; a < static_cast<int>(formats::classfile::kAssignments); ++a)
            cls.assignments.push_back({testing::numbered("A", a), categories[a % 3], a % 13 == 0 ? "++extra" : "", 100});
        for (int s = 0; s < kStudents; ++s) {
            datafiles::Student student{testing::numbered("Student ", s + 1)};
            // Scores run from 40 to 100: student 2, assignment 3, class 1 gives 34 + 21 + 1 = 56,
            // so 96.
            for (int a = 0; a < static_cast<int>(formats::classfile::kAssignments); ++a)
                student.scores.push_back(static_cast<std::int16_t>(40 + (s * 17 + a * 7 + c) % 61));
            cls.students.push_back(student);
        }
        datafiles::writeClassFile(dir / className(c), cls);
    }
    // 4000 records over 12 files (334 in periods 1 to 4, 333 after), every
    // class in every file.
    for (int p = 1; p <= kPeriods; ++p) {
        const int inFile = kYearRecords / kPeriods + (p <= kYearRecords % kPeriods ? 1 : 0);
        std::vector<datafiles::SummaryClass> classes;
        for (int c = 0; c < kLargestClasses; ++c) {
            datafiles::SummaryClass sc{testing::numbered("SUBJECT ", c + 1), std::to_string(c % 9 + 1), {}};
            // The first classes take the remainder: 334 records are 22 each with 4 over, so four
            // classes get 23 and eleven get 22. That stays below kStudents, so each name also
            // occurs in the class file.
            const int students = inFile / kLargestClasses + (c < inFile % kLargestClasses ? 1 : 0);
            for (int s = 0; s < students; ++s)
                sc.students.push_back({testing::numbered("Student ", s + 1), static_cast<std::int16_t>(50 + (s * 13 + p * 5 + c) % 51)});
            classes.push_back(sc);
        }
        datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(p), classes);
    }
}

}  // namespace mrl::bench
