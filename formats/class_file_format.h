#pragma once
// A class grading file: 45 or 60 records of 128 bytes. Record 0 is the
// header, records 1..14 hold three assignments each (42 in all), and the
// 30 or 45 student records follow from record 15.
//
// The header record:
//     0  heading              counted string of 14, not read by the programs
//    15  subject              counted string of 14
//    30  period               counted string of 4
//    35  grading method       counted string of 1: "G" weighted categories,
//                             anything else points
//    37  format marker        3, 0xAE, the format level, 0xAF (bytes 37..40);
//                             without it the method reads as "G"
// An assignment record, entry j = 0..2 (assignment 3(r - 1) + j of record r):
//    9j       name            counted string of 8
//    27 + 9j  category code   counted string of 8: a slot category's name,
//                             "+..." a bonus, empty none
//    54 + 21j description     counted string of 20: "++" first marks extra credit
//   117 + 2j  maximum points  int16, read from format level 33 on; 100 before
// A student record:
//     0  name                 counted string of 20: empty, no student
//    21  score c              int16 at 21 + 2c, c = 0..41: -1 no score
//   105  note                 counted string of 9, not read by the programs
#include <cstdint>
#include <string_view>

#include "formats/field.h"

namespace mrl::formats::classfile {

inline constexpr std::size_t kRecordSize = 128;
inline constexpr std::size_t kFirstAssignmentRecord = 1;
inline constexpr std::size_t kAssignmentRecords = 14;
inline constexpr std::size_t kAssignmentsPerRecord = 3;
inline constexpr std::size_t kAssignments = kAssignmentRecords * kAssignmentsPerRecord;
inline constexpr std::size_t kFirstStudentRecord = kFirstAssignmentRecord + kAssignmentRecords;

// The header record.
inline constexpr Text<14> heading{"heading", 0};
inline constexpr Text<14> subject{"subject", 15};
inline constexpr Text<4> period{"period", 30};
inline constexpr Text<1> gradingMethod{"gradingMethod", 35};
inline constexpr Byte markerLength{"markerLength", 37};
inline constexpr Byte markerOpen{"markerOpen", 38};
inline constexpr Byte formatLevel{"formatLevel", 39};
inline constexpr Byte markerClose{"markerClose", 40};

inline constexpr FieldInfo kHeaderFields[] = {describe(heading),       describe(subject),      describe(period),
                                              describe(gradingMethod), describe(markerLength), describe(markerOpen),
                                              describe(formatLevel),   describe(markerClose)};
static_assert(laidOut(kHeaderFields, kRecordSize));

// An assignment record.
inline constexpr Repeated<Text<8>> assignmentName{{"assignmentName", 0}, kAssignmentsPerRecord, 9};
inline constexpr Repeated<Text<8>> categoryCode{{"categoryCode", 27}, kAssignmentsPerRecord, 9};
inline constexpr Repeated<Text<20>> description{{"description", 54}, kAssignmentsPerRecord, 21};
inline constexpr Repeated<Int16> maxPoints{{"maxPoints", 117}, kAssignmentsPerRecord, 2};

inline constexpr FieldInfo kAssignmentFields[] = {describe(assignmentName), describe(categoryCode),
                                                  describe(description), describe(maxPoints)};
static_assert(laidOut(kAssignmentFields, kRecordSize));

// A student record.
inline constexpr Text<20> studentName{"studentName", 0};
inline constexpr Repeated<Int16> score{{"score", 21}, kAssignments, 2};
inline constexpr Text<9> note{"note", 105};

inline constexpr FieldInfo kStudentFields[] = {describe(studentName), describe(score), describe(note)};
static_assert(laidOut(kStudentFields, kRecordSize));

// The format marker's bytes, and the level from which the maxima are stored.
inline constexpr std::uint8_t kMarkerLength = 3, kMarkerOpen = 0xAE, kMarkerClose = 0xAF;
inline constexpr std::uint8_t kMaximaLevel = 33;
inline constexpr std::uint8_t kCurrentLevel = kMaximaLevel;
inline constexpr std::int16_t kDefaultMaxPoints = 100;
inline constexpr std::int16_t kNoScore = -1;
inline constexpr std::string_view kWeightedMethod = "G";
inline constexpr std::string_view kExtraCreditPrefix = "++";
inline constexpr char kBonusPrefix = '+';

// A class file holds 45 records (30 students) or 60 (45 students); a
// remainder shorter than a record is not read.
inline constexpr int kShortFileRecords = 45, kLongFileRecords = 60;
inline constexpr std::uint64_t kMaxBytes = (kLongFileRecords + 1) * kRecordSize - 1;

// The student records that follow the assignments in a file of this many
// records, or 0 for a file of another size (which is not a class file).
constexpr int studentRecordsFor(std::int64_t recordCount) {
    if (recordCount == kShortFileRecords || recordCount == kLongFileRecords)
        return static_cast<int>(recordCount) - static_cast<int>(kFirstStudentRecord);
    return 0;
}

[[nodiscard]] inline bool hasFormatMarker(const std::uint8_t* header) {
    return markerLength.read(header) == kMarkerLength && markerOpen.read(header) == kMarkerOpen &&
           markerClose.read(header) == kMarkerClose;
}

// 0 for a header without the marker.
[[nodiscard]] inline std::uint8_t formatLevelOf(const std::uint8_t* header) {
    return hasFormatMarker(header) ? formatLevel.read(header) : std::uint8_t{0};
}

inline void writeFormatMarker(std::uint8_t* header, std::uint8_t level) {
    markerLength.write(header, kMarkerLength);
    markerOpen.write(header, kMarkerOpen);
    formatLevel.write(header, level);
    markerClose.write(header, kMarkerClose);
}

// The grading method as the reader takes it: a header without the marker
// reads as weighted categories.
[[nodiscard]] inline CountedString<1> gradingMethodRead(const std::uint8_t* header) {
    return hasFormatMarker(header) ? gradingMethod.read(header) : CountedString<1>(kWeightedMethod);
}

constexpr bool storesMaxima(std::uint8_t level) { return level >= kMaximaLevel; }

// The record of assignment c (0..41) and its entry in that record.
constexpr std::size_t assignmentRecord(std::size_t c) { return kFirstAssignmentRecord + c / kAssignmentsPerRecord; }
constexpr std::size_t assignmentEntry(std::size_t c) { return c % kAssignmentsPerRecord; }

// An assignment's maximum as the reader takes it.
[[nodiscard]] inline std::int16_t maxPointsRead(const std::uint8_t* record, std::size_t entry, std::uint8_t level) {
    return storesMaxima(level) ? maxPoints[entry].read(record) : kDefaultMaxPoints;
}

[[nodiscard]] inline bool isExtraCredit(std::string_view descriptionText) {
    return descriptionText.starts_with(kExtraCreditPrefix);
}

}  // namespace mrl::formats::classfile
