#pragma once
// Every student's current average from a class grading file: the lowest
// scores of each category dropped, then either the category-weighted method
// ("G") or the points method, bonus points added, capped at 100 and rounded
// (one half added, then truncated). Computed in Real6.
#include <array>
#include <cstdint>

#include "base/real6.h"
#include "classdata/class_data.h"
#include "platform/dos/dos.h"

namespace mrl {

// The average of one student's scores as computed, capped at 100, before it is rounded.
Real6 StudentAverageBeforeRounding(const ClassSlot& slot, const ClassHeader& header,
                                   const AssignmentTable& assignments, const ScoreRow& scores);
// The current average of one student's scores.
std::int16_t StudentAverage(const ClassSlot& slot, const ClassHeader& header, const AssignmentTable& assignments,
                            const ScoreRow& scores);

// Reads the class file of a slot (ReadClassHeader), fills data.students with
// its non-empty student records and their averages, and closes the file.
// When the file cannot be read as a class file, data.students is left as it
// was and nothing is reported; the result is false.
bool LoadClassAverages(Dos& dos, ClassData& data, int slot);

}  // namespace mrl
