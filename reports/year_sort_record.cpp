/*
 * Converts a year-to-date record between its fields and the fixed-size byte image the sort engine
 * holds, and gives the record order. Writing and reading go through the same field descriptors in
 * formats::yearsort, so toImage and fromImage mirror each other. YearSortImage reads fields
 * straight from the bytes without building a record.
 */
#include "reports/year_sort_record.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"

namespace mrl {

namespace format = formats::yearsort;

std::array<std::uint8_t, YearSortRecord::kSize> YearSortRecord::toImage() const {
    // The array starts uninitialised; its bytes from kUnusedFrom on get defined values only
    // through the memset in writeYearSortImage.
    std::array<std::uint8_t, kSize> image;
    writeYearSortImage(image.data(), classNumber, gradingPeriod, studentName, periodGrade);
    return image;
}

void writeYearSortImage(std::uint8_t* image, std::uint8_t classNumber, std::uint8_t gradingPeriod,
                        const CountedString<20>& studentName, std::int16_t periodGrade) {
    format::classNumber.write(image, classNumber);
    format::gradingPeriod.write(image, gradingPeriod);
    format::studentName.write(image, studentName);
    format::periodGrade.write(image, periodGrade);
    std::memset(image + format::kUnusedFrom, 0, format::kRecordSize - format::kUnusedFrom);
}

YearSortRecord YearSortRecord::fromImage(const std::uint8_t* image) {
    YearSortRecord r;
    r.classNumber = format::classNumber.read(image);
    r.gradingPeriod = format::gradingPeriod.read(image);
    r.studentName = format::studentName.read(image);
    r.periodGrade = format::periodGrade.read(image);
    return r;
}

std::string_view YearSortImage::studentName() const {
    // The + 1 steps over the length byte. A stored length above 20 is cut to 20. The view points
    // into the image, so it lasts no longer than those bytes.
    return {reinterpret_cast<const char*>(bytes + format::studentName.offset + 1),
            std::min<std::size_t>(format::studentName.storedLength(bytes), CountedString<20>::capacity)};
}

std::int16_t YearSortImage::periodGrade() const { return format::periodGrade.read(bytes); }

namespace {

// Negative when a comes first.
// Names are at most 20 bytes: a plain loop beats a library call here.
int compareNames(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);  // unsigned byte order
        if (x != y) return x < y ? -1 : 1;
    }
    // All shared bytes agree, so the shorter name comes first: "Ann" against "Anna" gives 3 - 4 =
    // -1.
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool before(std::uint8_t classA, std::string_view nameA, std::uint8_t periodA, std::uint8_t classB,
            std::string_view nameB, std::uint8_t periodB) {
    if (classA != classB) return classA < classB;
    int names = compareNames(nameA, nameB);
    if (names != 0) return names < 0;
    // Records equal in all three keys give false both ways, as a strict ordering needs.
    return periodA < periodB;
}


}  // namespace

bool YearRecordBefore(const YearSortRecord& a, const YearSortRecord& b) {
    return before(a.classNumber, a.studentName.view(), a.gradingPeriod, b.classNumber, b.studentName.view(),
                  b.gradingPeriod);
}

}  // namespace mrl
