#include <gtest/gtest.h>

#include "import_fixture.h"

namespace mrl {
namespace {

using testing::TempFolder;

// Each kind of export under tools/demodata, imported into a fresh folder
// (so the index gets the default scale: A 90, B 80, C 70, D 60), gives the
// averages and letter counts counted by hand from the fixture.
struct KindCase {
    std::string fixture;
    std::vector<std::string> options;
    std::string kind;  // as the summary line names it
    std::vector<std::pair<std::string, int>> averages;
    testing::Tally letters;  // A B C D F
};

const std::vector<KindCase> kKindCases = {
    // Points method. Quiz 1/2 out of 10, Essay 30, Lab Report 20 (shortened
    // to "Lab Repo"): Lee 65/70 = 92.9, Park 54/70 = 77.1, Diaz 27/40 = 67.5
    // (N/A and EX count nowhere), Okafor 35/70 = 50, Brook 61.5/70 = 87.9
    // (9.5 kept exact: the class is stored times 2), Cruz 70/70 ("=..."
    // undone). The Manual Posting and Points Possible rows, the Notes and
    // total columns and the test student are no students.
    {"canvas.csv",
     {"--shorten-names"},
     "Canvas",
     {{"Lee, Ann", 93},
      {"Park, Bo", 77},
      {"Diaz, Cy", 68},
      {"Okafor, Di", 50},
      {"Brook, Eli", 88},
      {"=Cruz, Fay", 100}},
     {2, 1, 1, 1, 1}},
    // Maxima from Real and Percentage: Quiz 1 10, Essay 1 40, Participation
    // 5 (total 55). Lee 50 = 90.9, Park 11/15 = 73.3 ("-" is no grade), Diaz
    // 26 = 47.3, Okafor 49 = 89.1, Lukasiewicz 44.5 = 80.9, Nguyen 36 = 65.5,
    // Müller 53 = 96.4. Ł and the stacked Vietnamese accents transliterated;
    // É kept; Zoë Müller written decomposed, composed to the code page's ë, ü.
    {"moodle.csv",
     {"--transliterate", "--shorten-names"},
     "Moodle",
     {{"Lee, Ann", 91},
      {"Park, Bo", 73},
      {"Diaz, Cy", 47},
      {"Okafor, Di", 89},
      {"Lukasiewicz, \x90lodie", 81},
      {"Nguyen, Thi Hong", 65},
      {"M\x81ller, Zo\x89", 96}},
     {2, 2, 1, 1, 1}},
    // The same class as Moodle's tab-separated Real-only download: the
    // maxima from the command line.
    {"moodle-real.txt",
     {"--transliterate", "--shorten-names", "--max", "Quiz 1=10", "--max", "Essay 1=40", "--max", "Particip*=5",
      "--names", "first-last"},
     "Moodle",
     {{"Ann Lee", 91},
      {"Bo Park", 73},
      {"Cy Diaz", 47},
      {"Di Okafor", 89},
      {"\x90lodie Lukasiewicz", 81},
      {"Thi Hong Nguyen", 65},
      {"Zo\x89 M\x81ller", 96}},
     {2, 2, 1, 1, 1}},
    // Quiz 1 of 10, Midterm of 40, Lab of 10 shown as a percentage (so
    // 75.00% is 7.5 points): Adams 54/60 = 90, Baker 42/60 = 70, Chen
    // 15.5/20 = 77.5, Davis 29/60 = 48.3, Evans 52/60 = 86.7, Ford 40/60 =
    // 66.7. The totals and the text column are left out.
    {"blackboard.csv",
     {},
     "Blackboard Learn",
     {{"Adams, Ann", 90},
      {"Baker, Bo", 70},
      {"Chen, Cy", 78},
      {"Davis, Di", 48},
      {"Evans, Eli", 87},
      {"Ford, Fay", 67}},
     {1, 1, 2, 1, 1}},
    // The same download as the UTF-16 tab-separated .xls.
    {"blackboard.xls",
     {},
     "Blackboard Learn",
     {{"Adams, Ann", 90},
      {"Baker, Bo", 70},
      {"Chen, Cy", 78},
      {"Davis, Di", 48},
      {"Evans, Eli", 87},
      {"Ford, Fay", 67}},
     {1, 1, 2, 1, 1}},
    // MaxPoints 10, 20, 50: Garcia 72/80 = 90, Hill 62/80 = 77.5, Ito 30/30,
    // Jones 45/80 = 56.3, King 65/80 = 81.3.
    {"brightspace.csv",
     {},
     "Brightspace",
     {{"Garcia, Ana", 90}, {"Hill, Ben", 78}, {"Ito, Cai", 100}, {"Jones, Dee", 56}, {"King, Eve", 81}},
     {2, 1, 1, 0, 1}},
    // Split name columns and an ID column; maxima 10, 10, 50: Lee 62/70 =
    // 88.6, Park 68/70 = 97.1, Diaz 36/60 = 60, Okafor 29/70 = 41.4, Brook
    // 52/70 = 74.3.
    {"schoology.csv",
     {"--shorten-names"},
     "plain",
     {{"Lee, Ann", 89}, {"Park, Bo", 97}, {"Diaz, Cy", 60}, {"Okafor, Di", 41}, {"Brook, Eli", 74}},
     {1, 1, 1, 1, 1}},
    // Byte-order mark, semicolons, a decimal comma (19,5 kept exact), the
    // category row (LABS, TESTS, a +BONUS column), an extra-credit column
    // from the description row, maxima from the points row; points method.
    {"plain.csv", {}, "plain", {{"Ann Lee", 98}, {"Bo Park", 64}, {"Cy Diaz", 70}, {"Di Okafor", 92}}, {2, 0, 1, 1, 0}},
};

TEST(ExportKinds, EachFixtureImportsWithTheHandCountedTallies) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.fixture);
        TempFolder folder("mrl-import");
        std::vector<std::string> args = {"class", testing::demoSource(c.fixture).string(), "--data",
                                         folder.root().string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        testing::ImportRun run = testing::runImport(args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("from a " + c.kind + " export, in slot 1"), std::string::npos) << run.out;

        std::vector<testing::ClassTally> tallies = testing::currentTallies(folder.root());
        ASSERT_EQ(tallies.size(), 1u);
        EXPECT_EQ(tallies[0].averages, c.averages);
        EXPECT_EQ(tallies[0].counts, c.letters);

        // The same counts charted by mrlreport, for the class and overall.
        std::string error;
        std::vector<testing::ChartCount> charts =
            testing::reportCharts({"current", "--data", folder.root().string()}, &error);
        ASSERT_EQ(charts.size(), 10u) << error;
        const std::vector<std::string> letters = {"A", "B", "C", "D", "F"};
        for (std::size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(charts[i].letter, letters[i]);
            EXPECT_EQ(charts[i].count, c.letters[i]) << charts[i];
            EXPECT_EQ(charts[5 + i].title, "OVERALL SUMMARY");
            EXPECT_EQ(charts[5 + i].count, c.letters[i]) << charts[5 + i];
        }
    }
}

