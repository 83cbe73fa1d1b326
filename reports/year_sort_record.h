#pragma once
// The record the year-to-date report hands to the sort engine: class,
// grading period, student name and period grade, 30 bytes long.
#include <array>
#include <cstdint>

#include "base/counted_string.h"

namespace mrl {

struct YearSortRecord {
    static constexpr std::size_t kSize = 30;
    std::uint8_t classNumber = 0;
    std::uint8_t gradingPeriod = 0;
    CountedString<20> studentName;
    std::int16_t periodGrade = 0;

    // The 30-byte image the engine copies: class, period, the name's 21
    // bytes, the grade low byte first, then unused bytes.
    [[nodiscard]] std::array<std::uint8_t, kSize> toImage() const;
    static YearSortRecord fromImage(const std::uint8_t* image);
};

// Class first, then student name (counted-string order: byte by byte over
// the shorter length, then the shorter first; case counts), then period.
bool YearRecordBefore(const YearSortRecord& a, const YearSortRecord& b);
// The same order on two 30-byte images, read in place: the sort engine's
// ordering test, which runs some 50,000 times for 4000 records.
bool YearImageBefore(const std::uint8_t* a, const std::uint8_t* b);

}  // namespace mrl
