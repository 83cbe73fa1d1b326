/*
 * Turns cells of a parsed CSV table into the parts of a Gradebook. Rows and columns are 0-based
 * here, and placeOf makes the 1-based places that messages show. dataRows picks the usable rows,
 * whose numbers then go to cellAt and scoresOf. A row or column passed over on purpose is noted in
 * the Gradebook, while a ragged row becomes a problem.
 */
#include "mrlimport/layout_reading.h"

#include <algorithm>
#include <cstdlib>

#include "base/text.h"

namespace mrl::import::layout {

std::string lowered(std::string_view text) {
    std::string out = trim(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isBlank(const Row& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& c) { return trim(c).empty(); });
}

std::optional<std::size_t> firstFilledRow(const CsvTable& table, std::size_t from) {
    for (std::size_t r = from; r < table.rows.size(); ++r)
        if (!isBlank(table.rows[r])) return r;
    return std::nullopt;
}

std::optional<std::size_t> findColumn(const Row& header, std::initializer_list<std::string_view> names) {
    // The leftmost matching column wins, whatever the order of `names`. Just the heading is
    // lowered, so `names` must be given in lower case.
    for (std::size_t c = 0; c < header.size(); ++c)
        for (std::string_view name : names)
            if (lowered(header[c]) == name) return c;
    return std::nullopt;
}

CellPosition placeOf(std::size_t row, std::size_t column) {
    return CellPosition{static_cast<int>(row) + 1, static_cast<int>(column) + 1};
}

Cell cellAt(const CsvTable& table, std::size_t row, std::size_t column) {
    const Row& cells = table.rows[row];
    return Cell{column < cells.size() ? cells[column] : std::string{}, placeOf(row, column)};
}

std::optional<double> numberIn(std::string_view text) {
    std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (std::size_t k = i; k < t.size(); ++k) {
        if (t[k] >= '0' && t[k] <= '9') {
            digits = true;
        } else if ((t[k] == '.' || t[k] == ',') && !point) {
            point = true;
            // strtod in the "C" locale wants a point, so "9,5" is read as "9.5". A second
            // separator, as in "1,234.5", gives no number.
            t[k] = '.';
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

int decimalsOf(std::string_view text) {
    std::string t = trim(text);
    std::size_t point = t.find_first_of(".,");
    // Counts characters, so the text should be one numberIn accepts: "9.50" gives 4 - 1 - 1 = 2.
    return point == std::string::npos ? 0 : static_cast<int>(t.size() - point - 1);
}

void leaveOutColumn(Gradebook& book, const CsvTable& table, std::size_t header, std::size_t column,
                    std::string_view why) {
    book.leftOut.push_back({placeOf(header, column), "the column " + inQuotes(trim(table.rows[header][column])) +
                                                         " is left out: " + std::string(why)});
}

void leaveOutRow(Gradebook& book, std::size_t row, const std::string& why) {
    // Column 0 makes describePosition name the row alone.
    book.leftOut.push_back({CellPosition{static_cast<int>(row) + 1, 0}, "the row is left out: " + why});
}

std::vector<std::size_t> dataRows(const CsvTable& table, std::size_t header, Problems& problems) {
    std::vector<std::size_t> rows;
    const std::size_t width = table.rows[header].size();
    for (std::size_t r = header + 1; r < table.rows.size(); ++r) {
        const Row& cells = table.rows[r];
        if (isBlank(cells)) continue;
        // A row of another width would put scores under the wrong headings.
        if (cells.size() != width) {
            // Points at the first missing or surplus cell: under a header of 5, a row of 3 is told
            // at column 4 and a row of 7 at column 6.
            problems.add(placeOf(r, std::min(cells.size(), width)), "a ragged row: " + std::to_string(cells.size()) +
                                                                        " cells where the header has " +
                                                                        std::to_string(width));
            continue;
        }
        rows.push_back(r);
    }
    return rows;
}

std::vector<Cell> scoresOf(const CsvTable& table, std::size_t r, const std::vector<std::size_t>& columns) {
    std::vector<Cell> scores;
    scores.reserve(columns.size());
    for (std::size_t c : columns) scores.push_back(cellAt(table, r, c));
    return scores;
}

// The reference points into book.assignments, so finish with it before adding another assignment,
// which may move the elements.
ImportedAssignment& addAssignment(Gradebook& book, const CsvTable& table, std::size_t header, std::size_t column,
                                  std::string name) {
    Cell cell = cellAt(table, header, column);
    cell.text = std::move(name);
    ImportedAssignment& a = book.assignments.emplace_back();
    a.name = std::move(cell);
    return a;
}

}  // namespace mrl::import::layout
