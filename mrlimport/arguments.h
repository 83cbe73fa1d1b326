#pragma once
// The command line of mrlimport, GNU style: a command word, its operand and
// long options ("--data DIR" or "--data=DIR"), in any order; "--" ends the
// options.
#include <string>
#include <variant>
#include <vector>

#include "mrlimport/class_export.h"
#include "mrlimport/close_period.h"
#include "mrlimport/import_class.h"

namespace mrl::import {

struct ShowHelp {};
struct ShowVersion {};
using Command = std::variant<ShowHelp, ShowVersion, ClassImport, ClosePeriod, ClassExport>;

// A command line that cannot be run: exit code 2 with the message.
struct UsageError {
    std::string message;
};

// Throws UsageError. args[0] is the program name.
Command parseArguments(const std::vector<std::string>& args);

}  // namespace mrl::import
