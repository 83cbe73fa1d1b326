// Canvas's gradebook export. Columns: "Student" (the sortable name,
// "Last, First") or "LastName" and "FirstName", "ID", "SIS User ID",
// "SIS Login ID", "Integration ID", "Root Account", "Section", the custom
// columns, one column per assignment ("Quiz 1 (87568490)"), then the totals.
// A "Manual Posting" row may come first, then the "Points Possible" row,
// whose cell is a number for an assignment and "(read only)" for a total.
// Cells: a score, "EX" (excused), "N/A" (not assigned to this student), a
// letter for a GPA-scale assignment. The test student comes last.
#include <algorithm>

#include "base/text.h"
#include "mrlimport/layout_reading.h"

namespace mrl::import::layout {
namespace {

constexpr std::string_view kReadOnly = "(read only)";

// "Quiz 1 (87568490)": the assignment's title and its id.
std::optional<std::string> titleWithId(std::string_view header) {
    std::string h = trim(header);
    if (h.size() < 4 || h.back() != ')') return std::nullopt;
    std::size_t open = h.rfind(" (");
    if (open == std::string::npos || open + 3 > h.size() - 1) return std::nullopt;
    std::string_view id(h.data() + open + 2, h.size() - open - 3);
    if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return h.substr(0, open);
}

// A name Canvas wrote as ="..." so that a spreadsheet shows it as text.
std::string undoFormulaQuote(const std::string& text) {
    std::string t = trim(text);
    if (t.size() >= 3 && t.starts_with("=\"") && t.back() == '"') return t.substr(2, t.size() - 3);
    return text;
}

bool isTotalHeading(const std::string& heading) {
    for (std::string_view total : {"current points", "final points", "current score", "unposted current score",
                                   "final score", "unposted final score", "current grade", "unposted current grade",
                                   "final grade", "unposted final grade", "override score", "override grade"}) {
        // A total may carry an assignment group before it and a grading
        // period's title after it: "Assignments Current Score (Fall)".
        const std::size_t at = heading.find(total);
        if (at == std::string::npos || (at > 0 && heading[at - 1] != ' ')) continue;
        const std::size_t end = at + total.size();
        if (end == heading.size() || heading.compare(end, 2, " (") == 0) return true;
    }
    return false;
}

bool isLetterGrade(std::string_view text) {
    std::string t = trim(text);
    if (t.empty() || t.size() > 2) return false;
    const char c = upperCase(t[0]);
    return c >= 'A' && c <= 'F' && (t.size() == 1 || t[1] == '+' || t[1] == '-');
}

}  // namespace

Gradebook readCanvas(const CsvTable& table, std::size_t header, Problems& problems) {
    Gradebook book;
    book.kind = ExportKind::Canvas;
    const Row& h = table.rows[header];
    const auto student = findColumn(h, {"student"});
    const auto [lastName, firstName] = nameColumns(h, header, book.kind, problems, !student);
    const auto id = findColumn(h, {"id"});
    const std::size_t nameColumn = student ? *student : lastName ? *lastName : 0;
    if (!student && !(lastName && firstName)) return book;

    std::vector<std::size_t> rows = dataRows(table, header, problems);
    // The rows before the students: "Manual Posting" and "Points Possible".
    std::optional<std::size_t> pointsRow;
    std::vector<std::size_t> students;
    for (std::size_t r : rows) {
        const std::string first = lowered(table.rows[r][nameColumn]);
        if (first == "points possible") {
            pointsRow = r;
            continue;
        }
        const bool postingRow =
            first.empty() && std::any_of(table.rows[r].begin(), table.rows[r].end(),
                                         [](const auto& c) { return trim(c).starts_with("Manual Posting"); });
        if (!postingRow) students.push_back(r);
    }

    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < h.size(); ++c) {
        const std::string heading = lowered(h[c]);
        if (c == nameColumn || (lastName && c == *lastName) || (firstName && c == *firstName)) continue;
        if (heading == "id" || heading == "sis user id" || heading == "sis login id" || heading == "integration id" ||
            heading == "root account" || heading == "section")
            continue;
        const std::string points = pointsRow ? trim(table.rows[*pointsRow][c]) : std::string{};
        const std::optional<std::string> title = titleWithId(h[c]);
        // "Current Score (1)" reads like a title with an id; only the Points
        // Possible row tells it from an assignment.
        if (points == kReadOnly || (isTotalHeading(heading) && (!title || !pointsRow))) {
            leaveOutColumn(book, table, header, c, "a total or read-only column, which Canvas computes");
            continue;
        }
        if (!title && (points.empty() || !numberIn(points))) {
            leaveOutColumn(book, table, header, c, "a custom column (text), no assignment");
            continue;
        }
        ImportedAssignment& a = addAssignment(book, table, header, c, title ? *title : trim(h[c]));
        if (pointsRow && !points.empty()) a.maximum = cellAt(table, *pointsRow, c);
        if (pointsRow && !points.empty() && !numberIn(points))
            problems.add(placeOf(*pointsRow, c), inQuotes(points) + " in the Points Possible row is no maximum");
        columns.push_back(c);
    }

    std::vector<bool> letterSeen(columns.size(), false);
    for (std::size_t r : students) {
        Cell nameCell = cellAt(table, r, nameColumn);
        ImportedStudent s;
        if (student) {
            nameCell.text = undoFormulaQuote(nameCell.text);
            const std::string sortable = trim(nameCell.text);
            if (std::size_t comma = sortable.find(", "); comma != std::string::npos) {
                s.family = trim(sortable.substr(0, comma));
                s.given = trim(sortable.substr(comma + 2));
            }
        } else {
            s.family = trim(undoFormulaQuote(table.rows[r][*lastName]));
            s.given = trim(undoFormulaQuote(table.rows[r][*firstName]));
            nameCell.text = *s.family + ", " + *s.given;
        }
        if (trim(nameCell.text).empty() || nameCell.text == ", ") {
            problems.add(nameCell.at, "a row with scores but no student name");
            continue;
        }
        // Student View's test student, which Canvas writes with the class.
        if (trim(nameCell.text) == "Student, Test" || (s.family == "Student" && s.given == "Test")) {
            leaveOutRow(book, r, inQuotes(trim(nameCell.text)) + " is Canvas's test student (Student View)");
            continue;
        }
        s.name = nameCell;
        if (id && !trim(table.rows[r][*id]).empty()) s.id = trim(table.rows[r][*id]);
        s.scores = scoresOf(table, r, columns);
        for (std::size_t i = 0; i < s.scores.size(); ++i) {
            Cell& score = s.scores[i];
            const std::string t = lowered(score.text);
            // Excused, and not assigned to this student: neither counts.
            if (t == "ex" || t == "n/a") {
                score.text.clear();
            } else if (isLetterGrade(t) && !letterSeen[i]) {
                letterSeen[i] = true;
                problems.add(score.at, "Canvas wrote the letter " + inQuotes(trim(score.text)) + " for " +
                                           inQuotes(book.assignments[i].name.text) +
                                           " (a GPA-scale assignment), which gives no points; grade it in points "
                                           "or leave the column out of the file");
            }
        }
        book.students.push_back(std::move(s));
    }
    // The other cells of a letter column would each be named again.
    for (std::size_t i = 0; i < letterSeen.size(); ++i)
        if (letterSeen[i])
            for (ImportedStudent& s : book.students)
                if (isLetterGrade(s.scores[i].text)) s.scores[i].text.clear();
    return book;
}

}  // namespace mrl::import::layout
