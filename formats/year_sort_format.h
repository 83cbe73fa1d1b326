#pragma once
// The record the year-to-date report hands to the sort engine, 30 bytes:
//     0  class number     one byte, the class's position in the walk's list
//     1  grading period   one byte
//     2  student name     counted string of 20 (bytes 2..22)
//    23  period grade     int16
//    25  unused           five zero bytes
// The engine orders the images in place (reports/year_sort_record.h).
#include "formats/field.h"

namespace mrl::formats::yearsort {

inline constexpr std::size_t kRecordSize = 30;

inline constexpr Byte classNumber{"classNumber", 0};
inline constexpr Byte gradingPeriod{"gradingPeriod", 1};
inline constexpr Text<20> studentName{"studentName", 2};
inline constexpr Int16 periodGrade{"periodGrade", 23};
inline constexpr std::size_t kUnusedFrom = 25;

inline constexpr FieldInfo kFields[] = {describe(classNumber), describe(gradingPeriod), describe(studentName),
                                        describe(periodGrade)};
static_assert(laidOut(kFields, kUnusedFrom));

}  // namespace mrl::formats::yearsort
