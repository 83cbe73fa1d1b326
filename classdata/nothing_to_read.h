#pragma once
// What a report tells the teacher when it cannot start for want of data: no
// scoring index in the data directory, one that cannot be read, or one that
// names no class grading file. Each text names the file and the folder and
// fits one message box.
#include <string>

#include "classdata/class_data.h"
#include "platform/dos/dos.h"

namespace mrl {

// Why the scoring index of the data directory did not load.
std::string ScoringIndexTroubleText(Dos& dos, const std::string& dataDirectory);
// The loaded index names no class grading file.
std::string NoClassFileText(const std::string& dataDirectory);

bool AnyClassSlotUsed(const ClassData& data);

}  // namespace mrl
