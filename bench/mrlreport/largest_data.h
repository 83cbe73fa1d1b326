#pragma once
// The largest data folder the formats allow: 15 classes of 45 students with
// 42 assignments each, and 12 grading-period files holding the 4000 student
// records the year-to-date sort takes.
#include <filesystem>

namespace mrl::bench {

inline constexpr int kLargestClasses = 15;

void writeLargestData(const std::filesystem::path& dir);

}  // namespace mrl::bench
