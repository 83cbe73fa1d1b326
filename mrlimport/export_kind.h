#pragma once
// Recognises which program wrote a CSV export by its header row (or takes
// the layout the teacher names) and reads the class out of it with that
// layout's reader (mrlimport/*_layout.cpp).
#include <optional>
#include <string_view>

#include "mrlimport/csv_reader.h"
#include "mrlimport/gradebook.h"

namespace mrl::import {

std::string_view kindName(ExportKind kind);
// The --layout word of each layout: canvas, moodle, blackboard,
// brightspace, plain.
std::optional<ExportKind> kindOfWord(std::string_view word);

// The class of the file, with every problem of it added to `problems`:
// ragged rows, columns a layout cannot read, no assignment column at all.
// Throws ImportError only for a file without rows.
Gradebook readGradebook(const CsvTable& table, std::optional<ExportKind> layout, Problems& problems);
// As above, throwing ImportError with the problems, if any.
Gradebook readGradebook(const CsvTable& table, std::optional<ExportKind> layout = std::nullopt);

}  // namespace mrl::import
