#pragma once
// What the benchmarks of mrlreport as a whole process share: the program of
// the build run to its end as a teacher's shell runs it, and the data folder
// the runs read, laid out once for the whole benchmark run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

namespace mrl::bench {

// mrlreport with args to its end, its output thrown away; its exit code, -1
// when it could not start or was killed. With peakKB, the largest resident
// set of the runs so far (in KB) is kept there.
inline int runMrlreport(const std::vector<std::string>& args, long* peakKB = nullptr) {
    std::vector<std::string> words{std::string(MRL_BIN_DIR) + "/mrlreport"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    struct rusage usage {};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        wait4(pid, &status, 0, &usage);
        if (peakKB != nullptr) *peakKB = std::max(*peakKB, usage.ru_maxrss);
    }
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The benchmark file's data folder: a Folder (holding a testing::TempFolder
// that its constructor lays out) made at the first use and kept for every
// benchmark of the run, since laying it out costs more than a measurement;
// removed when the run ends.
template <class Folder>
Folder& folderOfTheRun() {
    static Folder folder;
    return folder;
}

}  // namespace mrl::bench
