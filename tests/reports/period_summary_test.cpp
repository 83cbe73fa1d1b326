/*
 * Runs the walk over period summary files, and the reading of one such file, against small files
 * written into the fixture's data folder. walkAll starts the walk, steps it until walkFinished and
 * turns what it hands on into strings, so a test compares one list. The walk keeps its position
 * and its class list in state.reading, which the tests look at again afterwards. The files must
 * exist before the walk starts. The last test opens a single period instead and notes when the
 * class-start step is called.
 */
#include "report_fixture.h"
#include "tests/support/numbered.h"

namespace mrl::testing {
namespace {

using PeriodWalk = ReportFixture;

// Every record the walk hands on, as "period:class:name".
std::vector<std::string> walkAll(Dos& dos, PeriodReading& reading, const ClassSelection& selected) {
    std::vector<std::string> seen;
    StartYearWalk(reading);
    // The bound turns a walk that never finishes into a failed comparison instead of a test that
    // hangs.
    for (int guard = 0; guard < 100000; ++guard) {
        NextSelectedStudent(dos, reading, selected);
        // Checked before the record is used, because the call that finishes the walk hands on no
        // student.
        if (reading.walkFinished) break;
        seen.push_back(std::to_string(reading.currentPeriod) + ":" + std::to_string(reading.currentClass) + ":" +
                       reading.currentRecord.studentName.str());
    }
    return seen;
}

const ClassSelection kAll = [](const ClassListEntry&) { return true; };

TEST_F(PeriodWalk, StopsAtTheFirstMissingPeriodAndPassesOverEmptyFiles) {
    summary(1, {});
    summary(2, {{"MATH", "2", {{"Ann", 90}}}});
    summary(3, {{"math", "2", {{"Bo", 80}}}, {"MATH", "3", {{"Cy", 70}}}});
    // Period 4 has no file, so the walk ends there and never reaches this one, while the empty
    // file of period 1 is merely passed over.
    summary(5, {{"MATH", "2", {{"Never", 80}}}});
    auto seen = walkAll(*dos, state.reading, kAll);
    EXPECT_EQ(seen, (std::vector<std::string>{"2:1:Ann", "3:1:Bo", "3:2:Cy"}));
    // "math" 2 and "MATH" 2 are one class: Bo comes back under number 1, and the entry keeps the
    // spelling MATH.
    EXPECT_EQ(state.reading.classList.count, 2);
    EXPECT_EQ(state.reading.classList.at(1).subject.str(), "MATH");
    EXPECT_EQ(state.reading.classList.at(2).classPeriod.str(), "3");
    EXPECT_EQ(state.reading.recordsLeft, 9999);
}

TEST_F(PeriodWalk, PassesOverClassesNotSelectedAndNeverReadsARemainder) {
    auto image = datafiles::periodSummaryImage(
        {{"MATH", "2", {{"Ann", 90}}}, {"HIST", "1", {{"Zed", 99}, {"Yo", 98}}}, {"ART", "5", {{"Bo", 80}}}});
    image.resize(image.size() + 20, '+');  // a part record at the end
    datafiles::writeBytes(dir / "YearEnd.!01", image);
    ClassSelection notHistory = [](const ClassListEntry& e) { return e.subject.str() != "HIST"; };
    auto seen = walkAll(*dos, state.reading, notHistory);
    // HIST is not handed on but still takes number 2, so ART is class 3.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1:Ann", "1:3:Bo"}));
}

TEST_F(PeriodWalk, FilesThatBreakTheFormatNeverHandOnAClassStart) {
    // Students before the first class, a class without students at the end of a file.
    datafiles::Bytes image(44, 0);
    image[1] = 3;
    image[2] = 'O';
    image[3] = 'd';
    image[4] = 'd';
    auto rest = datafiles::periodSummaryImage({{"MATH", "2", {{"Ann", 90}}}, {"ART", "5", {}}});
    image.insert(image.end(), rest.begin(), rest.end());
    datafiles::writeBytes(dir / "YearEnd.!01", image);
    summary(2, {{"ART", "5", {{"Bo", 80}}}});
    auto seen = walkAll(*dos, state.reading, kAll);
    // The student Odd belongs to no class and is dropped. ART gets number 2 in the first file even
    // without students, and Bo is found under that number in the second.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1:Ann", "2:2:Bo"}));
}

TEST_F(PeriodWalk, SixteenthClassTakesThePlaceOfOneNotSelected) {
    std::vector<datafiles::SummaryClass> classes;
    for (int i = 1; i <= 16; ++i) classes.push_back({numbered("C", i), "1", {{numbered("S", i), 90}}});
    summary(1, classes);
    ClassSelection selected = [](const ClassListEntry& e) { return e.subject.str() == "C1" || e.subject.str() == "C16"; };
    auto seen = walkAll(*dos, state.reading, selected);
    // S16 comes back under number 2, the place C2 held; C1 is selected and keeps its own.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:1:S1", "1:2:S16"}));
}

TEST_F(PeriodWalk, AllNinetyNinePeriodsEndTheWalk) {
    for (int p = 1; p <= 99; ++p) summary(p, {{"MATH", "2", {{"Ann", 90}}}});
    auto seen = walkAll(*dos, state.reading, kAll);
    EXPECT_EQ(seen.size(), 99u);
    // Tells a real end of the walk from one forced by the guard in walkAll.
    EXPECT_TRUE(state.reading.walkFinished);
}

TEST_F(PeriodWalk, SinglePeriodReadingRunsTheClassStartStep) {
    summary(7, {{"MATH", "2", {{"Ann", 90}, {"Bo", 80}}}, {"ART", "5", {{"Cy", 70}}}});
    state.reading.setPeriod(7);
    EXPECT_EQ(state.reading.periodText.str(), "07");
    OpenPeriodSummary(*dos, state.reading);
    ASSERT_FALSE(state.reading.readingDone);
    std::vector<std::string> events;
    auto step = [&](const PeriodSummaryRecord& r) { events.push_back(std::string("+").append(r.subject.view())); };
    // The first record is fetched before the loop, so readingDone is tested before currentRecord
    // is used.
    for (NextPeriodRecord(state.reading, step); !state.reading.readingDone; NextPeriodRecord(state.reading, step))
        events.push_back(state.reading.currentRecord.studentName.str());
    EXPECT_EQ(events, (std::vector<std::string>{"+MATH", "Ann", "Bo", "+ART", "Cy"}));
    state.reading.closeFile();
}

}  // namespace
}  // namespace mrl::testing
