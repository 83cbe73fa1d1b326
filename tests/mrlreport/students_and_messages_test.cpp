// The students behind each bar, and one line on standard error for each
// thing the chart screen passes over in silence, while the charts stay what
// the report shows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>

#include "tests/mrlreport/data_sets.h"
#include "tests/mrlreport/png_pixels.h"
#include "tests/mrlreport/run_mrlreport.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using nlohmann::json;
using testing::runReportProgram;

// Runs the program, expects exit code 0 and parses its standard output, so a run that prints
// anything else there throws. The check is an EXPECT because gtest's ASSERT cannot be used in a
// function that returns a value. The run is copied to keep before the parse, for callers that also
// check standard error.
json runJson(const std::vector<std::string>& args, testing::ReportRun* keep = nullptr) {
    testing::ReportRun run = runReportProgram(args);
    EXPECT_EQ(run.code, 0) << run.err;
    if (keep) *keep = run;
    return json::parse(run.out);
}

TEST(Students, CurrentReportListsEveryStudentWithTheAverageBeforeAndAfterRounding) {
    testing::TempFolder tmp{"mrl-report-students"};
    const auto d = tmp.dir("data");
    datafiles::ScoringIndex index;
    index.scale = testing::tenPointScale();
    index.scale.cutoffs[12] = 50;  // below 50 earns no letter
    // A single category with the full weight of 100 makes the average simply points earned over
    // points possible: Ann's 8 + 45 = 53 out of 10 + 50 = 60.
    index.slots.push_back({"POINTS", {{"TESTS", 100}}});
    datafiles::writeScoringIndex(d / "Scoring.!!!", index);
    datafiles::ClassFile cls;
    cls.subject = "Physics";
    cls.period = "3";
    cls.gradingMethod = "P";
    cls.assignments = {{"Quiz", "TESTS", "", 10}, {"Test", "TESTS", "", 50}};
    // 53 of 60 is 88.33..., 88; 90 of 100 no: 5 of 10 and 20 of 50 is 41.66..., no letter.
    cls.students = {{"Ann Lee", {8, 45}}, {"", {}}, {"Bo Park", {5, 20}}};
    datafiles::writeClassFile(d / "POINTS", cls);

    testing::ReportRun run;
    const json doc = runJson({"current", "--data", d}, &run);
    EXPECT_EQ(doc["program"], "mrlreport");
    EXPECT_EQ(doc["report"], "current");
    EXPECT_EQ(doc["data"], d.string());
    ASSERT_EQ(doc["charts"].size(), 2u);
    const json& students = doc["charts"][0]["students"];
    // Three students were written, but the one with no name and no scores is left out of the list.
    ASSERT_EQ(students.size(), 2u);
    EXPECT_EQ(students[0]["name"], "Ann Lee");
    EXPECT_EQ(students[0]["average"], 88);
    // 88.333... has no finite form, so the number is compared within a tolerance and the text by
    // its leading digits.
    EXPECT_NEAR(students[0]["real6"].get<double>(), 88.3333333333, 1e-9);
    EXPECT_TRUE(students[0]["exact"].get<std::string>().starts_with("88.333333333")) << students[0]["exact"];
    EXPECT_EQ(students[0]["letter"], "B");
    EXPECT_EQ(students[1]["name"], "Bo Park");
    // 41.66... rounds up to 42, which is still under the cutoff of 50, so the letter is null
    // rather than an empty string.
    EXPECT_EQ(students[1]["average"], 42);
    EXPECT_TRUE(students[1]["letter"].is_null());
    // The overall chart lists every student counted in the run.
    EXPECT_EQ(doc["charts"][1]["students"], students);
    // The student without a letter is told of; the chart counts only Ann.
    EXPECT_EQ(doc["charts"][0]["counts"], json({0, 1, 0, 0, 0}));
    // Bo Park is listed in both the class chart and the overall chart, yet is told of once.
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_EQ(run.errLines()[0], "mrlreport: " + d.string() +
                                     ": Subject:  Physics  Period:  3: Bo Park: average 42 earns no letter");
}

