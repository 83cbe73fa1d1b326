#pragma once
// The grading-period summary files "YearEnd.!NN" (NN the period, two
// digits): 44-byte records in class groups, each a class-start record
// followed by the student records of that class.
//
// Every record:
//     0  kind             one byte: '+' a class-start record, ' ' a student
// A class-start record:
//    24  subject          counted string of 14, as in the class file header
//    39  class period     counted string of 4
// A student record:
//     1  student name     counted string of 20
//    22  period grade     int16
// The other bytes of each kind are not read.
#include <cstdint>
#include <string_view>

#include "formats/field.h"

namespace mrl::formats::summary {

inline constexpr std::string_view kFilePrefix = "YearEnd.!";
// The summary files' name before its extension: no class file is named so.
inline constexpr std::string_view kBaseName = kFilePrefix.substr(0, kFilePrefix.find('.') + 1);
// The file name holds two digits: no period after 99 can be named.
inline constexpr int kLastPeriod = 99;
inline constexpr std::size_t kRecordSize = 44;

inline constexpr Byte kind{"kind", 0};
inline constexpr std::uint8_t kClassStart = '+', kStudent = ' ';

inline constexpr Text<14> subject{"subject", 24};
inline constexpr Text<4> classPeriod{"classPeriod", 39};
inline constexpr FieldInfo kClassStartFields[] = {describe(kind), describe(subject), describe(classPeriod)};
static_assert(laidOut(kClassStartFields, kRecordSize));

inline constexpr Text<20> studentName{"studentName", 1};
inline constexpr Int16 periodGrade{"periodGrade", 22};
inline constexpr FieldInfo kStudentFields[] = {describe(kind), describe(studentName), describe(periodGrade)};
static_assert(laidOut(kStudentFields, kRecordSize));

[[nodiscard]] inline bool isClassStart(const std::uint8_t* record) { return kind.read(record) == kClassStart; }

}  // namespace mrl::formats::summary
