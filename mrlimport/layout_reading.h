#pragma once
// What the readers of the export layouts share: cells with their places,
// header look-ups, and how a row or column that is passed over is listed.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mrlimport/csv_reader.h"
#include "mrlimport/gradebook.h"

namespace mrl::import::layout {

using Row = std::vector<std::string>;

// Trimmed and in lower case (ASCII letters), for comparing headings.
std::string lowered(std::string_view text);
bool isBlank(const Row& row);
std::optional<std::size_t> firstFilledRow(const CsvTable& table, std::size_t from = 0);

// The first column whose heading is one of `names` (compared lowered).
std::optional<std::size_t> findColumn(const Row& header, std::initializer_list<std::string_view> names);

// The columns of the students' family and given names, under the headings
// the layout `kind` gives them. When either is missing and `required`, the
// layout's refusal (what its export holds instead, how to export again) is
// told at the header row.
struct NameColumns {
    std::optional<std::size_t> last, first;
    [[nodiscard]] bool found() const { return last && first; }
};
NameColumns nameColumns(const Row& header, std::size_t headerRow, ExportKind kind, Problems& problems,
                        bool required = true);

Cell cellAt(const CsvTable& table, std::size_t row, std::size_t column);
CellPosition placeOf(std::size_t row, std::size_t column);

// A number as exports write it: "9", "9.50", "9,5", "-2". Nothing else.
std::optional<double> numberIn(std::string_view text);
// The number of digits after the decimal point or comma.
int decimalsOf(std::string_view text);

// Lists a column as left out, with why.
void leaveOutColumn(Gradebook& book, const CsvTable& table, std::size_t header, std::size_t column,
                    std::string_view why);
void leaveOutRow(Gradebook& book, std::size_t row, const std::string& why);

// Each filled row after `header`, checked to be as
// wide as the header (a ragged row is a problem).
std::vector<std::size_t> dataRows(const CsvTable& table, std::size_t header, Problems& problems);

// The scores of the assignment columns `columns` of row `r`.
std::vector<Cell> scoresOf(const CsvTable& table, std::size_t r, const std::vector<std::size_t>& columns);

// Adds an assignment named `name` whose heading is at (header, column).
ImportedAssignment& addAssignment(Gradebook& book, const CsvTable& table, std::size_t header, std::size_t column,
                                  std::string name);

// The readers of each layout; `header` is the row of the headings. Problems
// of the file go to `problems`, so that one run names them all.
Gradebook readCanvas(const CsvTable& table, std::size_t header, Problems& problems);
Gradebook readMoodle(const CsvTable& table, std::size_t header, Problems& problems);
Gradebook readBlackboard(const CsvTable& table, std::size_t header, Problems& problems);
Gradebook readBrightspace(const CsvTable& table, std::size_t header, Problems& problems);
Gradebook readPlain(const CsvTable& table, std::size_t first, Problems& problems);

}  // namespace mrl::import::layout
