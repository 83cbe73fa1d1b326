/*
 * Checks that class data survives the way through the importer and that closing a period writes
 * what the reports read. The round trip tests take a view of a class through the programs' own
 * readers, export it to CSV, import that over the same class and compare the view again, with the
 * raw bytes as a stricter check where they must match. The period tests close a period on a fresh
 * copy of the demo data and compare the new file with the current averages and charts. Views must
 * be taken before the import, since it replaces the file in place.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <sstream>

#include "classdata/class_file.h"
#include "import_fixture.h"
#include "reports/period_summary.h"
#include "tests/support/demo_data.h"

namespace mrl {
namespace {

using testing::TempFolder;

// Everything the programs read of one slot's class file, as text: the
// header fields, all 42 assignments as resolved against the slot, and the
// students with their scores.
std::string readerView(const std::filesystem::path& dir, int slot) {
    auto dos = testing::dosOn(dir);
    ClassData data;
    // A failure to load becomes the text of the view, so it shows in the comparison as a
    // difference from a class that could be read.
    if (!LoadScoringIndex(*dos, data, CountedString<79>("C:\\"))) return "no index";
    if (!ReadClassHeader(*dos, data, slot)) return "unreadable";
    std::ostringstream view;
    const ClassHeader& h = data.header;
    // The conversion to int makes the level print as a number; a one-byte type would be streamed
    // as a character.
    view << h.subject.str() << '|' << h.period.str() << '|' << h.gradingMethod.str() << '|' << int{h.formatLevel}
         << '|' << data.studentRecords << '\n';
    for (const AssignmentEntry& a : data.assignments)
        view << a.assignmentName.str() << '|' << a.categoryCode.str() << '|' << a.description.str() << '|'
             << a.isExtraCredit << '|' << a.categoryIndex << '|' << a.maxPoints << '\n';
    // The records are read one after another from where ReadClassHeader left the file, so nothing
    // may move the file position between the two.
    std::vector<std::uint8_t> record(formats::classfile::kRecordSize);
    for (int i = 0; i < data.studentRecords; ++i) {
        data.classFile->read(record.data());
        StudentRecord s = StudentRecordFromImage(record.data());
        // A record without a name adds no line, but it is still counted in studentRecords, which
        // the first line of the view holds.
        if (s.studentName.empty()) continue;
        view << s.studentName.str();
        for (std::int16_t score : s.scores) view << ' ' << score;
        view << '\n';
    }
    // ReadClassHeader leaves the class file open. It is closed here, before the caller goes on to
    // import over the same file.
    data.classFile->close();
    return view.str();
}

std::filesystem::path writeDemoFolder(const TempFolder& folder) {
    const std::filesystem::path dir = folder.dir("demo");
    testing::writeDemoData(dir);
    return dir;
}

// Every demo class exported and imported again into its own slot reads back
// identical in every field the programs read, and the scoring index keeps
// every byte.
TEST(RoundTrip, EveryDemoClassComesBackAsItWas) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = writeDemoFolder(folder);
    const std::string indexBefore = testing::fileText(dir / "Scoring.!!!");
    auto dos = testing::dosOn(dir);
    ClassData data;
    // Loading the slots once before the loop is enough, because each import has to go back into
    // its own slot and leave the index as it is.
    ASSERT_TRUE(LoadScoringIndex(*dos, data, CountedString<79>("C:\\")));

    int classes = 0;
    for (int slot = 0; slot < kClassSlots; ++slot) {
        const std::string name = data.slots[static_cast<std::size_t>(slot)].fileName.str();
        // A slot without a file name is unused.
        if (name.empty()) continue;
        SCOPED_TRACE(name);
        ++classes;
        const std::string before = readerView(dir, slot);
        testing::ImportRun exported = testing::runImport({"export", name, "--data", dir.string()});
        ASSERT_EQ(exported.code, 0) << exported.err;
        // The CSV goes beside the demo folder, so the data folder holds only what the importer
        // writes there.
        const std::filesystem::path csv = folder.file("export/" + name + ".csv", exported.out);
        testing::ImportRun imported =
            testing::runImport({"class", csv.string(), "--data", dir.string(), "--file", name, "--replace"});
        ASSERT_EQ(imported.code, 0) << imported.err;
        // A clean round trip prints no message at all, so a warning fails the test even when the
        // exit status is 0.
        EXPECT_EQ(imported.err, "");
        EXPECT_EQ(readerView(dir, slot), before);
    }
    // Without this count the test would pass with nothing checked if the slots came back empty.
    EXPECT_EQ(classes, 5);
    EXPECT_EQ(testing::fileText(dir / "Scoring.!!!"), indexBefore);
}

// A failed run returns its error text in place of the JSON, so a mismatch shows the reason.
std::string reportJson(const std::filesystem::path& dir) {
    std::ostringstream out, err;
    const int code =
        report::runMrlreport({"current", "--data", dir.string(), "--format", "json"}, out, err, MRL_BIN_DIR);
    return code == 0 ? out.str() : "failed: " + err.str();
}

// Blanks at the ends of a subject, a period, an assignment's name, code and
// description and of names, and a code page control glyph in a name, come
// back byte for byte: a code with a trailing blank matches no category,
// so trimming it would change the averages.
TEST(RoundTrip, BlanksAtTheEndsComeBackAsTheyWere) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = folder.dir("data");
    datafiles::ScoringIndex index;
    // The category is "LABS" without a blank. Below, Lab 1 has exactly this code and Lab 2 has
    // "LABS ", so only Lab 1 belongs to the category.
    index.slots.push_back({"BLANKS", {{"LABS", 60, '0'}, {"TESTS", 40, '0'}}});
    datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
    datafiles::ClassFile file;
    file.subject = " Biology  ";
    file.period = "2 ";
    file.gradingMethod = "G";
    file.assignments = {{"Lab 1 ", "LABS", " x ", 100}, {"Lab 2", "LABS ", "", 100}, {" Test", "TESTS", "++ ", 50}};
    // The scores follow the order of the assignments, and -1 is no score. The byte 1 stands in a
    // literal of its own because the C of "Cy" is a hex digit and would be read as part of the
    // escape.
    file.students = {{"Lee, Ann ", {90, 40, 45}},
                     {" Park, Bo", {70, 100, 20}},
                     {"Diaz,\x01"
                      "Cy",
                      {60, -1, 30}}};
    datafiles::writeClassFile(dir / "BLANKS", file);

    // All three are taken now, since the import below writes over BLANKS.
    const std::string before = readerView(dir, 0), beforeBytes = testing::fileText(dir / "BLANKS"),
                      beforeJson = reportJson(dir);
    testing::ImportRun exported = testing::runImport({"export", "BLANKS", "--data", dir.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;
    const std::filesystem::path csv = folder.file("blanks.csv", exported.out);
    testing::ImportRun imported =
        testing::runImport({"class", csv.string(), "--data", dir.string(), "--file", "BLANKS", "--replace"});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // The unmatched code is kept and pointed out, not refused: the exit status is 0 and the
    // message is the only one.
    EXPECT_EQ(imported.err,
              "mrlimport: blanks.csv: row 7, column 3 (C): the category \"LABS \" is none of the "
              "class's categories: the scores of \"Lab 2\" count in no average\n");
    // The view and the report come before the bytes, so a failure first shows which field or
    // average changed.
    EXPECT_EQ(readerView(dir, 0), before);
    EXPECT_EQ(reportJson(dir), beforeJson);
    // Every byte, the students' 9-character field (an imported class keeps
    // the platform's student ID there) included.
    EXPECT_EQ(testing::fileText(dir / "BLANKS"), beforeBytes);
}

// An export that standard output cannot take is an error, not a success.
TEST(RoundTrip, AnExportToAFullDiskFails) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = writeDemoFolder(folder);
    auto dos = testing::dosOn(dir);
    ClassData data;
    ASSERT_TRUE(LoadScoringIndex(*dos, data, CountedString<79>("C:\\")));
    const std::string name = data.slots[0].fileName.str();
    // /dev/full can be opened, but a write to it fails for lack of space. The error therefore
    // appears only when the output is written or flushed, and the program has to check for it
    // there before it reports success.
    const std::string command = (std::filesystem::path(MRL_BIN_DIR) / "mrlimport").string() + " export " + name +
                                " --data " + dir.string() + " >/dev/full 2>" + (folder.root() / "err.txt").string();
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only for a process that exited normally, hence the assertion
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(testing::fileText(folder.root() / "err.txt"), "mrlimport: cannot write the export to standard output\n");
}

// The averages of a summary file as the breakdown report reads it, by class.
std::map<std::string, std::vector<std::pair<std::string, int>>> periodGrades(const std::filesystem::path& dir,
                                                                             int period) {
    // The result maps "subject|period" to the students and grades in file order, the same shape
    // the test below builds from the current tallies.
    auto dos = testing::dosOn(dir);
    PeriodReading reading;
    reading.setPeriod(static_cast<std::uint8_t>(period));
    OpenPeriodSummary(*dos, reading);
    std::map<std::string, std::vector<std::pair<std::string, int>>> grades;
    std::string current;
    for (;;) {
        // The callback receives the record that opens a class and sets the key under which the
        // following students are collected.
        NextPeriodRecord(reading, [&](const PeriodSummaryRecord& r) { current = r.subject.str() + "|" + r.classPeriod.str(); });
        // The end has to be tested before currentRecord is used, as there is no further student to
        // add once reading is done.
        if (reading.readingDone) break;
        grades[current].emplace_back(reading.currentRecord.studentName.str(), reading.currentRecord.periodGrade);
    }
    reading.closeFile();
    return grades;
}

TEST(ClosePeriod, ThePeriodFileHoldsTheCurrentAverages) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = writeDemoFolder(folder);
    testing::ImportRun run = testing::runImport({"close-period", "4", "--data", dir.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // The 24 characters end after "classes, "; the rest of the line is not checked.
    EXPECT_EQ(run.out.substr(0, 24), "YearEnd.!04: 5 classes, ");

    std::map<std::string, std::vector<std::pair<std::string, int>>> expected;
    // The key must be built as in periodGrades. Two classes with the same subject and period would
    // replace each other here but be joined there, so the demo classes have to differ in one of
    // them.
    for (const testing::ClassTally& t : testing::currentTallies(dir)) expected[t.subject + "|" + t.period] = t.averages;
    EXPECT_EQ(periodGrades(dir, 4), expected);
}

// Closing a period on the demo data, then charting that period, gives the
// charts of the current-average report (titles, letters and counts).
TEST(ClosePeriod, ThePeriodReportChartsWhatTheCurrentReportCharts) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = writeDemoFolder(folder);
    ASSERT_EQ(testing::runImport({"close-period", "4", "--data", dir.string()}).code, 0);
    std::string error;
    std::vector<testing::ChartCount> current = testing::reportCharts({"current", "--data", dir.string()}, &error);
    // The exact count also keeps two empty lists from passing as equal.
    ASSERT_EQ(current.size(), 30u) << error;  // five classes and the overall chart, five letters each
    EXPECT_EQ(testing::reportCharts({"period", "4", "--data", dir.string()}, &error), current) << error;
}

TEST(ClosePeriod, AnExistingPeriodFileIsKeptWithoutReplace) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = writeDemoFolder(folder);
    const auto before = testing::folderHashes(dir);
    // The demo data brings its own file for period 2, so a plain close has to stop.
    testing::ImportRun run = testing::runImport({"close-period", "2", "--data", dir.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "mrlimport: " + dir.string() + "/YearEnd.!02 is there already (--replace replaces it)\n");
    // Comparing the whole folder also catches a file added or changed besides the period file.
    EXPECT_EQ(testing::folderHashes(dir), before);

    run = testing::runImport({"close-period", "2", "--data", dir.string(), "--replace"});
    EXPECT_EQ(run.code, 0) << run.err;
    // The demo's period 2 differs from the current averages, so a real replacement must change a
    // hash.
    EXPECT_NE(testing::folderHashes(dir), before);
    EXPECT_EQ(testing::folderHashes(dir).size(), before.size());  // no temporary file left
}

TEST(ClosePeriod, AGapBeforeThePeriodIsPointedOut) {
    TempFolder folder("mrl-import");
    const std::filesystem::path dir = writeDemoFolder(folder);
    // The demo folder has no period 4, so closing 5 leaves a gap. That is worth a message but is
    // no error: the file is written and the status is 0.
    testing::ImportRun run = testing::runImport({"close-period", "5", "--data", dir.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err,
              "mrlimport: YearEnd.!04 is missing: the year-to-date report reads the periods up to the first missing "
              "one\n");
}

TEST(ClosePeriod, AFolderWithoutAnIndexHasNothingToClose) {
    TempFolder folder("mrl-import");
    // The folder is left empty, so there is no Scoring.!!! from which averages could be taken.
    testing::ImportRun run = testing::runImport({"close-period", "1", "--data", folder.root().string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "mrlimport: the data folder " + folder.root().string() +
                           " has no scoring index the reports can load\n");
}

}  // namespace
}  // namespace mrl
