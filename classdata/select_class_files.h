#pragma once
// The teacher's choice of classes for a report: the file names of the used
// slots in a multiple-choice pick list; afterwards exactly the chosen slots
// have a file name, moved to the front in their order.
#include <functional>
#include <string>
#include <vector>

#include "classdata/class_data.h"
#include "shell/shell_context.h"

namespace mrl {

// True when at least one class was chosen. False when nothing was chosen,
// Escape was pressed or no slot is in use; every slot is then without a file
// name. A pick list that cannot be built ends the program (ErrorReport).
bool SelectClassFiles(ShellContext& ctx, ClassData& data);

// Given the file names of the used slots in list order (at least one) and the
// list's name width, returns the chosen names in list order.
using ClassChooser = std::function<std::vector<std::string>(const std::vector<std::string>& names, int nameWidth)>;
// The class choice without the pick list: the used slots move to the front,
// `choose` picks among them (it is not asked when no slot is used), and
// afterwards exactly the chosen slots have a file name. Same result as
// SelectClassFiles.
bool ChooseClassFiles(ClassData& data, const ClassChooser& choose);

}  // namespace mrl
