// The output files of a run put in place as one set.
#include <gtest/gtest.h>

#include "tests/mrlreport/data_sets.h"
#include "tests/mrlreport/run_mrlreport.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::folderEntries;
using testing::runReportProgram;

// A folder of an earlier set only is replaced whole (a chart the new run
// does not make goes with it); a folder with a teacher's own files gets the
// new set beside them, and nothing else changes. Neither keeps a temporary
// file or folder.
TEST(OutputSet, ReplacesAnEarlierSetWholeAndKeepsEveryOtherFile) {
    testing::TempFolder tmp{"mrl-report-set"};
    const auto data = tmp.dir("data");
    testing::writeDemoData(data);
    const auto fresh = tmp.root() / "fresh";
    ASSERT_EQ(runReportProgram({"current", "--data", data, "--out", fresh, "--format", "csv,png"}).code, 0);
    const std::vector<std::string> set = folderEntries(fresh);
    ASSERT_GT(set.size(), 2u);

    struct Case {
        const char* what;
        std::vector<std::string> before;  // besides an older copy of every file of the set
        std::vector<std::string> after;   // besides the set
    };
    for (const Case& c :
         std::vector<Case>{{"an earlier set", {"current-99.png"}, {}},
                           {"a teacher's files", {"notes.txt", "current-99.png"}, {"current-99.png", "notes.txt"}}}) {
        SCOPED_TRACE(c.what);
        const auto out = tmp.root() / c.what;
        for (const std::string& name : set) tmp.file(std::string(c.what) + "/" + name, "older");
        for (const std::string& name : c.before) tmp.file(std::string(c.what) + "/" + name, "the teacher's");
        ASSERT_EQ(runReportProgram({"current", "--data", data, "--out", out, "--format", "csv,png"}).code, 0);
        std::vector<std::string> expected = set;
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderEntries(out), expected);
        for (const std::string& name : set) EXPECT_EQ(testing::readFile(out / name), testing::readFile(fresh / name));
        for (const std::string& name : c.after) EXPECT_EQ(testing::readFile(out / name), "the teacher's");
    }
    std::vector<std::string> beside = folderEntries(tmp.root());
    EXPECT_EQ(beside, (std::vector<std::string>{"a teacher's files", "an earlier set", "data", "fresh"}));
}

}  // namespace
}  // namespace mrl
