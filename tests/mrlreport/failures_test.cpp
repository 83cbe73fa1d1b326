// Bad usage and bad data: one line on standard error that says what (and,
// for data, where), the documented exit code, nothing on standard output and
// no output file left behind, not even a temporary one.
#include <gtest/gtest.h>

#include "tests/mrlreport/data_sets.h"
#include "tests/mrlreport/run_mrlreport.h"
#include "tests/support/numbered.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::folderEntries;
using testing::runReportProgram;

struct Failure {
    std::vector<std::string> args;  // "DATA" and "OUT" stand for the test's folders
    std::string expected;           // a part of the one line
};

// The temporary folders do not exist when the tables are built, so the names are filled in here.
// DATA is replaced as a prefix, so "DATA/missing" becomes a path inside the folder; OUT is
// replaced only when it is the whole argument.
std::vector<std::string> withFolders(const std::vector<std::string>& args, const std::filesystem::path& data,
                                     const std::filesystem::path& out) {
    std::vector<std::string> full;
    for (const std::string& a : args) {
        if (a.starts_with("DATA")) full.push_back(data.string() + a.substr(4));
        else if (a == "OUT") full.push_back(out.string());
        else full.push_back(a);
    }
    return full;
}

TEST(Failures, BadUsageIsOneLineAndExitTwo) {
    // A data folder that does not exist and a class the index does not name count as bad usage
    // too, with exit code 2, unlike broken files in a folder, which give 1.
    const std::vector<Failure> cases = {
        {{}, "no report named"},
        {{"summary"}, "unknown report 'summary'"},
        {{"period"}, "needs the grading period number"},
        {{"period", "13", "--data", "DATA"}, "from 1 to 12, not '13'"},
        {{"period", "0"}, "from 1 to 12, not '0'"},
        {{"period", "2x"}, "not '2x'"},
        {{"current", "extra"}, "unexpected argument 'extra'"},
        {{"current", "--colour"}, "unknown option '--colour'"},
        {{"current", "--data"}, "option '--data' needs a value"},
        {{"current", "--format", "gif", "--out", "OUT"}, "unknown format 'gif'"},
        {{"current", "--format", "png"}, "give --out DIR"},
        {{"current", "--format", "csv,json"}, "only one of csv and json"},
        {{"current", "--adapter", "herc"}, "unknown adapter 'herc'"},
        {{"current", "--print-mode", "x"}, "unknown print mode 'x'"},
        {{"current", "--classes", "A,,B"}, "none of them empty"},
        {{"current", "--data", "DATA/missing", "--out", "OUT"}, "no such data folder"},
        {{"current", "--data", "DATA", "--classes", "ALGEBRA1,NOPE", "--out", "OUT"},
         "names no class file 'NOPE' (it names ALGEBRA1, BIOLOGY, ENGLISH9, HISTORY, CHEM)"},
        {{"dump"}, "needs a file"},
        {{"check"}, "needs a folder"},
    };
    testing::TempFolder tmp{"mrl-report-usage"};
    const auto data = tmp.dir("data");
    // The data folder is complete, so a case that passes DATA can fail only by its arguments.
    testing::writeDemoData(data);
    const auto out = tmp.root() / "out";
    for (const Failure& c : cases) {
        const auto run = runReportProgram(withFolders(c.args, data, out));
        // Shows the arguments as the table has them, with DATA and OUT, so that a failure is easy
        // to find there.
        const std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.code, 2) << shown;
        ASSERT_EQ(run.errLines().size(), 1u) << shown << "\n" << run.err;
        EXPECT_TRUE(run.err.starts_with("mrlreport: ")) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << shown << "\n" << run.err;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(folderEntries(out), std::vector<std::string>{}) << shown;
    }
}

// A data folder broken in one way, and the words its one line must hold.
struct BadFolder {
    std::string name;
    // Gets a folder that exists and is empty, and may leave it so, as the first case does.
    std::function<void(const std::filesystem::path&)> write;
    // Only the report and its own options; the loop adds the folders and formats.
    std::vector<std::string> args;
    std::string expected;
};

