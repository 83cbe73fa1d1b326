#include "mrlimport/export_kind.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "base/text.h"

namespace mrl::import {
namespace {

using Row = std::vector<std::string>;

std::string lowered(std::string_view text) {
    std::string out = trim(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isBlank(const Row& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& c) { return trim(c).empty(); });
}

int findColumn(const Row& header, std::initializer_list<std::string_view> names) {
    for (std::size_t c = 0; c < header.size(); ++c)
        for (std::string_view name : names)
            if (lowered(header[c]) == name) return static_cast<int>(c);
    return -1;
}

Cell cellAt(const CsvTable& table, std::size_t row, std::size_t column) {
    return Cell{table.rows[row][column], CellPosition{static_cast<int>(row) + 1, static_cast<int>(column) + 1}};
}

// "Quiz 1 (87568490)": Canvas's assignment name and its id.
std::optional<std::string> canvasAssignmentName(std::string_view header) {
    std::string h = trim(header);
    if (h.size() < 4 || h.back() != ')') return std::nullopt;
    std::size_t open = h.rfind(" (");
    if (open == std::string::npos || open + 3 > h.size() - 1) return std::nullopt;
    std::string_view id(h.data() + open + 2, h.size() - open - 3);
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return h.substr(0, open);
}

// "Assignment: Essay 1 (Real)": a Moodle grade item shown as its points.
std::optional<std::string> moodleItemName(std::string_view header) {
    std::string h = trim(header);
    constexpr std::string_view kReal = " (Real)";
    std::size_t colon = h.find(": ");
    if (!h.ends_with(kReal) || colon == std::string::npos || colon + 2 >= h.size() - kReal.size())
        return std::nullopt;
    return h.substr(colon + 2, h.size() - kReal.size() - colon - 2);
}

void requireHeaderWidth(const CsvTable& table, std::size_t row, std::size_t width) {
    const Row& cells = table.rows[row];
    if (cells.size() == width) return;
    int column = static_cast<int>(std::min(cells.size(), width)) + 1;
    throw ImportError(CellPosition{static_cast<int>(row) + 1, column},
                      "a ragged row: " + std::to_string(cells.size()) + " cells where the header has " +
                          std::to_string(width));
}

std::optional<std::size_t> firstFilledRow(const CsvTable& table, std::size_t from = 0) {
    for (std::size_t r = from; r < table.rows.size(); ++r)
        if (!isBlank(table.rows[r])) return r;
    return std::nullopt;
}

struct Columns {
    std::vector<std::size_t> assignment;  // CSV columns of the assignments, in order
    std::vector<std::string> names;       // their names
};

// Students of every filled row after the header, through `nameOf`; rows for
// which `meta` answers true are taken by it instead.
void readRows(const CsvTable& table, std::size_t header, const Columns& columns, Gradebook& book,
              const std::function<std::optional<Cell>(std::size_t)>& nameOf,
              const std::function<bool(std::size_t)>& meta) {
    const std::size_t width = table.rows[header].size();
    for (std::size_t r = header + 1; r < table.rows.size(); ++r) {
        if (isBlank(table.rows[r])) continue;
        requireHeaderWidth(table, r, width);
        if (meta(r)) continue;
        std::optional<Cell> name = nameOf(r);
        if (!name) continue;
        ImportedStudent student{*name, {}};
        for (std::size_t c : columns.assignment) student.scores.push_back(cellAt(table, r, c));
        book.students.push_back(std::move(student));
    }
}

// The columns whose heading `nameOf` reads as an assignment's.
Columns columnsNamedBy(const Row& header, std::optional<std::string> (*nameOf)(std::string_view)) {
    Columns columns;
    for (std::size_t c = 0; c < header.size(); ++c) {
        if (auto name = nameOf(header[c])) {
            columns.assignment.push_back(c);
            columns.names.push_back(*name);
        }
    }
    return columns;
}

void addAssignments(const CsvTable& table, std::size_t header, const Columns& columns, Gradebook& book) {
    for (std::size_t i = 0; i < columns.assignment.size(); ++i) {
        Cell name = cellAt(table, header, columns.assignment[i]);
        name.text = columns.names[i];
        book.assignments.push_back({name, std::nullopt, std::nullopt, std::nullopt});
    }
}

Gradebook readCanvas(const CsvTable& table, std::size_t header) {
    Gradebook book;
    book.kind = ExportKind::Canvas;
    const Row& h = table.rows[header];
    const auto studentColumn = static_cast<std::size_t>(findColumn(h, {"student"}));
    const Columns columns = columnsNamedBy(h, canvasAssignmentName);
    addAssignments(table, header, columns, book);
    auto meta = [&](std::size_t r) {
        if (lowered(table.rows[r][studentColumn]) != "points possible") return false;
        for (std::size_t i = 0; i < columns.assignment.size(); ++i)
            book.assignments[i].maximum = cellAt(table, r, columns.assignment[i]);
        return true;
    };
    // Rows without a student (Canvas writes one for assignments whose grades
    // are posted by hand) hold no scores.
    auto nameOf = [&](std::size_t r) -> std::optional<Cell> {
        Cell name = cellAt(table, r, studentColumn);
        if (trim(name.text).empty()) return std::nullopt;
        return name;
    };
    readRows(table, header, columns, book, nameOf, meta);
    // "EX": excused, which counts in no average.
    for (ImportedStudent& s : book.students)
        for (Cell& score : s.scores)
            if (lowered(score.text) == "ex") score.text.clear();
    return book;
}

Gradebook readMoodle(const CsvTable& table, std::size_t header) {
    Gradebook book;
    book.kind = ExportKind::Moodle;
    const Row& h = table.rows[header];
    const auto first = static_cast<std::size_t>(findColumn(h, {"first name"}));
    const auto last = static_cast<std::size_t>(findColumn(h, {"last name", "surname"}));
    const Columns columns = columnsNamedBy(h, moodleItemName);
    addAssignments(table, header, columns, book);
    auto nameOf = [&](std::size_t r) -> std::optional<Cell> {
        Cell name = cellAt(table, r, first);
        std::string given = trim(table.rows[r][first]), family = trim(table.rows[r][last]);
        name.text = given.empty() ? family : family.empty() ? given : given + " " + family;
        return name;
    };
    readRows(table, header, columns, book, nameOf, [](std::size_t) { return false; });
    return book;
}

std::optional<Cell>* factSlot(ClassFacts& facts, const std::string& key) {
    if (key == "subject") return &facts.subject;
    if (key == "period") return &facts.period;
    if (key == "method") return &facts.method;
    if (key == "records") return &facts.records;
    if (key == "format") return &facts.format;
    return nullptr;
}

Gradebook readPlain(const CsvTable& table, std::size_t from) {
    Gradebook book;
    book.kind = ExportKind::Plain;
    std::size_t header = from;
    for (;; ++header) {
        auto next = firstFilledRow(table, header);
        if (!next) throw ImportError("the file has class facts but no header row");
        header = *next;
        const Row& row = table.rows[header];
        std::optional<Cell>* slot = factSlot(book.facts, lowered(row[0]));
        if (!slot) break;
        *slot = row.size() > 1 ? cellAt(table, header, 1) : Cell{"", {static_cast<int>(header) + 1, 2}};
    }
    const Row& h = table.rows[header];
    // Columns with neither a heading nor any text are what a spreadsheet
    // leaves after the last column it used; they hold no assignment.
    auto columnUsed = [&](std::size_t c) {
        if (!trim(h[c]).empty()) return true;
        for (std::size_t r = header + 1; r < table.rows.size(); ++r)
            if (c < table.rows[r].size() && !trim(table.rows[r][c]).empty()) return true;
        return false;
    };
    Columns columns;
    for (std::size_t c = 1; c < h.size(); ++c) {
        if (!columnUsed(c)) continue;
        columns.assignment.push_back(c);
        columns.names.push_back(trim(h[c]));
    }
    addAssignments(table, header, columns, book);

    bool studentsBegun = false;
    auto meta = [&](std::size_t r) {
        if (studentsBegun) return false;
        std::string key = lowered(table.rows[r][0]);
        std::optional<Cell> ImportedAssignment::*field = nullptr;
        if (key == "points possible" || key == "maximum" || key == "max" || key == "max points")
            field = &ImportedAssignment::maximum;
        else if (key == "category")
            field = &ImportedAssignment::category;
        else if (key == "description")
            field = &ImportedAssignment::description;
        if (!field) {
            studentsBegun = true;
            return false;
        }
        for (std::size_t i = 0; i < columns.assignment.size(); ++i)
            book.assignments[i].*field = cellAt(table, r, columns.assignment[i]);
        return true;
    };
    auto nameOf = [&](std::size_t r) -> std::optional<Cell> {
        Cell name = cellAt(table, r, 0);
        if (trim(name.text).empty()) throw ImportError(name.at, "a row with scores but no student name");
        return name;
    };
    readRows(table, header, columns, book, nameOf, meta);
    return book;
}

}  // namespace

std::string_view kindName(ExportKind kind) {
    switch (kind) {
        case ExportKind::Canvas: return "Canvas";
        case ExportKind::Moodle: return "Moodle";
        case ExportKind::Plain: return "plain";
    }
    return "plain";
}

Gradebook readGradebook(const CsvTable& table) {
    auto header = firstFilledRow(table);
    if (!header) throw ImportError("the file holds no rows");
    const Row& h = table.rows[*header];
    if (findColumn(h, {"student"}) >= 0 && findColumn(h, {"id"}) >= 0 &&
        (findColumn(h, {"sis user id"}) >= 0 || findColumn(h, {"sis login id"}) >= 0 || findColumn(h, {"section"}) >= 0))
        return readCanvas(table, *header);
    if (findColumn(h, {"first name"}) >= 0 && findColumn(h, {"last name", "surname"}) >= 0)
        return readMoodle(table, *header);
    return readPlain(table, *header);
}

}  // namespace mrl::import
