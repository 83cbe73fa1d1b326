/*
 * Judges a file by its length alone and answers with "" or a reason that sizeInRecords words in
 * bytes and records.
 */
#include "mrlreport/file_rules.h"

#include <system_error>

#include "formats/class_file_format.h"

namespace mrl::report {

std::string sizeInRecords(std::uintmax_t size, std::uintmax_t recordLength) {
    std::string text = std::to_string(size) + " bytes (" + std::to_string(size / recordLength) + " records of " +
                       std::to_string(recordLength) + " bytes";
    if (size % recordLength != 0) text += " and " + std::to_string(size % recordLength) + " bytes over";
    return text + ")";
}

std::string scoringIndexProblem(std::uintmax_t size) {
    namespace format = formats::scoring;
    // The division drops a remainder: with 16 records of 201 bytes, 3216 to 3416 bytes pass and
    // 3417 make a 17th record.
    if (size / format::kRecordSize == format::kRecordCount) return "";
    return "not a scoring index: " + sizeInRecords(size, format::kRecordSize) + " where " +
           std::to_string(format::kRecordCount) + " records are read";
}

std::string scoringIndexProblem(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return "not found";
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return "cannot be read";
    std::string problem = scoringIndexProblem(size);
    // This overload does not return "": a regular file of the right length is called unreadable,
    // so it explains a read that has already failed.
    return problem.empty() ? "cannot be read" : problem;
}

std::string classFileProblem(std::uintmax_t size) {
    namespace format = formats::classfile;
    // Here too a remainder is dropped before the record count is looked up.
    if (format::studentRecordsFor(static_cast<std::int64_t>(size / format::kRecordSize)) != 0) return "";
    return "not a class grading file: " + sizeInRecords(size, format::kRecordSize) + " where " +
           std::to_string(format::kShortFileRecords) + " or " + std::to_string(format::kLongFileRecords) +
           " records are read";
}

}  // namespace mrl::report
