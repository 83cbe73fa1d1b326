#include "reports/year_sort_record.h"

#include <algorithm>

#include "base/text.h"

namespace mrl {

namespace {
constexpr std::size_t kNameOffset = 2;
}

std::array<std::uint8_t, YearSortRecord::kSize> YearSortRecord::toImage() const {
    std::array<std::uint8_t, kSize> image{};
    image[0] = classNumber;
    image[1] = gradingPeriod;
    studentName.toImage(image.data() + kNameOffset);
    writeInt16(image.data() + 23, periodGrade);
    return image;
}

YearSortRecord YearSortRecord::fromImage(const std::uint8_t* image) {
    YearSortRecord r;
    r.classNumber = image[0];
    r.gradingPeriod = image[1];
    r.studentName = CountedString<20>::fromImage(image + kNameOffset);
    r.periodGrade = readInt16(image + 23);
    return r;
}

namespace {

// Negative when a comes first.
// Names are at most 20 bytes: a plain loop beats a library call here.
int compareNames(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);  // unsigned byte order
        if (x != y) return x < y ? -1 : 1;
    }
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool before(std::uint8_t classA, std::string_view nameA, std::uint8_t periodA, std::uint8_t classB,
            std::string_view nameB, std::uint8_t periodB) {
    if (classA != classB) return classA < classB;
    int names = compareNames(nameA, nameB);
    if (names != 0) return names < 0;
    return periodA < periodB;
}

// The name in an image, its length taken as at most the capacity (as fromImage does).
std::string_view imageName(const std::uint8_t* image) {
    const std::uint8_t* name = image + kNameOffset;
    return {reinterpret_cast<const char*>(name + 1), std::min<std::size_t>(name[0], CountedString<20>::capacity)};
}

}  // namespace

bool YearRecordBefore(const YearSortRecord& a, const YearSortRecord& b) {
    return before(a.classNumber, a.studentName.view(), a.gradingPeriod, b.classNumber, b.studentName.view(),
                  b.gradingPeriod);
}

bool YearImageBefore(const std::uint8_t* a, const std::uint8_t* b) {
    return before(a[0], imageName(a), a[1], b[0], imageName(b), b[1]);
}

}  // namespace mrl
