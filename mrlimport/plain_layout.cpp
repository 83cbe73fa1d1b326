// Any spreadsheet (Schoology's and Google Sheets' downloads among them):
// the students' names in the first column, or in two columns headed like
// "First Name" and "Last Name"; columns headed like "ID", "Username" or
// "Email" identify students; every other column is an assignment. Rows
// right after the header whose first cell reads "Points possible" (or
// "Maximum", "Max", "Max points"), "Category" or "Description" give the
// assignments' maxima, category codes and descriptions; rows before it whose
// first cell reads "Subject", "Period", "Method", "Format" or "Records" give
// the class facts. mrlimport's own export is such a file, facts included,
// and is read byte for byte.
#include "base/text.h"
#include "mrlimport/layout_reading.h"

namespace mrl::import::layout {
namespace {

std::optional<Cell>* factSlot(ClassFacts& facts, const std::string& key) {
    if (key == "subject") return &facts.subject;
    if (key == "period") return &facts.period;
    if (key == "method") return &facts.method;
    if (key == "records") return &facts.records;
    if (key == "format") return &facts.format;
    return nullptr;
}

bool isIdHeading(const std::string& heading) {
    for (std::string_view id :
         {"id", "student id", "unique user id", "user id", "username", "user name", "email", "email address", "e-mail",
          "school id", "student number", "sis id", "sis user id", "section", "grade level", "class", "period"})
        if (heading == id) return true;
    return false;
}

}  // namespace

Gradebook readPlain(const CsvTable& table, std::size_t from, Problems& problems) {
    Gradebook book;
    book.kind = ExportKind::Plain;
    std::size_t header = from;
    for (;; ++header) {
        auto next = firstFilledRow(table, header);
        if (!next) {
            problems.add({}, "the file has class facts but no header row");
            return book;
        }
        header = *next;
        const Row& row = table.rows[header];
        std::optional<Cell>* slot = factSlot(book.facts, lowered(row[0]));
        if (!slot) break;
        *slot = row.size() > 1 ? cellAt(table, header, 1) : Cell{"", placeOf(header, 1)};
    }
    // The facts mark the suite's own export, whose texts come back exactly.
    book.exact =
        book.facts.subject || book.facts.period || book.facts.method || book.facts.records || book.facts.format;
    const Row& h = table.rows[header];
    const std::vector<std::size_t> rows = dataRows(table, header, problems);

    std::optional<std::size_t> given, family;
    std::vector<bool> identity(h.size(), false);
    if (!book.exact) {
        given = findColumn(h, {"first name", "firstname", "given name", "first"});
        family = findColumn(h, {"last name", "lastname", "surname", "family name", "last"});
        if (!given || !family) given = family = std::nullopt;
        for (std::size_t c = 0; c < h.size(); ++c) identity[c] = isIdHeading(lowered(h[c]));
    }
    const std::size_t nameColumn = family ? std::min(*given, *family) : 0;
    std::optional<std::size_t> idColumn;
    if (!book.exact)
        idColumn = findColumn(h, {"id", "student id", "unique user id", "user id", "school id", "student number",
                                  "sis id", "username", "email", "email address"});

    // Columns with neither a heading nor any text are what a spreadsheet
    // leaves after the last column it used; they hold no assignment.
    auto columnUsed = [&](std::size_t c) {
        if (!trim(h[c]).empty()) return true;
        for (std::size_t r : rows)
            if (!trim(table.rows[r][c]).empty()) return true;
        return false;
    };
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < h.size(); ++c) {
        if (c == nameColumn || (given && c == *given) || (family && c == *family) || identity[c]) continue;
        if (!columnUsed(c)) continue;
        columns.push_back(c);
        addAssignment(book, table, header, c, book.exact ? h[c] : trim(h[c]));
    }

    bool studentsBegun = false;
    for (std::size_t r : rows) {
        if (!studentsBegun) {
            std::string key = lowered(table.rows[r][0]);
            std::optional<Cell> ImportedAssignment::*field = nullptr;
            if (key == "points possible" || key == "maximum" || key == "max" || key == "max points")
                field = &ImportedAssignment::maximum;
            else if (key == "category") field = &ImportedAssignment::category;
            else if (key == "description") field = &ImportedAssignment::description;
            if (field) {
                for (std::size_t i = 0; i < columns.size(); ++i)
                    book.assignments[i].*field = cellAt(table, r, columns[i]);
                continue;
            }
            studentsBegun = true;
        }
        ImportedStudent s;
        s.name = cellAt(table, r, nameColumn);
        if (family) {
            s.given = trim(table.rows[r][*given]);
            s.family = trim(table.rows[r][*family]);
            s.name.text = *s.family + ", " + *s.given;
        }
        if (idColumn && !trim(table.rows[r][*idColumn]).empty()) s.id = trim(table.rows[r][*idColumn]);
        s.scores = scoresOf(table, r, columns);
        book.students.push_back(std::move(s));
    }
    return book;
}

}  // namespace mrl::import::layout
