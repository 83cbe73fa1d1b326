// A named pipe, a device, a 1 GB sparse file and 32 MiB of random bytes in
// place of each data file: every program refuses the pipe and the device
// without reading them (no hang), and gets through the sparse file and the
// random bytes within bounded memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "import_fixture.h"
#include "tests/support/address_sanitizer.h"
#include "tests/support/random_bytes.h"

namespace mrl {
namespace {

using testing::TempFolder;

// Under AddressSanitizer the limit cannot be set; the sanitizer's own build
// is the memory check there.
constexpr bool kLimitAddressSpace = !testing::kUnderAddressSanitizer;

constexpr rlim_t kMiB = 1ul << 20;

// The program's exit code, run with at most `limit` bytes of address space;
// its standard error into `errors` when given.
int runBounded(const std::vector<std::string>& args, const std::filesystem::path& errors = "/dev/null",
               rlim_t addressSpace = 512 * kMiB) {
    pid_t pid = ::fork();
    if (pid == 0) {
        struct rlimit limit {
            addressSpace, addressSpace
        };
        if (kLimitAddressSpace) ::setrlimit(RLIMIT_AS, &limit);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

using testing::writeRandomBytes;

TEST(HostileFiles, PipesDevicesSparseFilesAndRandomBytesAreRefusedOrReadWithinBounds) {
    TempFolder folder("mrl-hostile");
    const std::string bin = MRL_BIN_DIR;
    const auto csv = folder.file("alg.csv", "Name,Quiz\nAnn,90\nBo,70\n");
    const auto base = folder.dir("base");
    ASSERT_EQ(testing::runImport({"class", csv.string(), "--data", base.string(), "--file", "ALG"}).code, 0);
    ASSERT_EQ(testing::runImport({"close-period", "1", "--data", base.string()}).code, 0);
    for (const char* victim : {"Scoring.!!!", "ALG", "YearEnd.!01"}) {
        for (const char* kind : {"fifo", "device", "sparse", "random"}) {
            SCOPED_TRACE(std::string(victim) + " as " + kind);
            const auto dir = folder.root() / "try";
            std::filesystem::remove_all(dir);
            std::filesystem::copy(base, dir);
            const auto file = dir / victim;
            std::filesystem::remove(file);
            if (std::string(kind) == "fifo") {
                ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
            }
            if (std::string(kind) == "device") std::filesystem::create_symlink("/dev/zero", file);
            if (std::string(kind) == "sparse") {
                int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
                ::close(fd);
            }
            // Every chart, its students and its pictures are handed on as
            // they are made: thousands of charts cost the memory of one.
            const bool random = std::string(kind) == "random";
            if (random) writeRandomBytes(file, 32 * kMiB);
            const std::string out = (folder.root() / "out").string();
            const std::string data = dir.string();
            for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                     {bin + "/mrlimport", "export", "ALG", "--data", data},
                     {bin + "/mrlimport", "class", csv.string(), "--data", data, "--file", "NEW"},
                     {bin + "/mrlimport", "close-period", "2", "--data", data},
                     {bin + "/mrlreport", "current", "--data", data},
                     {bin + "/mrlreport", "period", "1", "--data", data},
                     {bin + "/mrlreport", "period", "1", "--data", data, "--out", out, "--format", "csv,json,prn,pdf"},
                     {bin + "/mrlreport", "year", "--data", data},
                     {bin + "/mrlreport", "check", data},
                     {bin + "/mrlreport", "dump", file.string()},
                 }) {
                SCOPED_TRACE(args[0] + " " + args[1]);
                const int code = runBounded(args, "/dev/null", random ? 128 * kMiB : 512 * kMiB);
                EXPECT_TRUE(code == 0 || code == 1) << code;
                // The garbled period file is charted, not given up for want of memory.
                if (random && args[1] == "period" && std::string(victim) == "YearEnd.!01") {
                    EXPECT_EQ(code, 0);
                }
            }
        }
    }
}

// A period file of 1 GB past its real records (zeros, as a damaged disk
// gives them): the report reads it in bounded memory, and says what it
// passed over in a handful of lines, not one per record.
TEST(HostileFiles, AHugeGarbledPeriodFileGivesAHandfulOfNotes) {
    TempFolder folder("mrl-hostile");
    const auto csv = folder.file("alg.csv", "Name,Quiz\nAnn,90\nBo,70\n");
    const auto dir = folder.dir("data");
    ASSERT_EQ(testing::runImport({"class", csv.string(), "--data", dir.string(), "--file", "ALG"}).code, 0);
    ASSERT_EQ(testing::runImport({"close-period", "1", "--data", dir.string()}).code, 0);
    ASSERT_EQ(::truncate((dir / "YearEnd.!01").c_str(), off_t{1} << 30), 0);
    const auto errors = folder.root() / "errors";
    EXPECT_EQ(runBounded({std::string(MRL_BIN_DIR) + "/mrlreport", "period", "1", "--data", dir.string()}, errors), 0);
    const std::string text = testing::fileText(errors);
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 5) << text;
}

// check judges a period file of 12 MiB of random bytes (one it reads, below
// its 16 MiB) without keeping a field of each record: a few reasons and a
// count, in the memory of a sound file.
TEST(HostileFiles, CheckJudgesARandomPeriodFileWithinBounds) {
    TempFolder folder("mrl-hostile");
    const auto csv = folder.file("alg.csv", "Name,Quiz\nAnn,90\nBo,70\n");
    const auto dir = folder.dir("data");
    ASSERT_EQ(testing::runImport({"class", csv.string(), "--data", dir.string(), "--file", "ALG"}).code, 0);
    writeRandomBytes(dir / "YearEnd.!01", 12 * kMiB);
    const auto lines = folder.root() / "lines";
    pid_t pid = ::fork();
    if (pid == 0) {
        struct rlimit limit {
            128 * kMiB, 128 * kMiB
        };
        if (kLimitAddressSpace) ::setrlimit(RLIMIT_AS, &limit);
        ::dup2(::open(lines.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        const std::string program = std::string(MRL_BIN_DIR) + "/mrlreport";
        ::execl(program.c_str(), program.c_str(), "check", dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = testing::fileText(lines);
    const auto at = text.find("YearEnd.!01: passed over: record 0");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find(" more"), std::string::npos) << line;
    EXPECT_LT(line.size(), 400u) << line;
}

}  // namespace
}  // namespace mrl