TEST(ExportKinds, ChangesAndLeftOutColumnsAreListedWithTheirPlace) {
    TempFolder folder("mrl-import");
    testing::ImportRun plain =
        testing::runImport({"class", testing::demoSource("plain.csv").string(), "--data", folder.root().string()});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err,
              "mrlimport: plain.csv: row 8, column 3 (C): fractional points (\"19.5\" and others) kept "
              "exact: every score and maximum of the class is stored times 2, which leaves every average "
              "as it is (bonus points stay as they are)\n");

    testing::ImportRun moodle = testing::runImport({"class", testing::demoSource("moodle.csv").string(), "--data",
                                                    folder.root().string(), "--transliterate", "--shorten-names"});
    ASSERT_EQ(moodle.code, 0) << moodle.err;
    for (const std::string line : {
             "row 1, column 8 (H): the column \"Quiz: Quiz 1 (Percentage)\" is left out: it gives the maximum of "
             "\"Quiz 1\"",
             "row 1, column 13 (M): the column \"Quizzes total (Real)\" is left out: a total, which Moodle computes",
             "row 1, column 15 (O): the column \"Course total (Real)\" is left out: a total, which Moodle computes",
             "row 1, column 17 (Q): the column \"Last downloaded from this course\" is left out: the time of the "
             "download",
             "row 6, column 1 (A): the student name \"\xC5\x81ukasiewicz, \xC3\x89lodie\" stored as \"Lukasiewicz, "
             "\xC3\x89lodie\"",
             "row 1, column 11 (K): the assignment name \"Participation\" shortened to \"Particip\"",
         })
        EXPECT_NE(moodle.err.find("mrlimport: moodle.csv: " + line + "\n"), std::string::npos) << line << moodle.err;
    // The decomposed name is the same text composed: nothing to say of it.
    EXPECT_EQ(moodle.err.find("Zo"), std::string::npos) << moodle.err;
}

TEST(ExportKinds, TheCanvasTotalsAreNoAssignments) {
    TempFolder folder("mrl-import");
    testing::ImportRun run =
        testing::runImport({"class", testing::demoSource("canvas.csv").string(), "--data", folder.root().string(),
                            "--shorten-names"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("CANVAS: 6 students and 4 assignments"), std::string::npos) << run.out;
    testing::ImportRun csv = testing::runImport({"export", "CANVAS", "--data", folder.root().string()});
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_NE(csv.out.find("Student,Quiz 1,Quiz 2,Essay,Lab Repo\n"), std::string::npos) << csv.out;
    // Brook's 9.5 is kept exact: the class is stored in half points.
    EXPECT_NE(csv.out.find("Points possible,20,20,60,40\n"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("\"Brook, Eli\",19,18,50,36\n"), std::string::npos) << csv.out;
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// The README's commands under "Your own grades" import the bundled exports
// as written there.
TEST(ExportKinds, TheReadmeCommandsImportTheBundledExports) {
    std::istringstream readme(testing::fileText(std::filesystem::path(MRL_SOURCE_DIR) / "README.md"));
    TempFolder folder("mrl-import");
    const std::string data = folder.dir("grades").string();
    int commands = 0;
    for (std::string line; std::getline(readme, line);) {
        if (!line.starts_with("    mrlimport class ")) continue;
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> args;
        for (std::string word; words >> word;) args.push_back(word == "~/grades" ? data : word);
        args.erase(args.begin());  // the program's name
        args[1] = testing::demoSource(args[1]).string();
        SCOPED_TRACE(line);
        testing::ImportRun run = testing::runImport(args);
        EXPECT_EQ(run.code, 0) << run.err;
        ++commands;
    }
    EXPECT_GE(commands, 5);
}

}  // namespace
}  // namespace mrl
