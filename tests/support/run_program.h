/*
 * Spawns a program with its input from /dev/null and both output streams on one pipe, reads that
 * pipe to its end, then reaps the child for its exit code. The call blocks until then, with no
 * deadline.
 */
#pragma once
// Runs a program of the build as a child process and gives back its exit
// code and what it wrote (standard output and error together).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace mrl::testing {

struct ProgramResult {
    // Stays -1 when the pipe or the spawn fails, and is also -1 when a signal ended the child.
    int exitCode = -1;
    std::string output;
};

inline ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const std::filesystem::path& workingDirectory,
                                const std::vector<std::string>& extraEnvironment) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // Sharing one pipe keeps the two streams in the order they were written.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());

    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) envStrings.emplace_back(*e);
    envStrings.insert(envStrings.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The pointers go into the strings' own storage, so both string vectors must be complete
    // before this point: growing one later could leave them dangling.
    std::vector<char*> argv, envp;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent's write end has to be closed too, or the read loop would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ProgramResult result;
    if (error != 0) {
        ::close(pipeFds[0]);
        return result;
    }
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    // Waiting comes after reading: a child blocked on a full pipe would never exit.
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace mrl::testing