TEST(Students, BreakdownListsEveryRecordCountedAndYearListsThePeriodsCounted) {
    testing::TempFolder tmp{"mrl-report-students"};
    const auto d = tmp.dir("data");
    testing::writeYearWorkedCase(d);

    const json period = runJson({"period", "2", "--data", d});
    ASSERT_EQ(period["charts"].size(), 3u);
    // Comparing the whole array fixes the order of the students and the fields of each, and shows
    // that no other field is written.
    EXPECT_EQ(period["charts"][1]["students"],
              json::parse(R"([{"name":"Bo","periodGrade":90,"letter":"A"},{"name":"Cy","periodGrade":59,"letter":"F"}])"));
    // The last chart is the overall one; it holds the records of both classes, so two more than
    // the class above.
    EXPECT_EQ(period["charts"][2]["students"].size(), 4u);

    const json year = runJson({"year", "--data", d});
    ASSERT_EQ(year["charts"].size(), 3u);
    // Sorted by name as the sort engine orders them: upper case before lower case.
    const json& math = year["charts"][0]["students"];
    ASSERT_EQ(math.size(), 3u);
    EXPECT_EQ(math[0]["name"], "Ann");
    // The grades 89 and 90 average to 89.5, which rounds up to 90 and so lifts the letter to A. A
    // binary fraction holds 89.5 exactly, so real6 can be compared without a tolerance.
    EXPECT_EQ(math[0]["periods"], json::parse(R"([{"period":1,"grade":89},{"period":2,"grade":90}])"));
    EXPECT_EQ(math[0]["real6"], 89.5);
    EXPECT_EQ(math[0]["exact"], "89.5");
    EXPECT_EQ(math[0]["average"], 90);
    EXPECT_EQ(math[0]["letter"], "A");
    EXPECT_EQ(math[1]["name"], "Cy");
    // "ann" is a student apart from "Ann", since names that differ in case are not merged. She has
    // one period in the list: a period without a grade for her is left out, not written as null or
    // 0.
    EXPECT_EQ(math[2]["name"], "ann");
    EXPECT_EQ(math[2]["periods"], json::parse(R"([{"period":1,"grade":70}])"));
}

TEST(Messages, WhatTheChartScreenPassesOverIsOneLineEach) {
    testing::TempFolder tmp{"mrl-report-messages"};
    const auto d = tmp.dir("data");
    // Both classes are written first and one file is then deleted, so the index still names GONE
    // when the reports look for it.
    testing::writeSimpleClasses(d, {{"CLASS1", "Math", "1", {{"Ann", 95}}}, {"GONE", "Art", "2", {{"Bo", 80}}}});
    std::filesystem::remove(d / "GONE");
    // A period file whose first record is a student's, and whose last class earns no letter.
    datafiles::Bytes summary = datafiles::periodSummaryImage({{"X", "1", {{"Stray", 90}}}});
    // The image starts with the class-start record. Cutting off that one record leaves Stray's at
    // the front with no class before it, and the complete MATH class appended next gives the
    // report something to chart.
    summary.erase(summary.begin(), summary.begin() + formats::summary::kRecordSize);
    const auto rest = datafiles::periodSummaryImage({{"MATH", "1", {{"Ann", 95}}}});
    summary.insert(summary.end(), rest.begin(), rest.end());
    datafiles::writeBytes(d / "YearEnd.!01", summary);

    testing::ReportRun current;
    const json doc = runJson({"current", "--data", d}, &current);
    // The unreadable class keeps its place in the current report: Math, GONE and the overall
    // summary make three.
    ASSERT_EQ(doc["charts"].size(), 3u);
    EXPECT_EQ(doc["charts"][1]["title"], "File:  GONE  (cannot be read)");
    EXPECT_EQ(current.errLines(),
              std::vector<std::string>{"mrlreport: " + d.string() +
                                       ": \"GONE\" cannot be read as a class grading file (not found); charted without students"});

    testing::ReportRun period;
    const json p = runJson({"period", "1", "--data", d}, &period);
    // The stray record makes no chart of its own: MATH and the overall summary are the two.
    ASSERT_EQ(p["charts"].size(), 2u);
    EXPECT_EQ(period.errLines(),
              std::vector<std::string>{"mrlreport: " + d.string() +
                                       ": YearEnd.!01: a student record before the first class-start record belongs to no class"});

    // Year to date: the missing class file is told of, the report goes on with the other.
    testing::ReportRun year;
    const json y = runJson({"year", "--data", d}, &year);
    // Here the missing class gets no chart at all, unlike in the current report, so Math and the
    // overall summary are left.
    ASSERT_EQ(y["charts"].size(), 2u);
    EXPECT_EQ(year.errLines(), std::vector<std::string>{"mrlreport: " + d.string() + ": \"GONE\" not found"});
}

