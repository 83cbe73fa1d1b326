#pragma once
// Why the graph program would pass over one of its files, told from the
// file's length and bytes, in words a teacher can act on. Shared by the
// reports' messages, dump and check.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "formats/scoring_index_format.h"

namespace mrl::report {

inline constexpr std::string_view kScoringIndexName = formats::scoring::kFileName;

// "" when the file can be read as a scoring index (16 records of 201 bytes,
// a remainder ignored); otherwise why not.
std::string scoringIndexProblem(std::uintmax_t size);
std::string scoringIndexProblem(const std::filesystem::path& file);

// "" when the file holds 45 or 60 records of 128 bytes; otherwise why not.
std::string classFileProblem(std::uintmax_t size);

// Bytes and records, for messages: "3000 bytes (14 records of 201 bytes and 186 bytes over)".
std::string sizeInRecords(std::uintmax_t size, std::uintmax_t recordLength);

}  // namespace mrl::report
