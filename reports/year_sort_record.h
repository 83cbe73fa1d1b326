#pragma once
// The record the year-to-date report hands to the sort engine
// (formats/year_sort_format.h): class, grading period, student name and
// period grade.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/counted_string.h"
#include "formats/year_sort_format.h"

namespace mrl {

struct YearSortRecord {
    static constexpr std::size_t kSize = formats::yearsort::kRecordSize;
    std::uint8_t classNumber = 0;
    std::uint8_t gradingPeriod = 0;
    CountedString<20> studentName;
    std::int16_t periodGrade = 0;

    // The image the engine copies.
    [[nodiscard]] std::array<std::uint8_t, kSize> toImage() const;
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
    [[nodiscard]] std::uint8_t classNumber() const { return formats::yearsort::classNumber.read(bytes); }
    [[nodiscard]] std::uint8_t gradingPeriod() const { return formats::yearsort::gradingPeriod.read(bytes); }
    [[nodiscard]] std::string_view studentName() const;
    [[nodiscard]] std::int16_t periodGrade() const;
};

// Class first, then student name (counted-string order: byte by byte over
// the shorter length, then the shorter first; case counts), then period.
bool YearRecordBefore(const YearSortRecord& a, const YearSortRecord& b);
// The same order on two 30-byte images, read in place: the sort engine's
// ordering test, which runs some 30,000 times for 4000 records, and is
// inline so that the engine compiles it into its loops.
inline bool YearImageBefore(const std::uint8_t* a, const std::uint8_t* b);

namespace yearimage {

// The name's length byte; its characters follow.
constexpr std::size_t kNameOffset = formats::yearsort::studentName.offset;
constexpr std::size_t kClassOffset = formats::yearsort::classNumber.offset;
constexpr std::size_t kPeriodOffset = formats::yearsort::gradingPeriod.offset;

// Eight bytes as one number, the first byte highest: numbers compare as the
// bytes do, unsigned, in order.
inline std::uint64_t bigEndianWord(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
}

// The last word a name comparison reads (bytes 19 to 26) stays inside the image.
static_assert(kNameOffset + 1 + 16 + 8 <= YearSortRecord::kSize);

}  // namespace yearimage

// The names are compared eight bytes at a time, in place, over the length
// they share. Bytes past a name's length are never looked at (an image may
// hold anything there).
inline bool YearImageBefore(const std::uint8_t* a, const std::uint8_t* b) {
    using yearimage::kClassOffset, yearimage::kNameOffset, yearimage::kPeriodOffset;
    if (a[kClassOffset] != b[kClassOffset]) return a[kClassOffset] < b[kClassOffset];
    const std::size_t lengthA = std::min<std::size_t>(a[kNameOffset], CountedString<20>::capacity);
    const std::size_t lengthB = std::min<std::size_t>(b[kNameOffset], CountedString<20>::capacity);
    const std::size_t common = std::min(lengthA, lengthB);
    const std::uint8_t* nameA = a + kNameOffset + 1;
    const std::uint8_t* nameB = b + kNameOffset + 1;
    for (std::size_t at = 0; at < common; at += 8) {
        const std::uint64_t x = yearimage::bigEndianWord(nameA + at), y = yearimage::bigEndianWord(nameB + at);
        if (x == y) continue;
        // The first byte that differs decides, if both names have it;
        // otherwise they agree over all the bytes they share.
        const auto firstDifferent = static_cast<std::size_t>(std::countl_zero(x ^ y) / 8);
        if (at + firstDifferent < common) return x < y;
        break;
    }
    if (lengthA != lengthB) return lengthA < lengthB;
    return a[kPeriodOffset] < b[kPeriodOffset];
}

}  // namespace mrl
