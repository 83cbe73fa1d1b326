// The data folder under real concurrency and real signals: imports run as
// processes side by side, and imports killed at each step of their commit
// (strace delivers the signal as the process enters the system call).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "base/text.h"
#include "import_fixture.h"
#include "platform/datafolder/commit_journal.h"
#include "platform/datafolder/folder_lock.h"

extern char** environ;

namespace mrl {
namespace {

using testing::TempFolder;

const std::filesystem::path kBin = MRL_BIN_DIR;

// A child started with its standard output and error in `log`.
pid_t start(const std::vector<std::string>& command, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

struct Finished {
    int code = -1;  // exit code, or -1 when a signal ended it
    int signal = 0;
    std::string output;
};

Finished finish(pid_t pid, const std::filesystem::path& log) {
    int status = 0;
    Finished f;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return f;
    if (WIFEXITED(status)) f.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) f.signal = WTERMSIG(status);
    f.output = testing::fileText(log);
    return f;
}

Finished run(const std::vector<std::string>& command, const std::filesystem::path& log) {
    return finish(start(command, log), log);
}

std::vector<std::string> importCommand(const std::filesystem::path& csv, const std::filesystem::path& data,
                                       std::vector<std::string> extra) {
    std::vector<std::string> c{(kBin / "mrlimport").string(), "class", csv.string(), "--data", data.string()};
    c.insert(c.end(), extra.begin(), extra.end());
    return c;
}

std::vector<std::string> indexedClasses(const std::filesystem::path& dir) {
    auto dos = testing::dosOn(dir);
    ClassData data;
    std::vector<std::string> names;
    if (!LoadScoringIndex(*dos, data, CountedString<79>("C:\\"))) return names;
    for (const ClassSlot& s : data.slots)
        if (s.used()) names.push_back(s.fileName.str());
    return names;
}

// Two imports at once into free slots both get their class into the index;
// two into the same slot: one is refused, and the index names the other.
TEST(ConcurrentImports, EverySuccessIsInTheIndexAndOneOfTwoOnASlotIsRefused) {
    TempFolder folder("mrl-concurrent");
    const auto a = folder.file("a.csv", "Name,Quiz\nAnn,90\nBo,70\n");
    const auto b = folder.file("b.csv", "Name,Lab\nCy,80\n");
    for (int pair = 0; pair < 50; ++pair) {
        SCOPED_TRACE(pair);
        const bool sameSlot = pair % 2 == 1;
        const auto data = folder.dir("data" + std::to_string(pair));
        const std::vector<std::string> slot =
            sameSlot ? std::vector<std::string>{"--slot", "3"} : std::vector<std::string>{};
        std::vector<std::string> first = slot, second = slot;
        first.insert(first.end(), {"--file", "ALPHA"});
        second.insert(second.end(), {"--file", "BETA"});
        const pid_t p1 = start(importCommand(a, data, first), folder.root() / "1.log");
        const pid_t p2 = start(importCommand(b, data, second), folder.root() / "2.log");
        const Finished r1 = finish(p1, folder.root() / "1.log");
        const Finished r2 = finish(p2, folder.root() / "2.log");
        const std::vector<std::string> classes = indexedClasses(data);
        if (!sameSlot) {
            EXPECT_EQ(r1.code, 0) << r1.output;
            EXPECT_EQ(r2.code, 0) << r2.output;
            EXPECT_EQ(classes.size(), 2u);
        } else {
            EXPECT_EQ((r1.code == 0) + (r2.code == 0), 1) << r1.output << r2.output;
            const Finished& refused = r1.code == 0 ? r2 : r1;
            EXPECT_NE(refused.output.find("slot 3 holds the class"), std::string::npos) << refused.output;
            ASSERT_EQ(classes.size(), 1u);
            EXPECT_EQ(classes[0], r1.code == 0 ? "ALPHA" : "BETA");
        }
        EXPECT_EQ(std::count(classes.begin(), classes.end(), "ALPHA"), r1.code == 0);
        EXPECT_EQ(std::count(classes.begin(), classes.end(), "BETA"), r2.code == 0);
    }
}

// While another process holds the folder's lock, an import waits as long
// as --wait says and is then refused, and the folder is untouched.
TEST(ConcurrentImports, ALockHeldTooLongRefusesTheImport) {
    TempFolder folder("mrl-concurrent");
    const auto csv = folder.file("a.csv", "Name,Quiz\nAnn,90\n");
    const auto data = folder.dir("data");
    datafolder::FolderLock held = datafolder::FolderLock::exclusive(data);
    const auto before = testing::folderHashes(data);
    const Finished r = run(importCommand(csv, data, {"--wait", "0"}), folder.root() / "log");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.output, "mrlimport: the folder is being changed by another import\n");
    EXPECT_EQ(testing::folderHashes(data), before);
}

struct FolderState {
    std::map<std::string, std::string> files;  // name: bytes, the lock file aside
};

FolderState stateOf(const std::filesystem::path& dir) {
    FolderState s;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename() != datafolder::kLockFileName)
            s.files[entry.path().filename().string()] = testing::fileText(entry.path());
    return s;
}

