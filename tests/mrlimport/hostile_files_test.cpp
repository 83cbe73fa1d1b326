// A named pipe, a device and a 1 GB sparse file in place of each data file:
// every program refuses the pipe and the device without reading them (no
// hang), and gets through the sparse file within bounded memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "import_fixture.h"

namespace mrl {
namespace {

using testing::TempFolder;

// AddressSanitizer reserves terabytes of address space: under it the
// limit cannot be set, and the sanitizer's own build is the memory check.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLimitAddressSpace = false;
#else
constexpr bool kLimitAddressSpace = true;
#endif
#else
constexpr bool kLimitAddressSpace = true;
#endif

// The program's exit code, run with at most 512 MB of address space; its
// standard error into `errors` when given.
int runBounded(const std::vector<std::string>& args, const std::filesystem::path& errors = "/dev/null") {
    pid_t pid = ::fork();
    if (pid == 0) {
        struct rlimit limit {512ul << 20, 512ul << 20};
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

TEST(HostileFiles, PipesDevicesAndSparseFilesAreRefusedOrReadWithinBounds) {
    TempFolder folder("mrl-hostile");
    const std::string bin = MRL_BIN_DIR;
    const auto csv = folder.file("alg.csv", "Name,Quiz\nAnn,90\nBo,70\n");
    const auto base = folder.dir("base");
    ASSERT_EQ(testing::runImport({"class", csv.string(), "--data", base.string(), "--file", "ALG"}).code, 0);
    ASSERT_EQ(testing::runImport({"close-period", "1", "--data", base.string()}).code, 0);
    for (const char* victim : {"Scoring.!!!", "ALG", "YearEnd.!01"}) {
        for (const char* kind : {"fifo", "device", "sparse"}) {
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
            const std::string data = dir.string();
            for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                     {bin + "/mrlimport", "export", "ALG", "--data", data},
                     {bin + "/mrlimport", "class", csv.string(), "--data", data, "--file", "NEW"},
                     {bin + "/mrlimport", "close-period", "2", "--data", data},
                     {bin + "/mrlreport", "current", "--data", data},
                     {bin + "/mrlreport", "period", "1", "--data", data},
                     {bin + "/mrlreport", "year", "--data", data},
                     {bin + "/mrlreport", "check", data},
                     {bin + "/mrlreport", "dump", file.string()},
                 }) {
                SCOPED_TRACE(args[0] + " " + args[1]);
                const int code = runBounded(args);
                EXPECT_TRUE(code == 0 || code == 1) << code;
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

}  // namespace
}  // namespace mrl
