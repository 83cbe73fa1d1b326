#pragma once
// Where the printer ports LPT1..LPT3 lead: a device file, a plain file, or a
// command to pipe into (a setting that begins with "|"). LPT1 is always set:
// without a setting it is the file LPT1.PRN in the start-up folder.
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace mrl {

// How long a printer may take nothing before the write fails: a device or
// FIFO that takes no byte, a command that reads nothing or has not ended
// this long after its printout was complete.
inline constexpr std::chrono::milliseconds kPrinterTimeout{5000};

struct LptSettings {
    std::array<std::string, 3> ports;  // as MRL_LPT1..MRL_LPT3; empty = not set
    std::filesystem::path startDirectory;
    std::chrono::milliseconds timeout = kPrinterTimeout;
};

// Reads MRL_LPT1..3 through lookup; LPT1 defaults to "LPT1.PRN".
LptSettings lptSettingsFrom(const std::function<std::optional<std::string>(const std::string&)>& lookup,
                            const std::filesystem::path& startDirectory);
// The same from the process environment and current folder.
LptSettings lptSettingsFromHost();

enum class LptKind { Unset, Device, Fifo, File, Pipe };

struct LptTarget {
    LptKind kind = LptKind::Unset;
    std::filesystem::path path;  // device or file; a relative file lies in the start-up folder
    std::string command;         // for a pipe: the text after "|"
};

// What port 0..2 (LPT1..LPT3) leads to; a character device is a device, a
// FIFO a FIFO, anything else a file.
LptTarget lptTarget(const LptSettings& settings, int port);

}  // namespace mrl
