#include <gtest/gtest.h>

#include "import_fixture.h"

namespace mrl {
namespace {

using testing::TempFolder;

// What a layout cannot read is refused, every problem of the file in one
// run, each line naming its place and what to do, and the data folder
// (which already holds a class) stays byte for byte as it was.
struct Refusal {
    std::string what;
    std::string csv;
    std::vector<std::string> options;
    std::vector<std::string> lines;  // each after "mrlimport: "
};

const std::string kMoodleHead = "First name,Last name,Email address,";

TEST(LayoutRefusals, EachNamesItsPlaceAndTheFix) {
    const std::vector<Refusal> cases = {
        {"Moodle Real alone: no maximum",
         kMoodleHead + "Quiz: Quiz 1 (Real),Lab (Real)\nAnn,Lee,a@b,9.00,4.00\n",
         {},
         {"bad.csv: row 1, column 4 (D): no maximum for \"Quiz 1\" (Moodle writes no maximum, and the export has no "
          "Percentage column for it); --max 'Quiz 1=N' gives it, --max N gives every such assignment",
          "bad.csv: row 1, column 5 (E): no maximum for \"Lab\" (Moodle writes no maximum, and the export has no "
          "Percentage column for it); --max 'Lab=N' gives it, --max N gives every such assignment"}},
        {"Moodle Percentage alone without --max 100",
         kMoodleHead + "Quiz: Quiz 1 (Percentage)\nAnn,Lee,a@b,90.00 %\n",
         {"--max", "10"},
         {"bad.csv: row 1, column 4 (D): no maximum for \"Quiz 1\": Moodle wrote it as a percentage only; --max 100 "
          "reads its percentages as scores out of 100"}},
        {"Moodle Letter alone",
         kMoodleHead + "Quiz: Quiz 1 (Letter)\nAnn,Lee,a@b,B-\n",
         {},
         {"bad.csv: row 1, column 4 (D): \"Quiz 1\" is exported as a letter only, which gives no points; export it "
          "with the Real display (and Percentage, which gives its maximum)"}},
        {"Moodle in another language",
         kMoodleHead + "Quiz: Quiz 1 (R\xC3\xA9"
                       "el)\nAnn,Lee,a@b,9\n",
         {},
         {"bad.csv: row 1, column 4 (D): the display \"(R\xC3\xA9"
          "el)\" is none of Real, Percentage and Letter as "
          "Moodle writes them in English; export again with the language set to English"}},
        {"Moodle scale item",
         kMoodleHead + "Quiz: Quiz 1 (Real),Quiz: Quiz 1 (Percentage)\nAnn,Lee,a@b,Competent,100.00 %\n",
         {},
         {"bad.csv: row 2, column 4 (D): \"Quiz 1\" is graded on a scale (\"Competent\"), whose words give no "
          "points; leave it out of the export"}},
        {"Moodle Real and Percentage that disagree",
         kMoodleHead + "Quiz (Real),Quiz (Percentage)\nAnn,Lee,a@b,9.00,90.00 %\nBo,Park,b@b,8.00,40.00 %\n",
         {},
         {"bad.csv: row 1, column 4 (D): no maximum for \"Quiz\" (its Real and Percentage columns disagree on the "
          "maximum (row 2 gives 10, row 3 another)); --max 'Quiz=N' gives it, --max N gives every such assignment"}},
        {"Canvas letters of a GPA-scale assignment",
         "Student,ID,Section,Quiz (1),Essay (2)\n    Points Possible,,,10,4\n\"Lee, Ann\",1,A,9,A-\n"
         "\"Park, Bo\",2,A,8,B\n",
         {},
         {"bad.csv: row 3, column 5 (E): Canvas wrote the letter \"A-\" for \"Essay\" (a GPA-scale assignment), which "
          "gives no points; grade it in points or leave the column out of the file"}},
        {"Blackboard Letter and Complete/Incomplete displays",
         "\"Last Name\",\"First Name\",\"Username\",\"Quiz [Total Pts: 10 Letter] |1\","
         "\"Lab [Total Pts: 5 Complete/Incomplete] |2\"\n\"Lee\",\"Ann\",\"alee\",\"A\",\"Complete\"\n",
         {},
         {"bad.csv: row 1, column 4 (D): \"Quiz\" is shown as Letter, which gives no points; set its primary display "
          "to Score in the Grade Center (Edit Column Information) and download again",
          "bad.csv: row 1, column 5 (E): \"Lab\" is shown as Complete/Incomplete, which gives no points; set its "
          "primary display to Score in the Grade Center (Edit Column Information) and download again"}},
        {"Brightspace grade scheme symbols only",
         "OrgDefinedId,Username,Last Name,First Name,Quiz Scheme Symbol,End-of-Line Indicator\n"
         "#1,#alee,Lee,Ann,100 %,#\n",
         {},
         {"bad.csv: row 1, column 5 (E): \"Quiz\" is exported as its grade scheme's symbol only, which gives no "
          "points; export with Grade Values: Points grade"}},
        {"no assignment columns",
         "First name,Last name,Email address,Course total (Real)\nAnn,Lee,a@b,9\n",
         {},
         {"no assignment columns found in this Moodle export; nothing would count in an average (--layout names the "
          "layout if it was read as the wrong one)"}},
        {"a column the layout cannot read and a cell the class cannot hold, in one run",
         "Student,ID,Section,Quiz (1),Essay (2)\n    Points Possible,,,10,4\n\"Lee, Ann\",1,A,nine,A-\n",
         {},
         {"bad.csv: row 3, column 5 (E): Canvas wrote the letter \"A-\" for \"Essay\" (a GPA-scale assignment), which "
          "gives no points; grade it in points or leave the column out of the file",
          "bad.csv: row 3, column 4 (D): \"nine\" is not a score"}},
        {"every bad cell of a file in one run",
         "Name,A,B\nMax,10,10\nAnn,nine,8\nBo,7,x\n",
         {},
         {"bad.csv: row 3, column 2 (B): \"nine\" is not a score",
          "bad.csv: row 4, column 3 (C): \"x\" is not a score"}},
        {"the same long name twice, shortened",
         "Name,A\nMax,10\nAbcdefghijklmnopqrstuvw One,1\nAbcdefghijklmnopqrstuvw One,2\n",
         {"--shorten-names"},
         {"bad.csv: row 4, column 1 (A): the student \"Abcdefghijklmnopq~SV\" is named in row 3 too; the period "
          "summaries tell students apart by name"}},
    };

    TempFolder folder("mrl-import");
    const std::filesystem::path data = folder.dir("data");
    ASSERT_EQ(testing::runImport({"class", testing::demoSource("plain.csv").string(), "--data", data.string()}).code,
              0);
    const auto before = testing::folderHashes(data);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path csv = folder.file("bad.csv", c.csv);
        std::vector<std::string> args = {"class", csv.string(), "--data", data.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        testing::ImportRun run = testing::runImport(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        std::string expected;
        for (const std::string& line : c.lines) expected += "mrlimport: " + line + "\n";
        EXPECT_EQ(run.err, expected);
        EXPECT_EQ(testing::folderHashes(data), before);
    }
}

// Long names that share their start stay apart, and each is shortened the
// same way whatever the other rows hold.
TEST(LayoutRefusals, AShortenedNameDependsOnTheNameAlone) {
    TempFolder folder("mrl-import");
    auto shortened = [&](const std::string& csv, const std::string& file) {
        const std::filesystem::path path = folder.file(file + ".csv", csv);
        testing::ImportRun run = testing::runImport(
            {"class", path.string(), "--data", folder.dir("data").string(), "--shorten-names", "--max", "10"});
        EXPECT_EQ(run.code, 0) << run.err;
        std::vector<std::string> names;
        const std::vector<testing::ClassTally> tallies = testing::currentTallies(folder.root() / "data");
        for (const auto& [name, average] : tallies.back().averages) names.push_back(name);
        return names;
    };
    const std::vector<std::string> both =
        shortened("Name,A\nWolfeschlegelsteinhausen Ann,1\nWolfeschlegelsteinhausen Bo,2\n", "BOTH");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0], both[1]);
    const std::vector<std::string> alone = shortened("Name,A\nNew Student,3\nWolfeschlegelsteinhausen Bo,2\n", "ALONE");
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[1], both[1]);
    EXPECT_EQ(both[1].size(), 20u);
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// A class imported again keeps the names the period files know its
// students by, though the export now writes them the other way round.
TEST(LayoutRefusals, AReimportKeepsTheStoredNames) {
    TempFolder folder("mrl-import");
    const std::string data = folder.dir("data").string();
    ASSERT_EQ(testing::runImport({"class", testing::demoSource("schoology.csv").string(), "--data", data, "--file",
                                  "ALG", "--shorten-names", "--names", "first-last"})
                  .code,
              0);
    testing::ImportRun again = testing::runImport({"class", testing::demoSource("schoology.csv").string(), "--data",
                                                   data, "--file", "ALG", "--shorten-names", "--replace"});
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.err.find("schoology.csv: row 3, column 1 (A): the student \"Lee, Ann\" keeps the name the class "
                             "file has for the ID \"1001\", \"Ann Lee\"\n"),
              std::string::npos)
        << again.err;
    const std::vector<testing::ClassTally> tallies = testing::currentTallies(data);
    ASSERT_EQ(tallies.size(), 1u);
    EXPECT_EQ(tallies[0].averages,
              (std::vector<std::pair<std::string, int>>{
                  {"Ann Lee", 89}, {"Bo Park", 97}, {"Cy Diaz", 60}, {"Di Okafor", 41}, {"Eli Brook", 74}}));
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// Moodle's Percentage display alone is read as scores out of 100 once the
// teacher says --max 100, and the run says what that does to the weights.
TEST(LayoutRefusals, PercentagesAloneAreScoresOutOf100WhenTheTeacherSaysSo) {
    TempFolder folder("mrl-import");
    const std::filesystem::path csv =
        folder.file("pct.csv",
                    "First name,Last name,Email address,Quiz: Quiz 1 (Percentage),Essay (Percentage)\n"
                    "Ann,Lee,a@b,90.00 %,80.00 %\nBo,Park,b@b,55.50 %,-\n");
    testing::ImportRun run =
        testing::runImport({"class", csv.string(), "--data", folder.dir("data").string(), "--max", "100"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("mrlimport: \"Quiz 1\", \"Essay\" read as scores out of 100 (--max 100): in an average "
                           "every such item then weighs the same, whatever its points\n"),
              std::string::npos)
        << run.err;
    // Lee (90 + 80) / 200 = 85; Park 55.5 / 100, kept exact.
    EXPECT_EQ(testing::currentTallies(folder.root() / "data")[0].averages,
              (std::vector<std::pair<std::string, int>>{{"Lee, Ann", 85}, {"Park, Bo", 56}}));
}

}  // namespace
}  // namespace mrl