// Takes the image by value, so the caller's bytes stay whole. A size above the present one would
// pad with zeros instead of cutting.
datafiles::Bytes cut(datafiles::Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

TEST(Failures, BadDataIsOneLineNamingTheFileAndExitOne) {
    namespace df = datafiles;
    const std::vector<BadFolder> cases = {
        {"no scoring index", [](const std::filesystem::path&) {}, {"current"}, "Scoring.!!!: not found"},
        {"scoring index a byte short",
         [](const std::filesystem::path& d) {
             testing::writeDemoData(d);
             // 16 * 201 - 1 = 3215 bytes, which is 15 whole records and 200 bytes, as the message
             // says.
             df::writeBytes(d / "Scoring.!!!", cut(df::scoringIndexImage({}), 16 * 201 - 1));
         },
         {"year"},
         "Scoring.!!!: not a scoring index: 3215 bytes (15 records of 201 bytes and 200 bytes over)"},
        {"period file missing", testing::writeDemoData, {"period", "4"},
         "YearEnd.!04: Grading Period Summary file not found"},
        {"the only class file is not a grading file",
         [](const std::filesystem::path& d) {
             testing::writeSimpleClasses(d, {{"CLASS1", "Math", "1", {{"Ann", 90}}}});
             // 44 records are one fewer than the smaller accepted count of 45. As this is the only
             // class file, the report has no other to go by.
             df::writeBytes(d / "CLASS1", cut(df::classFileImage({}), 44 * 128));
             // The period file is valid, so the class file alone is to blame.
             df::writePeriodSummary(d / "YearEnd.!01", {{"MATH", "1", {{"Ann", 90}}}});
         },
         {"year"},
         "\"CLASS1\" is not a GRADING file"},
        {"no first period file",
         [](const std::filesystem::path& d) {
             testing::writeSimpleClasses(d, {{"CLASS1", "Math", "1", {{"Ann", 90}}}});
             // Only period 2 is there, and the year-to-date report starts at period 1.
             df::writePeriodSummary(d / "YearEnd.!02", {{"MATH", "1", {{"Ann", 90}}}});
         },
         {"year"},
         "\"YEAREND.!01\" not found"},
        {"more records than the sort takes",
         [](const std::filesystem::path& d) {
             testing::writeSimpleClasses(d, {{"CLASS1", "Math", "1", {{"Ann", 90}}}});
             df::SummaryClass big{"MATH", "1", {}};
             // 4001 students are one more than the limit, the smallest number that must fail.
             for (int i = 0; i < 4001; ++i) big.students.push_back({testing::numbered("S", i), 80});
             df::writePeriodSummary(d / "YearEnd.!01", {big});
         },
         {"year"},
         "more than 4000 student records"},
        {"a scale line without a score",
         [](const std::filesystem::path& d) {
             testing::writeDemoData(d);
             std::ofstream(d / "scale.txt") << "A 90\nB\n";
         },
         {"current", "--scale", "DATA/scale.txt"},
         "scale.txt:2: a line holds a label and its lowest score"},
    };
    for (const BadFolder& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder tmp{"mrl-report-bad"};
        const auto data = tmp.dir("data");
        c.write(data);
        // Unlike in the usage test the folder is made beforehand, so the last check looks into a
        // real folder.
        const auto out = tmp.dir("out");
        std::vector<std::string> args = c.args;
        // Tables, pictures and print files are asked for together, so one failure must hold back
        // every kind of output.
        for (const char* a : {"--data", "DATA", "--out", "OUT", "--format", "csv,json,png,prn"}) args.emplace_back(a);
        const auto run = runReportProgram(withFolders(args, data, out));
        EXPECT_EQ(run.code, 1);
        ASSERT_EQ(run.errLines().size(), 1u) << run.err;
        EXPECT_TRUE(run.err.starts_with("mrlreport: ")) << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        EXPECT_EQ(folderEntries(out), std::vector<std::string>{});
    }
}

TEST(Failures, AFailedRunLeavesTheFilesOfAnEarlierRunAsTheyWere) {
    testing::TempFolder tmp{"mrl-report-keep"};
    const auto data = tmp.dir("data");
    testing::writeDemoData(data);
    const auto out = tmp.root() / "out";
    ASSERT_EQ(runReportProgram({"period", "1", "--data", data, "--out", out}).code, 0);
    const std::string before = testing::readFile(out / "period-01.csv");
    // Two empty strings would compare equal below and prove nothing.
    ASSERT_NE(before, "");
    // With its period file gone the same command now fails on its data, after a run that
    // succeeded.
    std::filesystem::remove(data / "YearEnd.!01");
    EXPECT_EQ(runReportProgram({"period", "1", "--data", data, "--out", out}).code, 1);
    EXPECT_EQ(testing::readFile(out / "period-01.csv"), before);
    // No format is given, so the first run wrote csv and json. The exact list also shows that the
    // failed run left no temporary file.
    EXPECT_EQ(folderEntries(out), (std::vector<std::string>{"period-01.csv", "period-01.json"}));
}

TEST(Failures, AnOutputFolderThatCannotBeMadeIsOneLineAndExitOne) {
    testing::TempFolder tmp{"mrl-report-outfile"};
    const auto data = tmp.dir("data");
    testing::writeDemoData(data);
    const auto blocker = tmp.file("out", "a file where the folder should be");
    // A folder cannot be made below a regular file, whatever rights the user has, so this fails
    // without changing permissions.
    const auto run = runReportProgram({"current", "--data", data, "--out", blocker / "sub"});
    EXPECT_EQ(run.code, 1);
    ASSERT_EQ(run.errLines().size(), 1u) << run.err;
    EXPECT_NE(run.err.find("cannot be made as the output folder"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// Standard output that takes nothing (a full disk) is a failure, not a success.
TEST(Failures, StandardOutputThatCannotBeWrittenIsExitOne) {
    testing::TempFolder tmp{"mrl-report-stdout"};
    const auto data = tmp.dir("data");
    testing::writeDemoData(data);
    // Each of the three commands writes its result to standard output when no output folder is
    // given, so each must notice the failure.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"current", "--data", data}, {"dump", data / "Scoring.!!!"}, {"check", data}}) {
        std::ostringstream out, err;
        // With badbit set before the run, every write to the stream does nothing.
        out.setstate(std::ios::badbit);
        // Calls the program's entry function directly, because the test has to hand in its own
        // broken stream.
        EXPECT_EQ(report::runMrlreport(args, out, err, MRL_BIN_DIR), 1) << args[0];
        EXPECT_EQ(err.str(), "mrlreport: standard output: cannot be written\n") << args[0];
    }
}

}  // namespace
}  // namespace mrl