std::string reportOf(const std::filesystem::path& dir, const std::filesystem::path& log) {
    return run({(kBin / "mrlreport").string(), "current", "--data", dir.string(), "--format", "csv"}, log).output;
}

// An import killed (or interrupted) as it enters each system call of its
// commit leaves a folder that every program reads as the old state or the
// new one; `mrlreport check` names a journal left behind, and the next
// mrlimport run finishes it and removes every temporary file. The folders
// are made under `root`.
// A folder's files copied byte for byte (FUSE's FAT has no copy_file_range).
void copyFolder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directory(to);
    for (const auto& entry : std::filesystem::directory_iterator(from))
        std::ofstream(to / entry.path().filename(), std::ios::binary) << testing::fileText(entry.path());
}

void killAtEveryStep(const std::filesystem::path& root, const std::filesystem::path& logs,
                     const std::vector<const char*>& signals) {
    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
        return file;
    };
    const auto first = write(logs / "alg.csv", "Name,Quiz,Test\nAnn,90,80\nBo,70,60\nCy,50,95\n");
    const auto second = write(logs / "alg2.csv", "Name,Quiz,Test\nAnn,40,80\nBo,99,60\nDi,50,95\nEd,75,75\n");
    const auto other = write(logs / "bio.csv", "Name,Lab\nFay,88\n");
    const auto log = logs / "log";
    struct Change {
        const char* what;
        std::vector<std::string> args;
    };
    // A new class (a class file and the index, both new), and a class
    // replaced with new categories (both files replaced).
    const std::vector<Change> changes = {
        {"new class", {"class", other.string(), "--file", "BIO"}},
        {"replaced class", {"class", second.string(), "--file", "ALG", "--replace", "--categories", "QUIZ=30,TEST=70", "--category",
          "Quiz=QUIZ", "--category", "Test=TEST"}},
    };
    int folders = 0;
    for (const Change& change : changes) {
        const auto base = root / ("base" + std::to_string(++folders));
        std::filesystem::create_directory(base);
        ASSERT_EQ(run(importCommand(first, base, {"--file", "ALG", "--categories", "QUIZ=50,TEST=50", "--category",
                                                  "Quiz=QUIZ", "--category", "Test=TEST"}),
                      log).code, 0);
        const FolderState oldState = stateOf(base);
        const std::string oldReport = reportOf(base, log);
        const auto done = root / ("done" + std::to_string(folders));
        copyFolder(base, done);
        std::vector<std::string> command{(kBin / "mrlimport").string()};
        command.insert(command.end(), change.args.begin(), change.args.end());
        command.insert(command.end(), {"--data", done.string()});
        ASSERT_EQ(run(command, log).code, 0);
        const FolderState newState = stateOf(done);
        const std::string newReport = reportOf(done, log);
        ASSERT_NE(oldReport, newReport);

        bool sawJournal = false;
        for (const char* call : {"fsync", "rename", "unlink"}) {
            for (const char* signal : signals) {
                for (int when = 1;; ++when) {
                    SCOPED_TRACE(std::string(change.what) + ": SIG" + signal + " at " + call + " " + std::to_string(when));
                    const auto dir = root / "try";
                    std::filesystem::remove_all(dir);
                    copyFolder(base, dir);
                    // LeakSanitizer cannot run under ptrace: in a sanitizer build
                    // it would fail every traced run, so the traced program
                    // runs without it.
                    std::vector<std::string> traced{"strace", "-f", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0",
                                                    "-o", "/dev/null", "-e",
                                                    std::string("trace=") + call,
                                                    "-e", std::string("inject=") + call + ":signal=" + signal +
                                                              ":when=" + std::to_string(when)};
                    traced.insert(traced.end(), command.begin(), command.end() - 1);
                    traced.push_back(dir.string());
                    const Finished killed = run(traced, log);
                    const bool reached = killed.code != 0;
                    const bool journalLeft = std::filesystem::exists(dir / datafolder::kJournalFileName);
                    sawJournal = sawJournal || journalLeft;
                    const std::string check = run({(kBin / "mrlreport").string(), "check", dir.string()}, log).output;
                    EXPECT_EQ(check.find(std::string(datafolder::kJournalFileName)) != std::string::npos, journalLeft)
                        << check;
                    const std::string report = reportOf(dir, log);
                    EXPECT_TRUE(report == oldReport || report == newReport) << report;

                    // The next run (a read of the folder) finishes what was left.
                    run({(kBin / "mrlimport").string(), "export", "ALG", "--data", dir.string()}, log);
                    const FolderState after = stateOf(dir);
                    EXPECT_TRUE(after.files == oldState.files || after.files == newState.files);
                    if (journalLeft) {
                        EXPECT_TRUE(after.files == newState.files);
                    }
                    if (!reached) break;
                    ASSERT_LT(when, 20) << "the commit never ended";
                }
            }
        }
        EXPECT_TRUE(sawJournal) << "no kill fell between the journal and its removal";
    }
}

