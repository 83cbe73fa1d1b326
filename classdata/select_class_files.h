#pragma once
// The teacher's choice of classes for a report: the file names of the used
// slots in a multiple-choice pick list; afterwards exactly the chosen slots
// have a file name, moved to the front in their order.
#include "classdata/class_data.h"
#include "shell/shell_context.h"

namespace mrl {

// True when at least one class was chosen. False when nothing was chosen,
// Escape was pressed or no slot is in use; every slot is then without a file
// name. A pick list that cannot be built ends the program (ErrorReport).
bool SelectClassFiles(ShellContext& ctx, ClassData& data);

}  // namespace mrl
