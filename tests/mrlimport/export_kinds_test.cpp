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
    // Points method; Bonus Puzzle is extra credit (no maximum), its name
    // shortened to 8 characters; Park has no
    // bonus score, Diaz no Quiz 2, Brook is excused (EX); the score and
    // grade columns at the end and the Points Possible row are no students.
    {"canvas.csv",
     {"--extra-credit", "Bonus*", "--subject", "Biology", "--period", "2", "--shorten-names"},
     "Canvas",
     {{"Lee, Ann", 100}, {"Park, Bo", 78}, {"Diaz, Cy", 73}, {"Okafor, Di", 50}, {"Brook, Eli", 86}},
     {1, 1, 2, 0, 1}},
    // Weighted method: QUIZ 40 %, ESSAY 60 %; "-" is no score, and Diaz's
    // empty essay category counts with the quiz mean (63). Ł has no code
    // page 437 form and is transliterated; É is kept.
    {"moodle.csv",
     {"--method", "weighted", "--categories", "QUIZ=40,ESSAY=60", "--category", "Quiz*=QUIZ", "--category",
      "Essay*=ESSAY", "--transliterate"},
     "Moodle",
     {{"Ann Lee", 91}, {"Bo Park", 76}, {"Cy Diaz", 63}, {"Di Okafor", 100}, {"\x90lodie Lukasiewicz", 85}},
     {2, 1, 1, 1, 0}},
    // Byte-order mark, semicolons, a decimal comma (19,5 rounded to 20), the
    // category row (LABS, TESTS, a +BONUS column), an extra-credit column
    // from the description row, maxima from the points row; points method.
    {"plain.csv",
     {"--round", "half-up"},
     "plain",
     {{"Ann Lee", 98}, {"Bo Park", 64}, {"Cy Diaz", 70}, {"Di Okafor", 92}},
     {2, 0, 1, 1, 0}},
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

TEST(ExportKinds, ChangesMadeToFitAreListedWithTheirPlace) {
    TempFolder folder("mrl-import");
    testing::ImportRun plain = testing::runImport(
        {"class", testing::demoSource("plain.csv").string(), "--data", folder.root().string(), "--round", "half-up"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.err, "mrlimport: plain.csv: row 8, column 3 (C): \"19,5\" rounded to 20\n");

    testing::ImportRun moodle = testing::runImport(
        {"class", testing::demoSource("moodle.csv").string(), "--data", folder.root().string(), "--transliterate"});
    ASSERT_EQ(moodle.code, 0) << moodle.err;
    EXPECT_EQ(moodle.err,
              "mrlimport: moodle.csv: row 6, column 1 (A): the student name \"\xC3\x89lodie \xC5\x81ukasiewicz\" "
              "stored as \"\xC3\x89lodie Lukasiewicz\"\n");
}

TEST(ExportKinds, TheCanvasTotalsAreNoAssignments) {
    TempFolder folder("mrl-import");
    testing::ImportRun run =
        testing::runImport({"class", testing::demoSource("canvas.csv").string(), "--data", folder.root().string(),
                            "--shorten-names"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("CANVAS: 5 students and 4 assignments"), std::string::npos) << run.out;
    testing::ImportRun csv = testing::runImport({"export", "CANVAS", "--data", folder.root().string()});
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_NE(csv.out.find("Student,Quiz 1,Quiz 2,Essay,Bonus Pu\n"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find("Points possible,10,10,30,5\n"), std::string::npos) << csv.out;
}

}  // namespace
}  // namespace mrl
