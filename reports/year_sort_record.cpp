#include "reports/year_sort_record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/text.h"

namespace mrl {

namespace {
constexpr std::size_t kNameOffset = 2;
}

std::array<std::uint8_t, YearSortRecord::kSize> YearSortRecord::toImage() const {
    std::array<std::uint8_t, kSize> image;
    writeImage(image.data());
    return image;
}

void YearSortRecord::writeImage(std::uint8_t* image) const {
    writeYearSortImage(image, classNumber, gradingPeriod, studentName, periodGrade);
}

void writeYearSortImage(std::uint8_t* image, std::uint8_t classNumber, std::uint8_t gradingPeriod,
                        const CountedString<20>& studentName, std::int16_t periodGrade) {
    image[0] = classNumber;
    image[1] = gradingPeriod;
    studentName.toImage(image + kNameOffset);
    writeInt16(image + 23, periodGrade);
    std::memset(image + 25, 0, YearSortRecord::kSize - 25);
}

YearSortRecord YearSortRecord::fromImage(const std::uint8_t* image) {
    YearSortRecord r;
    r.classNumber = image[0];
    r.gradingPeriod = image[1];
    r.studentName = CountedString<20>::fromImage(image + kNameOffset);
    r.periodGrade = readInt16(image + 23);
    return r;
}

std::string_view YearSortImage::studentName() const {
    return {reinterpret_cast<const char*>(bytes + kNameOffset + 1),
            std::min<std::size_t>(bytes[kNameOffset], CountedString<20>::capacity)};
}

std::int16_t YearSortImage::periodGrade() const { return readInt16(bytes + 23); }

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

// Eight bytes as one number, the first byte highest: numbers compare as the
// bytes do, unsigned, in order.
std::uint64_t bigEndianWord(const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
}
static_assert(kNameOffset + 1 + 16 + 8 <= YearSortRecord::kSize, "the last name word stays inside the image");

}  // namespace

bool YearRecordBefore(const YearSortRecord& a, const YearSortRecord& b) {
    return before(a.classNumber, a.studentName.view(), a.gradingPeriod, b.classNumber, b.studentName.view(),
                  b.gradingPeriod);
}

// The ordering test the sort engine runs some 30,000 times for 4000
// records: the names are compared eight bytes at a time, in place, over the
// length they share. Bytes past a name's length are never looked at (an
// image may hold anything there). The name field ends at byte 23, and the
// last word read (bytes 19 to 26) stays inside the 30-byte image.
bool YearImageBefore(const std::uint8_t* a, const std::uint8_t* b) {
    if (a[0] != b[0]) return a[0] < b[0];
    const std::size_t lengthA = std::min<std::size_t>(a[kNameOffset], CountedString<20>::capacity);
    const std::size_t lengthB = std::min<std::size_t>(b[kNameOffset], CountedString<20>::capacity);
    const std::size_t common = std::min(lengthA, lengthB);
    const std::uint8_t* nameA = a + kNameOffset + 1;
    const std::uint8_t* nameB = b + kNameOffset + 1;
    for (std::size_t at = 0; at < common; at += 8) {
        std::uint64_t x = bigEndianWord(nameA + at), y = bigEndianWord(nameB + at);
        const std::size_t left = common - at;
        if (left < 8) {
            const std::uint64_t shared = ~std::uint64_t{0} << (8 * (8 - left));
            x &= shared;
            y &= shared;
        }
        if (x != y) return x < y;
    }
    if (lengthA != lengthB) return lengthA < lengthB;
    return a[1] < b[1];
}

}  // namespace mrl