TEST(Messages, APeriodFileAfterAMissingOneIsNeverReadAndThatIsSaid) {
    testing::TempFolder tmp{"mrl-report-messages"};
    const auto d = tmp.dir("data");
    testing::writeYearWorkedCase(d);
    // Writing period 4 while period 3 is absent makes the gap. The grade of 10 would show up as a
    // third entry in Ann's periods if the file were read. The name is in upper case here, yet the
    // message below gives it as YearEnd.!04.
    datafiles::writePeriodSummary(d / "YEAREND.!04", {{"MATH", "2", {{"Ann", 10}}}});
    testing::ReportRun run;
    const json doc = runJson({"year", "--data", d}, &run);
    EXPECT_EQ(doc["charts"][0]["students"][0]["periods"].size(), 2u);  // periods 1 and 2 only
    EXPECT_EQ(run.errLines(),
              std::vector<std::string>{"mrlreport: " + d.string() +
                                       ": YearEnd.!04 is never read: the year-to-date report stops at the missing "
                                       "YearEnd.!03"});
}

TEST(Messages, AClassFileOfAnotherLengthAndAPeriodFileWithoutClassesAreSaid) {
    testing::TempFolder tmp{"mrl-report-messages"};
    const auto d = tmp.dir("data");
    testing::writeSimpleClasses(d, {{"CLASS1", "Math", "1", {{"Ann", 95}}}});
    // The good class file is overwritten with one record more than the shorter accepted length: 46
    // records of 128 bytes are 5888 bytes. The index stays as it was and still lists the class.
    datafiles::writeBytes(d / "CLASS1", datafiles::Bytes(46 * formats::classfile::kRecordSize, 0));
    // An empty file is not a missing one: it opens, but has no record to start a class.
    datafiles::writeBytes(d / "YearEnd.!01", {});
    testing::ReportRun current, period;
    // The class that cannot be read is still charted, and the overall summary follows it.
    EXPECT_EQ(runJson({"current", "--data", d}, &current)["charts"].size(), 2u);
    EXPECT_EQ(current.errLines(),
              std::vector<std::string>{"mrlreport: " + d.string() +
                                       ": \"CLASS1\" cannot be read as a class grading file (not a class grading file: "
                                       "5888 bytes (46 records of 128 bytes) where 45 or 60 records are read); charted "
                                       "without students"});
    // With no class there is not even an overall summary. The run still ends with exit code 0,
    // which runJson checks, and the charts array is empty.
    EXPECT_EQ(runJson({"period", "1", "--data", d}, &period)["charts"].size(), 0u);
    EXPECT_EQ(period.errLines(), std::vector<std::string>{"mrlreport: " + d.string() +
                                                          ": YearEnd.!01: no class-start record: there is no class to "
                                                          "chart"});
}

TEST(Messages, TheLastClassWithoutALetterGetsNoChartAndALine) {
    testing::TempFolder tmp{"mrl-report-messages"};
    const auto d = tmp.dir("data");
    datafiles::ScoringIndex index;
    index.scale = testing::tenPointScale();
    index.scale.cutoffs[12] = 50;
    datafiles::writeScoringIndex(d / "Scoring.!!!", index);
    // The order matters: ART has to be the last class, since the message is about the last one.
    // Bo's 10 lies under the cutoff of 50, so nobody in it earns a letter.
    datafiles::writePeriodSummary(d / "YearEnd.!05", {{"MATH", "1", {{"Ann", 95}}}, {"ART", "2", {{"Bo", 10}}}});
    testing::ReportRun run;
    const json doc = runJson({"period", "5", "--data", d}, &run);
    // MATH and the overall summary remain; ART would have stood between them.
    ASSERT_EQ(doc["charts"].size(), 2u);
    EXPECT_EQ(doc["charts"][1]["title"], "Overall Summary");
    // One line says it all: its students are in no chart.
    const auto lines = run.errLines();
    // Bo gets no line of his own about the missing letter, as a student in a charted class would.
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_NE(lines[0].find("last class (Subject:  ART  Period:  2) has no student who earns a letter"),
              std::string::npos);
}

