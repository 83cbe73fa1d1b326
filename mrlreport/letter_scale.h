#pragma once
// A what-if letter scale: a small text file, one grade label (a letter, or a
// letter and a sign) and its lowest score a line, best first, at most 13
// lines; blank lines and lines starting with "#" are passed over. It takes
// the place of the scoring index's scale for one run, in memory only.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "classdata/class_data.h"

namespace mrl::report {

struct ScaleEntry {
    std::string label;   // 1 or 2 printable ASCII characters
    std::int16_t lowest = 0;
};

// A scale file that cannot be read; the message names the file and line.
struct ScaleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `name` is used in messages only.
std::vector<ScaleEntry> parseLetterScale(std::string_view text, const std::string& name);
std::vector<ScaleEntry> readLetterScale(const std::filesystem::path& file);

// The labels and cutoffs of `entries` in scale order, every later label
// empty, and the letter set made of their first letters as the scoring index
// makes it.
void applyLetterScale(GradeScale& scale, const std::vector<ScaleEntry>& entries);

}  // namespace mrl::report
