// Text from a CSV or a data folder on its way out: escape sequences never
// reach the terminal raw, and cells a spreadsheet would run as formulas are
// exported as text and come back exactly.
#include <gtest/gtest.h>

#include "base/escaped_text.h"
#include "import_fixture.h"

namespace mrl {
namespace {

using testing::TempFolder;

testing::ImportRun runReport(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    testing::ImportRun run;
    run.code = report::runMrlreport(args, out, err, MRL_BIN_DIR);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(EscapedText, ControlCharactersAreShownAsHex) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{
             {"plain text, ÄÖ and C:\\DATA", "plain text, ÄÖ and C:\\DATA"},
             {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
             {"a\nforged line\r", "a\\x0aforged line\\x0d"},
             {"\x7f and \xc2\x9b"
              "31m",
              "\\x7f and \\xc2\\x9b31m"},
             {std::string("nul\0", 4), "nul\\x00"},
         }) {
        EXPECT_EQ(escapeControls(c.in), c.out);
    }
    EXPECT_EQ(escapeControls("one\ntwo\x1b\n", LineEnds::Kept), "one\ntwo\\x1b\n");
}

// An attacker's CSV with escape sequences in a name and a score: every
// message about them, the changes listed too, holds no ESC byte.
TEST(EscapedText, NoEscapeByteReachesStandardError) {
    TempFolder folder("mrl-import");
    const std::string esc = "\x1b]2;retitled\x07\x1b[41m";
    const auto bad = folder.file("bad.csv", "Name,Quiz\nAnn" + esc + ",9" + esc + "\n");
    const auto longName = folder.file("long.csv", "Name,Quiz\nA very long name that " + esc + " goes on,9\n");
    const std::string data = folder.dir("data").string();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"class", bad.string(), "--data", data},
             {"class", longName.string(), "--data", data, "--shorten-names"},
             {"class", longName.string(), "--data", data, "--file", "X" + esc},
             {"export", "NOCLASS", "--data", data + "/" + esc},
         }) {
        testing::ImportRun run = testing::runImport(args);
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\x07'), std::string::npos) << run.err;
    }

    // A file of the folder named so, in mrlreport's check and its messages.
    folder.file("data/A" + esc, "x");
    testing::ImportRun check = runReport({"check", data});
    EXPECT_NE(check.out.find("]2;retitled"), std::string::npos) << check.out << check.err;
    EXPECT_EQ(check.out.find('\x1b'), std::string::npos) << check.out;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"current", "--data", data, "--classes", "X" + esc},
                                               {"current" + esc},
                                               {"dump", data + "/A" + esc + "x"}}) {
        testing::ImportRun report = runReport(args);
        EXPECT_FALSE(report.err.empty());
        EXPECT_EQ(report.err.find('\x1b'), std::string::npos) << report.err;
    }
}

// Names and assignment names that a spreadsheet would run are exported
// behind a single quote (a whole number stays a number), and the export
// imports back to the same class; a teacher's own CSV keeps its quotes.
TEST(FormulaCells, AreExportedAsTextAndComeBackExactly) {
    TempFolder folder("mrl-import");
    const std::string data = folder.dir("data").string();
    const auto csv = folder.file("class.csv",
                                 "Name,=A1,@X,Plain\n"
                                 "\"=HYPERLINK(\"\"x\"\")\",-5,7,1\n"
                                 "+Bo,1,2,3\n"
                                 "-Cy,4,5,6\n"
                                 "@Di,7,8,9\n"
                                 "'Ed,1,1,1\n"
                                 "''Fay,2,2,2\n");
    ASSERT_EQ(testing::runImport({"class", csv.string(), "--data", data, "--file", "F"}).code, 0);
    const std::string classBytes = testing::fileText(std::filesystem::path(data) / "F");
    testing::ImportRun exported = testing::runImport({"export", "F", "--data", data});
    ASSERT_EQ(exported.code, 0) << exported.err;
    for (const char* quoted : {"'=A1", "'@X", "\"'=HYPERLINK(\"\"x\"\")\"", "'+Bo", "'-Cy", "'@Di", "'''Fay", ",-5,"})
        EXPECT_NE(exported.out.find(quoted), std::string::npos) << quoted << "\n" << exported.out;
    for (const char* raw : {"\n=", "\n+", "\n-", "\n@", ",=", ",@"})
        EXPECT_EQ(exported.out.find(raw), std::string::npos) << raw << "\n" << exported.out;

    const auto back = folder.file("back.csv", exported.out);
    testing::ImportRun imported =
        testing::runImport({"class", back.string(), "--data", data, "--file", "F", "--replace"});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(testing::fileText(std::filesystem::path(data) / "F"), classBytes);

    const auto averages = testing::currentTallies(data)[0].averages;
    ASSERT_EQ(averages.size(), 6u);
    EXPECT_EQ(averages[0].first, "=HYPERLINK(\"x\")");
    EXPECT_EQ(averages[4].first, "'Ed");
    EXPECT_EQ(averages[5].first, "''Fay");
}

}  // namespace
}  // namespace mrl
