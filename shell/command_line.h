#pragma once
// The start-up decisions of a program run: the colour choice from the
// command line, the start-up, program and data directories, and the change
// to the data directory that every report relies on.
#include <string>
#include <vector>

#include "shell/shell_context.h"

namespace mrl {

// Reads the switches (/C colour, /M monochrome; only the second character
// counts) and the last data-directory argument, sets the attributes and the
// three directories, and makes the data directory current. A data directory
// may also be a host folder written the Linux way ("/home/ann/grades"); a
// given one that cannot be used is kept in ctx.unusedDataDirectory.
void ReadCommandLine(ShellContext& ctx, const std::vector<std::string>& args);

// A directory name in the form the settings keep: a backslash appended,
// expanded to a full path with drive, then cut at the last backslash (a
// drive root keeps its backslash: "C:\MRL\" gives "C:\MRL", "C:\" stays).
std::string NormaliseDirectory(Dos& dos, const std::string& name);

// Everything before the last backslash of a full path; a backslash right
// after the drive colon stays ("C:\MRLGRAPH" gives "C:\").
std::string DirectoryPart(const std::string& fullPath);

// A name followed by a backslash unless it already ends with one or with a colon.
std::string WithBackslash(const std::string& name);

}  // namespace mrl
