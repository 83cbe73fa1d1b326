#pragma once
// A printed page as a PNG picture: white paper, black dots, one pixel per dot,
// with the printer's 60 x 72 dots per inch recorded in the file.
#include <filesystem>
#include <string>

#include "tools/printview/print_stream.h"

namespace mrl {

// Empty on success, otherwise what went wrong.
std::string writePagePng(const PrintedPage& page, const std::filesystem::path& file);

}  // namespace mrl