TEST(KilledImports, TheFolderReadsAsTheOldOrTheNewStateAfterAKillAtEveryStep) {
    TempFolder folder("mrl-killed");
    killAtEveryStep(folder.dir("data"), folder.root(), {"KILL", "TERM"});
}

// A FAT file system (a teacher's USB stick), in an image made here and
// mounted through FUSE: the commit needs nothing FAT lacks (no hard links).
class FatImage {
public:
    explicit FatImage(const TempFolder& folder) : image_(folder.root() / "fat.img"), mount_(folder.dir("stick")) {
        const std::string quiet = " >" + (folder.root() / "mount.log").string() + " 2>&1";
        ready_ = std::system(("truncate -s 16M " + image_.string() + " && mkfs.vfat -n STICK " + image_.string() + quiet).c_str()) == 0 &&
                 std::system(("fusefat -o rw+ " + image_.string() + " " + mount_.string() + quiet).c_str()) == 0 &&
                 mounted();
    }
    ~FatImage() {
        if (mounted()) std::system(("umount " + mount_.string()).c_str());
    }
    FatImage(const FatImage&) = delete;
    FatImage& operator=(const FatImage&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const std::filesystem::path& root() const { return mount_; }

private:
    [[nodiscard]] bool mounted() const {
        std::ifstream mounts("/proc/self/mounts");
        for (std::string line; std::getline(mounts, line);)
            if (line.find(mountLine_) != std::string::npos) return true;
        return false;
    }
    std::filesystem::path image_, mount_;
    std::string mountLine_ = concat(" ", mount_.string(), " fuse.fusefat ");
    bool ready_ = false;
};

TEST(KilledImports, OnAFatStickTooTheFolderReadsAsTheOldOrTheNewState) {
    // The kernel here has no vfat (a loop mount fails), so the stick goes
    // through FUSE; a kernel without FUSE (no /dev/fuse) cannot mount it at
    // all. That skip is on the allow-list of .ci/run.
    if (!std::filesystem::exists("/dev/fuse")) GTEST_SKIP() << "no /dev/fuse: a FAT image cannot be mounted";
    TempFolder folder("mrl-fat");
    FatImage stick(folder);
    ASSERT_TRUE(stick.ready()) << "a FAT image cannot be made and mounted here (dosfstools, fusefat, /dev/fuse): "
                               << testing::fileText(folder.root() / "mount.log");
    killAtEveryStep(stick.root(), folder.root(), {"KILL"});
}

}  // namespace
}  // namespace mrl
