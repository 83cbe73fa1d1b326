#pragma once
// A class as an export holds it, before it is fitted to the data files:
// students, assignments and what the export says of them, every text as
// UTF-8 and every cell with its place in the file.
#include <optional>
#include <string>
#include <vector>

#include "mrlimport/import_error.h"

namespace mrl::import {

enum class ExportKind { Canvas, Moodle, Blackboard, Brightspace, Plain };

struct Cell {
    std::string text;
    CellPosition at;
};

// How a column's cells give a score.
enum class ScoreForm {
    Points,   // points out of the maximum
    Percent,  // a percentage ("80.00 %"): points out of 100 unless the maximum converts it
};

struct ImportedAssignment {
    Cell name;
    std::optional<Cell> maximum;      // what the export states, where it states one
    std::optional<Cell> category;     // a plain CSV's category row, Brightspace's Category
    std::optional<Cell> description;  // a plain CSV's description row ("++": extra credit)
    std::optional<Cell> categoryWeight;  // Brightspace's CategoryWeight
    ScoreForm form = ScoreForm::Points;
    // A percentage column whose item has a maximum: each cell becomes
    // points (Blackboard's Percentage display).
    bool percentOfMaximum = false;
    // Why the export gives no maximum, where that is worth telling.
    std::string noMaximumWhy;
};

struct ImportedStudent {
    // The name cell as written (the place for messages); where the export
    // gives the name in parts, `given` and `family` hold them and the name
    // order option joins them.
    Cell name;
    std::optional<std::string> given, family;
    std::optional<std::string> id;  // the export's own student id, where it has one
    std::vector<Cell> scores;       // one per assignment, in assignment order
};

// Class facts a plain CSV may give in rows before its header (an exported
// class file gives all of them, so it comes back as it was).
struct ClassFacts {
    std::optional<Cell> subject, period, method, records, format;
};

// A row or column the reading passed over, said on standard error.
struct LeftOut {
    CellPosition at;
    std::string message;
};

struct Gradebook {
    ExportKind kind = ExportKind::Plain;
    ClassFacts facts;
    std::vector<ImportedAssignment> assignments;
    std::vector<ImportedStudent> students;
    std::vector<LeftOut> leftOut;
    // The file is one of mrlimport's own exports (it carries the class facts):
    // its texts are taken byte for byte, blanks at the ends included.
    bool exact = false;
};

}  // namespace mrl::import
