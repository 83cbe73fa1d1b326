#pragma once
// What a printer command line starts: its first word, as the shell reads it.
#include <optional>
#include <string>
#include <string_view>

namespace mrl {

// The command word of a shell command line: leading variable assignments
// (NAME=value) skipped, quotes and backslashes taken away. Empty when the
// line holds no command. No result when the line starts with something
// other than a plain word (a subshell, a group, a redirection): then only
// running it can tell.
std::optional<std::string> commandWord(std::string_view commandLine);

// Whether the shell would find the command of the line: a builtin, a
// keyword, or a program in PATH (or at the path given). The shell itself is
// asked ("command -v"), with the word as an argument, never as code.
bool pipeCommandFound(std::string_view commandLine);

}  // namespace mrl
