/*
 * Picks the command word out of a shell command line and asks /bin/sh whether it knows that word.
 * pipeCommandFound hands the line to commandWord, which walks it once from left to right and
 * passes over leading assignments. Its answer decides what follows: a word is tried in a spawned
 * shell, an empty one counts as not found, and no result counts as found without any shell being
 * started.
 */
#include "platform/printer/pipe_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

extern char** environ;

namespace mrl {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool endsWord(char c) { return isBlank(c) || c == ';' || c == '&' || c == '|' || c == '<' || c == '>' || c == '(' || c == ')'; }

// Looks at the raw text, quotes included, so "A"=x with a quoted name is no assignment. A1=x is
// one; 1A=x, a-b=x and =x are not.
bool isAssignment(std::string_view raw) {
    auto eq = raw.find('=');
    if (eq == 0 || eq == std::string_view::npos) return false;
    if (std::isdigit(static_cast<unsigned char>(raw[0]))) return false;
    for (std::size_t i = 0; i < eq; ++i)
        if (!std::isalnum(static_cast<unsigned char>(raw[i])) && raw[i] != '_') return false;
    return true;
}

}  // namespace

std::optional<std::string> commandWord(std::string_view line) {
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i == line.size()) return std::string();
        // Newlines were skipped as blanks, so what stops the scan here is an operator such as ( or
        // >.
        if (endsWord(line[i])) return std::nullopt;
        const std::size_t start = i;
        std::string word;
        while (i < line.size() && !endsWord(line[i])) {
            const char c = line[i++];
            if (c == '\'') {
                while (i < line.size() && line[i] != '\'') word += line[i++];
                ++i;
            } else if (c == '"') {
                while (i < line.size() && line[i] != '"') {
                    if (line[i] == '\\' && i + 1 < line.size()) ++i;
                    word += line[i++];
                }
                ++i;
            } else if (c == '\\' && i < line.size()) {
                word += line[i++];
            } else if (c == '$' || c == '`') {
                return std::nullopt;  // the word is only known once the shell expands it
            } else {
                word += c;
            }
        }
        // An assignment sends the scan on to the next word: in LANG=C "lp" -d x the first word is
        // passed over and the second gives lp.
        if (!isAssignment(line.substr(start, i - start))) return word;
    }
}

bool pipeCommandFound(std::string_view commandLine) {
    auto word = commandWord(commandLine);
    if (!word) return true;
    if (word->empty()) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // command -v prints what it finds; only the exit status matters here, so the child's
    // descriptors 0 to 2 are all opened on /dev/null.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // With sh -c, the argument after the script becomes $0 and the next one $1, so name has to
    // stand before w.
    std::string sh = "/bin/sh", dashC = "-c", script = "command -v -- \"$1\"", name = "sh", w = *word;
    char* argv[] = {sh.data(), dashC.data(), script.data(), name.data(), w.data(), nullptr};
    pid_t pid = 0;
    int error = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace mrl
