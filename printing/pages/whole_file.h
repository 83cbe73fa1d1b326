#pragma once
// A page file is written under its name with ".part" added and renamed into
// place when it is whole, so a viewer or a printer queue never reads half a
// picture or half a PDF; a failed one leaves no file behind.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace mrl {

// "cannot write FILE": what a page file that could not be written answers.
std::string cannotWrite(const std::filesystem::path& file);

// write writes the file's bytes to the stream it is given and says what went
// wrong, or nothing. The answer is write's, or cannotWrite(file) when the
// file cannot be opened, closed or renamed.
std::string writeWholeFile(const std::filesystem::path& file, const std::function<std::string(std::FILE*)>& write);

}  // namespace mrl