TEST(Output, CsvHasOneRowPerChartAndLetterAndJsonGoesToStandardOutput) {
    testing::TempFolder tmp{"mrl-report-output"};
    const auto d = tmp.dir("data");
    // The comma and the quotes in the subject force the CSV title into quotes, with each inner
    // quote doubled.
    testing::writeSimpleClasses(d, {{"CLASS1", "Math, \"hon\"", "1", {{"Ann", 95}, {"Bo", 85}}}});
    const auto run = runReportProgram({"current", "--data", d, "--format", "csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Without --out the CSV goes to standard output. Letters nobody earned keep their row with a
    // count of 0, so each chart has five rows. The largest count is 1 in both charts, yet tickStep
    // is 1 for the class and 10 for the overall summary. Lines end in CR LF.
    EXPECT_EQ(run.out,
              "report,chart,title,subtitle,letter,count,largest,tickStep\r\n"
              "current,1,\"Subject:  Math, \"\"hon\"\"  Period:  1\",Current Grading Period,A,1,1,1\r\n"
              "current,1,\"Subject:  Math, \"\"hon\"\"  Period:  1\",Current Grading Period,B,1,1,1\r\n"
              "current,1,\"Subject:  Math, \"\"hon\"\"  Period:  1\",Current Grading Period,C,0,1,1\r\n"
              "current,1,\"Subject:  Math, \"\"hon\"\"  Period:  1\",Current Grading Period,D,0,1,1\r\n"
              "current,1,\"Subject:  Math, \"\"hon\"\"  Period:  1\",Current Grading Period,F,0,1,1\r\n"
              "current,2,Overall Summary,Current Grading Period,A,1,1,10\r\n"
              "current,2,Overall Summary,Current Grading Period,B,1,1,10\r\n"
              "current,2,Overall Summary,Current Grading Period,C,0,1,10\r\n"
              "current,2,Overall Summary,Current Grading Period,D,0,1,10\r\n"
              "current,2,Overall Summary,Current Grading Period,F,0,1,10\r\n");

    const auto help = runReportProgram({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: mrlreport current")) << help.out;
    // --version is answered even after a report name, and no --data is needed for it.
    const auto version = runReportProgram({"current", "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("mrlreport (Marklore) ")) << version.out;
}

TEST(Output, OnlyTheChosenClassesAreChartedInTheIndexOrder) {
    testing::TempFolder tmp{"mrl-report-classes"};
    const auto d = tmp.dir("data");
    testing::writeDemoData(d);
    // The classes are asked for in the reverse of their index order, so a program that followed
    // the argument would put Chemistry first. The third chart is the overall summary.
    const json doc = runJson({"current", "--data", d, "--classes", "chem,algebra1"});
    ASSERT_EQ(doc["charts"].size(), 3u);
    EXPECT_EQ(doc["charts"][0]["title"], "Subject:  Algebra I  Period:  1");
    EXPECT_EQ(doc["charts"][1]["title"], "Subject:  Chemistry  Period:  7");
}

TEST(Output, AdapterPrintModeAndOnePdfPagePerChart) {
    testing::TempFolder tmp{"mrl-report-pictures"};
    const auto d = tmp.dir("data");
    testing::writeBreakdownWorkedCase(d);
    const auto out = tmp.root() / "out";
    const auto run = testing::runReportProgram(
        {"period", "3", "--data", d, "--out", out, "--format", "png,prn,pdf", "--adapter", "cga", "--print-mode", "I"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The png and prn files carry the period and the chart number, both in two digits; the pdf
    // holds all the charts and so carries the period alone. The whole listing is compared, so a
    // leftover temporary file would fail it.
    EXPECT_EQ(testing::folderEntries(out),
              (std::vector<std::string>{"period-03-01.png", "period-03-01.prn", "period-03-02.png", "period-03-02.prn",
                                        "period-03-03.png", "period-03-03.prn", "period-03.pdf"}));
    // CGA: 640 x 200 in two colours; mode I leads with ESC A 8 ESC 2.
    Framebuffer blank(640, 200);
    blank.setTwoColour(true);
    // The comparison looks at the size before the pixels. An answer that starts with "pixel"
    // therefore shows two things at once: the picture is 640 x 200, and something is drawn on it.
    EXPECT_EQ(testing::firstPixelDifference(testing::readFile(out / "period-03-01.png"), blank).substr(0, 5), "pixel");
    const std::string prn = testing::readFile(out / "period-03-01.prn");
    // The literal is split after each \x1b because a hex escape takes in every hex digit that
    // follows: the A and the 2 would otherwise become part of the number.
    EXPECT_TRUE(prn.starts_with(std::string("\x1b" "A\x08\x1b" "2\r\n"))) << prn.substr(0, 8);
    const std::string pdf = testing::readFile(out / "period-03.pdf");
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    // The character after "Page" must not be an s, so that the page tree's own /Type /Pages entry
    // is not counted as a page.
    const std::regex page("/Type /Page[^s]");
    // The distance between the two iterators is the number of matches: three charts, three pages.
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 3);
}

}  // namespace
}  // namespace mrl
