#pragma once
// The scoring index "Scoring.!!!" (16 records of 201 bytes) and the mapping of
// an average to a letter of the grade scale.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/counted_string.h"
#include "classdata/class_data.h"
#include "formats/scoring_index_format.h"
#include "platform/dos/dos.h"

namespace mrl {

// The index's path in a data directory: a backslash is added unless the
// directory is empty or ends with a backslash or a colon.
std::string ScoringIndexPath(const std::string& dataDirectory);

// Reloads the fifteen slots and the grade scale. False when the file is
// missing, does not open or does not hold exactly 16 records; the slots are
// then empty, the cutoffs 0 and the labels the defaults.
bool LoadScoringIndex(Dos& dos, ClassData& data, const CountedString<79>& dataDirectory);

// The 1-based position in the letter set of the letter that the average
// earns, or 0 when it earns no counted letter.
int LetterPositionOfScore(const GradeScale& scale, std::int16_t average);

}  // namespace mrl
