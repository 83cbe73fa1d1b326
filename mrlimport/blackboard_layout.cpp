// Blackboard Learn's Grade Center download ("Work Offline", comma-separated
// .csv or the UTF-16 tab-separated .xls it recommends). Columns: "Last Name",
// "First Name", "Username", "Student ID", "Last Access", "Availability",
// then one per Grade Center column: "Quiz 1 [Total Pts: 10 Score] |664617".
// The bracket holds the points possible and the primary display (older
// downloads leave the display out: points); a calculated column says
// "up to" ("Total [Total Pts: up to 150 Score] |..").
#include "base/text.h"
#include "mrlimport/layout_reading.h"

namespace mrl::import::layout {
namespace {

// The leading blank keeps the column's name free of a trailing one, and the trailing blank puts
// the points right behind the match.
constexpr std::string_view kTotalPoints = " [Total Pts: ";

struct GradeColumn {
    std::string name;
    std::string points;   // the points possible as written
    std::string display;  // "Score", "Percentage", "Letter", "Text", "Complete/Incomplete", or empty
    bool calculated = false;
};

// Splits one heading at its bracket: "Quiz 1 [Total Pts: 10 Score] |664617" gives the name "Quiz
// 1", the points "10" and the display "Score". A heading without the bracket, or with one that is
// not closed, gives nullopt.
std::optional<GradeColumn> gradeColumn(std::string_view heading) {
    std::string h = trim(heading);
    // The search runs from the end, so a title that itself holds such a bracket keeps it as part
    // of the name.
    std::size_t open = h.rfind(kTotalPoints);
    if (open == std::string::npos) return std::nullopt;
    std::size_t close = h.find(']', open);
    if (close == std::string::npos) return std::nullopt;
    GradeColumn g;
    g.name = trim(h.substr(0, open));
    std::string inside = trim(h.substr(open + kTotalPoints.size(), close - open - kTotalPoints.size()));
    // "up to 150 Score" loses its first six characters and goes on as "150 Score", so the points
    // are read the same way for both kinds of column.
    if (inside.starts_with("up to ")) {
        g.calculated = true;
        inside = inside.substr(6);
    }
    // Without a blank, as in "10", substr takes the whole text as points and the display stays
    // empty, which the reader below treats as points.
    std::size_t blank = inside.find(' ');
    g.points = inside.substr(0, blank);
    if (blank != std::string::npos) g.display = trim(inside.substr(blank + 1));
    return g;
}

}  // namespace

Gradebook readBlackboard(const CsvTable& table, std::size_t header, Problems& problems) {
    Gradebook book;
    book.kind = ExportKind::Blackboard;
    const Row& h = table.rows[header];
    const auto [last, first] = nameColumns(h, header, book.kind, problems);
    const auto studentId = findColumn(h, {"student id"}), username = findColumn(h, {"username"});
    if (!last || !first) return book;
    const std::vector<std::size_t> rows = dataRows(table, header, problems);

    // Grows in step with the assignments added below. The student loop relies on this: score i of
    // a student is read with the form of book.assignments[i].
    std::vector<std::size_t> columns;
    for (std::size_t c = 0; c < h.size(); ++c) {
        std::optional<GradeColumn> g = gradeColumn(h[c]);
        if (!g) {
            const std::string heading = lowered(h[c]);
            if (c != *last && c != *first && heading != "username" && heading != "student id" &&
                heading != "last access" && heading != "availability" && heading != "child course id")
                leaveOutColumn(book, table, header, c, "no Grade Center column with points");
            continue;
        }
        if (g->calculated) {
            leaveOutColumn(book, table, header, c, "a calculated column (total, weighted total, average)");
            continue;
        }
        if (g->display == "Text") {
            leaveOutColumn(book, table, header, c, "a text column, which counts in no grade");
            continue;
        }
        // These are reported as problems and not just left out, because the user can cure them by
        // changing the display and downloading again.
        if (g->display == "Letter" || g->display == "Complete/Incomplete") {
            problems.add(placeOf(header, c),
                         inQuotes(g->name) + " is shown as " + g->display +
                             ", which gives no points; set its primary display to Score in the Grade Center "
                             "(Edit Column Information) and download again");
            continue;
        }
        if (!g->display.empty() && g->display != "Score" && g->display != "Percentage") {
            problems.add(placeOf(header, c), inQuotes(g->name) + " is shown as " + inQuotes(g->display) +
                                                 ", a display this program does not read; set it to Score");
            continue;
        }
        ImportedAssignment& a = addAssignment(book, table, header, c, g->name);
        a.maximum = Cell{g->points, placeOf(header, c)};
        // The cells hold percentages of the points possible. With a maximum of 20, a cell of 85
        // stands for 17 points, and the flag asks for that conversion later.
        if (g->display == "Percentage") {
            a.form = ScoreForm::Percent;
            a.percentOfMaximum = true;
        }
        columns.push_back(c);
    }

    for (std::size_t r : rows) {
        ImportedStudent s;
        s.name = cellAt(table, r, *last);
        s.family = trim(table.rows[r][*last]);
        s.given = trim(table.rows[r][*first]);
        s.name.text = *s.family + ", " + *s.given;
        // The Student ID wins. The username stands in when that column is absent or this student's
        // cell is blank.
        if (studentId && !trim(table.rows[r][*studentId]).empty()) s.id = trim(table.rows[r][*studentId]);
        else if (username) s.id = trim(table.rows[r][*username]);
        s.scores = scoresOf(table, r, columns);
        for (std::size_t i = 0; i < s.scores.size(); ++i) {
            std::string t = trim(s.scores[i].text);
            // "85%" becomes "85" in a percentage column. In a points column the sign stays in the
            // text.
            if (book.assignments[i].form == ScoreForm::Percent && t.ends_with("%")) t = trim(t.substr(0, t.size() - 1));
            s.scores[i].text = t;
        }
        book.students.push_back(std::move(s));
    }
    return book;
}

}  // namespace mrl::import::layout
