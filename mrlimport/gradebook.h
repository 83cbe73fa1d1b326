#pragma once
// A class as an export holds it, before it is fitted to the data files:
// students, assignments and what the export says of them, every text as
// UTF-8 and every cell with its place in the file.
#include <optional>
#include <string>
#include <vector>

#include "mrlimport/import_error.h"

namespace mrl::import {

enum class ExportKind { Canvas, Moodle, Plain };

struct Cell {
    std::string text;
    CellPosition at;
};

struct ImportedAssignment {
    Cell name;
    std::optional<Cell> maximum;      // the export's maxima row, where it has one
    std::optional<Cell> category;     // a plain CSV's category row
    std::optional<Cell> description;  // a plain CSV's description row ("++": extra credit)
};

struct ImportedStudent {
    Cell name;
    std::vector<Cell> scores;  // one per assignment, in assignment order
};

// Class facts a plain CSV may give in rows before its header (an exported
// class file gives all of them, so it comes back as it was).
struct ClassFacts {
    std::optional<Cell> subject, period, method, records, format;
};

struct Gradebook {
    ExportKind kind = ExportKind::Plain;
    ClassFacts facts;
    std::vector<ImportedAssignment> assignments;
    std::vector<ImportedStudent> students;
};

}  // namespace mrl::import
