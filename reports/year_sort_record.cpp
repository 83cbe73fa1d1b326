#include "reports/year_sort_record.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"

namespace mrl {

std::array<std::uint8_t, YearSortRecord::kSize> YearSortRecord::toImage() const {
    std::array<std::uint8_t, kSize> image{};
    image[0] = classNumber;
    image[1] = gradingPeriod;
    studentName.toImage(image.data() + 2);
    writeInt16(image.data() + 23, periodGrade);
    return image;
}

YearSortRecord YearSortRecord::fromImage(const std::uint8_t* image) {
    YearSortRecord r;
    r.classNumber = image[0];
    r.gradingPeriod = image[1];
    r.studentName = CountedString<20>::fromImage(image + 2);
    r.periodGrade = readInt16(image + 23);
    return r;
}

namespace {

// Negative when a comes first.
int compareNames(const CountedString<20>& a, const CountedString<20>& b) {
    std::size_t common = std::min(a.size(), b.size());
    int c = std::memcmp(a.str().data(), b.str().data(), common);  // unsigned byte order
    if (c != 0) return c;
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

}  // namespace

bool YearRecordBefore(const YearSortRecord& a, const YearSortRecord& b) {
    if (a.classNumber != b.classNumber) return a.classNumber < b.classNumber;
    int names = compareNames(a.studentName, b.studentName);
    if (names != 0) return names < 0;
    return a.gradingPeriod < b.gradingPeriod;
}

}  // namespace mrl
