/*
 * Feeds mrlimport input it must refuse and checks the exit status and the text on standard error,
 * with status 1 for bad data or a bad folder and 2 for a bad command line. Two tables drive most
 * of the checks, one of malformed gradebooks and one of argument lists, and both go through
 * testing::runImport. Where a data folder is at stake, its hashes are taken once it is fully set
 * up and compared after the run, so a partial write fails the test too. The last two tests cover
 * the help, the version and the documentation of the options.
 */
#include <gtest/gtest.h>

#include "import_fixture.h"

namespace mrl {
namespace {

using testing::TempFolder;

// Student i stands in row i + 1, since the header is row 1: with n = 46 the last student is in row
// 47, the row the limit case expects. The scores run from 51 to 50 + n, well inside the range of a
// score, so the number of students is the one thing wrong.
std::string manyStudents(int n) {
    std::string csv = "Name,Quiz\n";
    for (int i = 1; i <= n; ++i) csv += "Student " + std::to_string(i) + "," + std::to_string(50 + i) + "\n";
    return csv;
}

// Both lines get n + 1 cells, so the row is not ragged and the count alone is at fault. Assignment
// i stands in column i + 1: the 43rd is in column 44, which in spreadsheet letters is AR (26 for
// the A, then R as the 18th letter).
std::string manyAssignments(int n) {
    std::string header = "Name", scores = "Ann";
    for (int i = 1; i <= n; ++i) {
        header += ",Q" + std::to_string(i);
        scores += ",9";
    }
    return header + "\n" + scores + "\n";
}

// One gradebook with a single fault. The options are added to the end of an otherwise complete
// class command, and the test itself puts "mrlimport: " before the expected text and a newline
// after it.
struct BadCase {
    std::string what;
    std::string csv;
    std::vector<std::string> options;
    std::string expected;  // the one line after "mrlimport: "
};

// Each limit and each malformed input: one line naming the row and column,
// exit status 1, and the data folder exactly as it was (it already holds a
// class, so a stray write would show).
TEST(BadInput, OneLineWithRowAndColumnAndTheFolderUnchanged) {
    // Rows and columns count from 1, and a ragged row is reported at the first cell that is
    // missing or too many: "Bo,3" under three headings and "Ann,1,2" under two both give column 3.
    // 87.333 times 100 is still 8733.3, so no factor up to 100 helps it. Faults in an option's
    // value name no cell. The last three cases depend on the class PLAIN and the file PLAIN2 set
    // up below the table; "plain" in lower case must still meet the index entry PLAIN.
    const std::vector<BadCase> cases = {
        {"ragged row",
         "Name,A,B\nAnn,1,2\nBo,3\n",
         {},
         "bad.csv: row 3, column 3 (C): a ragged row: 2 cells where the header has 3"},
        {"longer ragged row",
         "Name,A\nAnn,1,2\n",
         {},
         "bad.csv: row 2, column 3 (C): a ragged row: 3 cells where the header has 2"},
        {"non-number score", "Name,A,B\nAnn,1,ten\n", {}, "bad.csv: row 2, column 3 (C): \"ten\" is not a score"},
        {"46th student",
         manyStudents(46),
         {},
         "bad.csv: row 47, column 1 (A): a 46th student; a class file holds at most 45"},
        {"43rd assignment",
         manyAssignments(43),
         {},
         "bad.csv: row 1, column 44 (AR): a 43rd assignment; a class file holds at most 42"},
        {"21-character name",
         "Name,A\nAbcdefghij Klmnopqrst,1\n",
         {},
         "bad.csv: row 2, column 1 (A): the student name \"Abcdefghij Klmnopqrst\" is 21 characters long; it holds "
         "at most 20 (--shorten-names cuts it)"},
        {"9-character assignment name",
         "Name,Homework1\nAnn,1\n",
         {},
         "bad.csv: row 1, column 2 (B): the assignment name \"Homework1\" is 9 characters long; it holds at most 8 "
         "(--shorten-names cuts it)"},
        {"not UTF-8",
         "Name,A\nB\xE9la,1\n",
         {},
         "bad.csv: row 2, column 1 (A): the file is not UTF-8 text (byte 0xE9); save it from the spreadsheet as CSV "
         "in UTF-8"},
        {"score beyond 16 bits",
         "Name,A\nAnn,40000\n",
         {},
         "bad.csv: row 2, column 2 (B): \"40000\" lies outside the range of a score (-32768 to 32767)"},
        {"maximum beyond 16 bits",
         "Name,A\nMax,70000\nAnn,1\n",
         {},
         "bad.csv: row 2, column 2 (B): \"70000\" lies outside the range of a maximum (-32768 to 32767)"},
        {"fraction in the weighted method",
         "Name,A\nAnn,87.5\n",
         {"--method", "weighted"},
         "bad.csv: row 2, column 2 (B): \"87.5\" is not a whole number (--round half-up or --round down rounds it)"},
        {"fraction no factor makes whole",
         "Name,A\nAnn,87.333\n",
         {},
         "bad.csv: row 2, column 2 (B): \"87.333\" is not a whole number and no factor up to 100 makes the "
         "class's points whole within -32768 to 32767 (--round half-up or --round down rounds it)"},
        {"character without code page form",
         "Name,A\n\xC5\x81ukasz,1\n",
         {},
         "bad.csv: row 2, column 1 (A): the student name \"\xC5\x81ukasz\" has U+0141 (\xC5\x81), which code page 437 "
         "cannot hold (--transliterate replaces it)"},
        {"unclosed quote", "Name,A\n\"Ann,1\n", {}, "bad.csv: row 2, column 1 (A): a quoted field is never closed"},
        {"student twice",
         "Name,A\nAnn,1\nBo,2\nAnn,3\n",
         {},
         "bad.csv: row 4, column 1 (A): the student \"Ann\" is named in row 2 too; the period summaries tell "
         "students apart by name"},
        {"scores without a name",
         "Name,A\nAnn,1\n,5\n",
         {},
         "bad.csv: row 3, column 1 (A): a row with scores but no student name"},
        {"subject longer than 14",
         "Name,A\nAnn,1\n",
         {"--subject", "Advanced Biology"},
         "the subject \"Advanced Biology\" is 16 characters long; it holds at most 14 (--shorten-names cuts it)"},
        {"period longer than 4",
         "Name,A\nAnn,1\n",
         {"--period", "Fifth"},
         "the period \"Fifth\" is 5 characters long; it holds at most 4 (--shorten-names cuts it)"},
        {"no header", "\n\n", {}, "the file holds no rows"},
        {"two categories, no rule",
         "Name,A\nAnn,1\n",
         {"--categories", "TESTS=50,LABS=50"},
         "bad.csv: row 1, column 2 (B): the assignment \"A\" belongs to no category (--category PATTERN=NAME names "
         "one)"},
        {"rule naming no category",
         "Name,A\nAnn,1\n",
         {"--category", "A*=LABS"},
         "--category A*=LABS: \"LABS\" is none of the class's categories"},
        {"file there already",
         "Name,A\nAnn,1\n",
         {"--file", "PLAIN2"},
         "PLAIN2 is there already (--replace replaces it)"},
        {"slot taken", "Name,A\nAnn,1\n", {"--slot", "1"}, "slot 1 holds the class PLAIN (--replace replaces it)"},
        {"class in the index already",
         "Name,A\nAnn,1\n",
         {"--file", "plain"},
         "slot 1 of the scoring index names plain already (--replace replaces the class)"},
    };

    TempFolder folder("mrl-import");
    const std::filesystem::path data = folder.dir("data");
    // This import puts PLAIN into slot 1 of the index, which the slot and index cases need. It is
    // an ASSERT because those cases mean nothing without the class.
    ASSERT_EQ(testing::runImport({"class", testing::demoSource("plain.csv").string(), "--data", data.string(),
                                  "--round", "half-up"})
                  .code,
              0);
    // PLAIN2 is written straight into the folder, so the scoring index does not know it. The case
    // that names it therefore tests the check for an existing file apart from the check of the
    // index.
    folder.file("data/PLAIN2", "a file the teacher keeps");
    // Taken after PLAIN2 is written and used for every case, because the cases share one folder. A
    // case that changes the folder makes the cases after it fail as well, so look at the first
    // failure.
    const auto before = testing::folderHashes(data);

    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The CSV lies beside the data folder, not in it, so writing it anew for each case leaves
        // the hashes alone. Its name is fixed because the expected messages begin with "bad.csv".
        const std::filesystem::path csv = folder.file("bad.csv", c.csv);
        std::vector<std::string> args = {"class", csv.string(), "--data", data.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        testing::ImportRun run = testing::runImport(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        // The full path is put in front only where the text contains "is there already". The index
        // case says "names plain already" and so keeps its text as written; a new case with the
        // first phrase gets the path too.
        std::string expected = "mrlimport: " + c.expected + "\n";
        // Messages naming a file of the data folder give its full path.
        if (c.expected.find("is there already") != std::string::npos) expected = "mrlimport: " + data.string() + "/" + c.expected + "\n";
        EXPECT_EQ(run.err, expected);
        EXPECT_EQ(testing::folderHashes(data), before);
    }
}

// Three unusable values of --data are tried with a CSV that is itself valid: a path that does not
// exist, a path that is a file, and a folder whose name holds a semicolon.
TEST(BadInput, AMissingDataFolderIsNotMade) {
    TempFolder folder("mrl-import");
    const std::filesystem::path csv = folder.file("ok.csv", "Name,A\nAnn,1\n");
    testing::ImportRun run = testing::runImport({"class", csv.string(), "--data", (folder.root() / "nowhere").string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "mrlimport: the data folder " + (folder.root() / "nowhere").string() +
                           " does not exist (mkdir makes it)\n");
    EXPECT_FALSE(std::filesystem::exists(folder.root() / "nowhere"));
    // The CSV file serves as its own data folder here: the path exists, so the message must differ
    // from the one for a missing folder.
    testing::ImportRun notFolder = testing::runImport({"class", csv.string(), "--data", csv.string()});
    EXPECT_EQ(notFolder.err, "mrlimport: the data folder " + csv.string() + " is not a folder\n");
    // This folder exists and is empty, which leaves the semicolon in its path as the one reason to
    // refuse it. The check at the end shows that nothing was written before the refusal.
    const std::filesystem::path odd = folder.dir("grades;2026");
    testing::ImportRun semicolon = testing::runImport({"class", csv.string(), "--data", odd.string()});
    EXPECT_EQ(semicolon.code, 1);
    EXPECT_EQ(semicolon.err, "mrlimport: the data folder " + odd.string() +
                                 " has \";\" in its path, which the suite's drive setting cannot hold\n");
    EXPECT_TRUE(std::filesystem::is_empty(odd));
}

TEST(BadInput, AnIndexTheReportsCannotLoadIsKept) {
    TempFolder folder("mrl-import");
    const std::filesystem::path data = folder.dir("data");
    // 201 * 16 - 1 = 3215 bytes, one byte short of a whole index of 3216, so the size alone must
    // give it away.
    folder.file("data/SCORING.!!!", std::string(201 * 16 - 1, '\0'));
    const auto before = testing::folderHashes(data);
    const std::filesystem::path csv = folder.file("ok.csv", "Name,A\nAnn,1\n");
    testing::ImportRun run = testing::runImport({"class", csv.string(), "--data", data.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "mrlimport: SCORING.!!! in " + data.string() +
                           " is not a scoring index (3215 bytes, where one holds 16 records of 201 bytes); it is kept "
                           "as it is\n");
    // The comparison covers the whole folder: the odd index must keep its bytes, and no class file
    // may be left beside it.
    EXPECT_EQ(testing::folderHashes(data), before);
}

// The class is imported once normally, its file is made read-only, and the same import is repeated
// with --replace. Without that option the refusal could come from the file being there already,
// and the test would prove nothing about permissions.
TEST(BadInput, AReadOnlyClassFileIsNotReplaced) {
    TempFolder folder("mrl-import");
    const std::filesystem::path data = folder.dir("data");
    const std::filesystem::path csv = folder.file("ok.csv", "Name,A\nAnn,1\n");
    ASSERT_EQ(testing::runImport({"class", csv.string(), "--data", data.string()}).code, 0);
    // The class file is called OK after ok.csv, as no --file is given. Only the write bits are
    // taken away, so the file can still be read for its hash. On POSIX systems renaming a new file
    // over this one needs write permission on the folder, not on the file, so these bits alone
    // would not stop a replacement.
    std::filesystem::permissions(data / "OK", std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                                   std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    const auto before = testing::folderHashes(data);
    testing::ImportRun run = testing::runImport({"class", csv.string(), "--data", data.string(), "--replace"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "mrlimport: " + (data / "OK").string() + " is read-only; it is kept as it is\n");
    EXPECT_EQ(testing::folderHashes(data), before);
}

// args is the whole command line after the program's name. message is the text between "mrlimport:
// " and the pointer to --help, which the test adds to every case.
struct UsageCase {
    std::vector<std::string> args;
    std::string message;
};

TEST(BadInput, ACommandLineThatCannotRunIsBadUsage) {
    // The test makes neither a.csv nor d, so the complaint has to be about the arguments and not
    // about these paths. Several values lie just past a limit: slot 16 where 15 is the highest,
    // period 0 where 1 is the lowest, and HOMEWORKS with 9 characters where 8 fit.
    const std::vector<UsageCase> cases = {
        {{}, "a command is needed: class, close-period or export"},
        {{"import"}, "unknown command \"import\" (class, close-period or export)"},
        {{"class", "a.csv"}, "--data DIR names the data folder"},
        {{"class", "--data", "d"}, "class needs a CSV file"},
        {{"class", "a.csv", "b.csv", "--data", "d"}, "one a CSV file only: \"b.csv\"?"},
        {{"class", "a.csv", "--data"}, "--data needs a value"},
        {{"class", "a.csv", "--data", "d", "--frobnicate"}, "unknown option --frobnicate"},
        {{"class", "a.csv", "--data", "d", "-x"}, "unknown option -x"},
        {{"class", "a.csv", "--data", "d", "--replace=yes"}, "--replace takes no value"},
        {{"class", "a.csv", "--data", "d", "--slot", "16"}, "--slot: \"16\" is not a number from 1 to 15"},
        {{"class", "a.csv", "--data", "d", "--method", "median"}, "--method is points or weighted, not \"median\""},
        {{"class", "a.csv", "--data", "d", "--round", "up"}, "--round is half-up or down, not \"up\""},
        {{"class", "a.csv", "--data", "d", "--max", "=10"}, "--max takes N or COLUMN=N, not \"=10\""},
        {{"class", "a.csv", "--data", "d", "--max", "Quiz=ten"}, "--max Quiz: \"ten\" is not a number from 0 to 32767"},
        {{"class", "a.csv", "--data", "d", "--names", "surname"},
         "--names is last-first or first-last, not \"surname\""},
        {{"class", "a.csv", "--data", "d", "--layout", "sakai"},
         "--layout is canvas, moodle, blackboard, brightspace or plain, not \"sakai\""},
        {{"class", "a.csv", "--data", "d", "--categories", "TESTS=50:12"},
         "--categories: \"TESTS=50:12\": the number of lowest scores dropped is one digit, 0 to 9"},
        {{"class", "a.csv", "--data", "d", "--categories", "HOMEWORKS=50"},
         "--categories: \"HOMEWORKS=50\": a category name holds at most 8 characters"},
        {{"class", "a.csv", "--data", "d", "--category", "Quiz*"}, "--category takes PATTERN=CATEGORY, not \"Quiz*\""},
        {{"export", "A", "--data", "d", "--replace"}, "--replace does not go with export"},
        {{"close-period", "0", "--data", "d"}, "close-period: \"0\" is not a number from 1 to 99"},
        {{"close-period", "--data", "d"}, "close-period needs a grading period number"},
    };
    for (const UsageCase& c : cases) {
        // The leading :: is needed: inside namespace mrl a plain testing means mrl::testing, which
        // holds the fixture, and not GoogleTest's namespace.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        testing::ImportRun run = testing::runImport(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, "mrlimport: " + c.message + " (mrlimport --help lists the commands and options)\n");
    }
}

TEST(BadInput, HelpAndVersionGoToStandardOutput) {
    testing::ImportRun help = testing::runImport({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: mrlimport class CSV --data DIR [OPTION]...\n")) << help.out;
    // The class command lacks both its CSV file and --data here, yet --version must answer with
    // status 0, so it has to take effect before missing arguments are reported. The version number
    // itself is left open by comparing only the start.
    testing::ImportRun version = testing::runImport({"class", "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("mrlimport (Marklore) ")) << version.out;
    EXPECT_EQ(version.err, "");
}

// Every option the program takes is in --help and in the manual page.
TEST(BadInput, EveryOptionIsDocumented) {
    const std::string help = testing::runImport({"--help"}).out;
    // The manual page is read from the build folder, so it has to be built before this test runs.
    const std::string manual = testing::fileText(std::filesystem::path(MRL_BUILD_DIR) / "man/man1/mrlimport.1");
    // The searches below start at this heading, so an option mentioned only earlier in the page
    // does not count. Without the heading they would start at npos and all fail, hence the ASSERT.
    ASSERT_NE(manual.find(".SH OPTIONS"), std::string::npos);
    // The list is kept by hand: an option is checked only once its name stands here, without the
    // dashes. The run at the end of the loop may fail for other reasons, since x.csv is not made
    // and some options take no value; it only must not say "unknown option".
    for (std::string option :
         {"data", "file", "slot", "subject", "period", "method", "categories", "category", "extra-credit", "max",
          "round", "shorten-names", "transliterate", "replace", "names", "layout", "help", "version"}) {
        SCOPED_TRACE(option);
        EXPECT_NE(help.find("--" + option), std::string::npos);
        std::string roff;
        // Manual pages write a literal hyphen as \-, so --extra-credit is looked up as
        // \-\-extra\-credit.
        for (char c : "--" + option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(roff, manual.find(".SH OPTIONS")), std::string::npos) << roff;
        // And the parser knows it.
        EXPECT_EQ(testing::runImport({"class", "x.csv", "--data", "d", "--" + option, "v"}).err.find("unknown option"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace mrl
