#pragma once
// How every program of the suite finds the data folder it is given: as the
// kernel resolves the path (realpath), so that "link/.." is the folder above
// where the link leads, not the folder the link is in. mrlimport, mrlreport
// and mrlgraph all take the folder through here, so they read and write the
// same one.
#include <filesystem>
#include <system_error>

namespace mrl::datafolder {

// The folder `given` names, absolute, without links, "." or "..". Empty
// with `error` set when the kernel cannot resolve it (a name missing on the
// way). Whether it is a folder is the caller's to judge.
std::filesystem::path resolveDataFolder(const std::filesystem::path& given, std::error_code& error);

}  // namespace mrl::datafolder
