#pragma once
// The record the year-to-date report hands to the sort engine: class,
// grading period, student name and period grade, 30 bytes long.
#include <array>
#include <cstdint>
#include <string_view>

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
    void writeImage(std::uint8_t* image) const;  // the same 30 bytes, in place
    static YearSortRecord fromImage(const std::uint8_t* image);
};

// The image of a record with these fields, written straight from them.
void writeYearSortImage(std::uint8_t* image, std::uint8_t classNumber, std::uint8_t gradingPeriod,
                        const CountedString<20>& studentName, std::int16_t periodGrade);

// The fields of a 30-byte image read where it lies, as fromImage reads them:
// the output step looks at each sorted record once and copies only the name
// of a new student.
struct YearSortImage {
    const std::uint8_t* bytes;
    [[nodiscard]] std::uint8_t classNumber() const { return bytes[0]; }
    [[nodiscard]] std::uint8_t gradingPeriod() const { return bytes[1]; }
    [[nodiscard]] std::string_view studentName() const;
    [[nodiscard]] std::int16_t periodGrade() const;
};

// Class first, then student name (counted-string order: byte by byte over
// the shorter length, then the shorter first; case counts), then period.
bool YearRecordBefore(const YearSortRecord& a, const YearSortRecord& b);
// The same order on two 30-byte images, read in place: the sort engine's
// ordering test, which runs some 30,000 times for 4000 records.
bool YearImageBefore(const std::uint8_t* a, const std::uint8_t* b);

}  // namespace mrl
