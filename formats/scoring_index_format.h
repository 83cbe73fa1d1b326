#pragma once
// The scoring index "Scoring.!!!": 16 records of 201 bytes. Records 0..14
// are the class slots, record 15 the grade scale, which uses the places of a
// slot's entries 0..13 for its own fields.
//
// A class-slot record:
//     0  file name            counted string of 20   (bytes 0..20)
//    21  category name j      counted string of 8, at 21 + 9j, j = 0..14   (21..155)
//   156  category weight j    int16, percent, at 156 + 2j                  (156..185)
//   186  drop count j         one byte at 186 + j: how many of the category's
//                             lowest scores are dropped                    (186..200)
// The grade-scale record:
//    21  label marker         name entry 0: the labels below count only when
//                             it is exactly 0xAE "=-4-=" 0xAF
//    30  label i              name entries 1..13 (best first)
//   158  cutoff i             weight entries 1..13: the lowest average that
//                             earns label i
#include <cstdint>
#include <string_view>

#include "formats/field.h"

namespace mrl::formats::scoring {

inline constexpr std::string_view kFileName = "Scoring.!!!";
inline constexpr std::size_t kRecordSize = 201;
inline constexpr int kRecordCount = 16;  // the reader takes a file of exactly 16 whole records
// The largest file it takes: the 16 records and a remainder shorter than a record.
inline constexpr std::uint64_t kMaxBytes = (kRecordCount + 1) * kRecordSize - 1;
inline constexpr int kSlotRecords = 15;
inline constexpr int kScaleRecord = 15;
inline constexpr std::size_t kCategoryEntries = 15;

inline constexpr Text<20> fileName{"fileName", 0};
inline constexpr Repeated<Text<8>> categoryName{{"categoryName", 21}, kCategoryEntries, 9};
inline constexpr Repeated<Int16> categoryWeight{{"categoryWeight", 156}, kCategoryEntries, 2};
inline constexpr Repeated<Byte> dropCount{{"dropCount", 186}, kCategoryEntries, 1};

inline constexpr FieldInfo kSlotFields[] = {describe(fileName), describe(categoryName), describe(categoryWeight),
                                            describe(dropCount)};
static_assert(laidOut(kSlotFields, kRecordSize));

inline constexpr std::size_t kScaleEntries = 13;
inline constexpr Text<8> labelMarker{"labelMarker", categoryName[0].offset};
inline constexpr Repeated<Text<8>> label{{"label", categoryName[1].offset}, kScaleEntries, categoryName.stride};
inline constexpr Repeated<Int16> cutoff{{"cutoff", categoryWeight[1].offset}, kScaleEntries, categoryWeight.stride};

inline constexpr FieldInfo kScaleFields[] = {describe(labelMarker), describe(label), describe(cutoff)};
static_assert(laidOut(kScaleFields, kRecordSize));

inline constexpr std::string_view kGradeLabelMarker = "\xAE=-4-=\xAF";
// A label counts with its first two characters, blanks trimmed.
inline constexpr std::size_t kLabelLength = 2;

// A stored drop count as the reader takes it: a digit as it is, "Y" or "y"
// (yes) as one drop, anything else as none.
constexpr char dropCountRead(char stored) {
    if (stored == 'Y' || stored == 'y') return '1';
    if (stored >= '0' && stored <= '9') return stored;
    return '0';
}

}  // namespace mrl::formats::scoring
