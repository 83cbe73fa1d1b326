#pragma once
// Recognises which program wrote a CSV export by its header row and takes
// the class out of it:
// - Canvas: "Student", "ID", "SIS User ID", "SIS Login ID", "Section", one
//   column per assignment named "Quiz 1 (87568490)", a "Points Possible" row
//   with the maxima; the score and grade columns at the end are left out.
// - Moodle: "First name", "Last name" or "Surname", ..., one column per grade
//   item named "Assignment: Essay 1 (Real)"; the totals are left out; no
//   maxima row.
// - Plain: a name column, then one column per assignment, with optional rows
//   of maxima ("Points possible"), categories and descriptions after the
//   header, and optional rows of class facts (Subject, Period, Method,
//   Records, Format) before it.
#include <string_view>

#include "mrlimport/csv_reader.h"
#include "mrlimport/gradebook.h"

namespace mrl::import {

std::string_view kindName(ExportKind kind);

// Throws ImportError for a file without a header, a ragged row (a cell count
// other than the header's) or a student without a name.
Gradebook readGradebook(const CsvTable& table);

}  // namespace mrl::import
