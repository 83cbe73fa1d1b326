// Moodle's grade export (plain text file, comma or tab separated). Columns:
// the chosen profile fields ("First name", "Last name" or "Surname",
// "ID number", "Institution", "Department", "Email address", ...), then
// per grade item one column for each display chosen: "Quiz: Quiz 1 (Real)",
// "Quiz: Quiz 1 (Percentage)", "Quiz: Quiz 1 (Letter)"; an activity's item
// carries its module's name, a manual item ("Participation (Real)") none.
// Category totals ("Homework total (Real)") and "Course total" read the
// same way; "Last downloaded from this course" may end the row. A cell is
// "-" for no grade; Real shows points (a scale's word for a scale item),
// Percentage "90.00 %", Letter the letter.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/text.h"
#include "mrlimport/layout_reading.h"

namespace mrl::import::layout {
namespace {

enum class Display { Real, Percentage, Letter };

// One grade item, gathered from up to three columns, each held as a column index. An item is
// created only when a display column is found for it, so at least one of the three is set.
struct Item {
    std::string name;
    std::optional<std::size_t> real, percentage, letter;
    std::size_t firstColumn = 0;
};

// The modules whose items carry their name ("Quiz: "); a manual item's own
// name may hold ": " too and is kept whole.
bool isModuleName(std::string_view name) {
    // Compared whole and with case, so "quiz" is no module name.
    for (std::string_view module : {"Assignment",
                                    "Quiz",
                                    "Forum",
                                    "Workshop",
                                    "Lesson",
                                    "SCORM package",
                                    "Database",
                                    "Glossary",
                                    "H5P",
                                    "External tool",
                                    "Choice",
                                    "Attendance",
                                    "Questionnaire",
                                    "Checklist",
                                    "Hot Potatoes Quiz",
                                    "Interactive Content",
                                    "Journal",
                                    "Wiki",
                                    "BigBlueButton",
                                    "Assignment (2.2)",
                                    "Game",
                                    "Feedback"})
        if (name == module) return true;
    return false;
}

struct Heading {
    std::string base;     // before " (Display)"
    std::string display;  // inside the brackets
};

// Splits at the last " (", so brackets in the item's own name survive: "Quiz 1 (retake) (Real)"
// gives "Quiz 1 (retake)" and "Real". Gives nothing for a heading that does not end in a bracket.
std::optional<Heading> splitHeading(std::string_view text) {
    std::string h = trim(text);
    if (h.size() < 4 || h.back() != ')') return std::nullopt;
    std::size_t open = h.rfind(" (");
    if (open == std::string::npos) return std::nullopt;
    // The 3 counts " (" and ")": "Quiz 1 (Real)" has 13 characters with the blank at 6, so the
    // display starts at 8 and is 13 - 6 - 3 = 4 long.
    return Heading{h.substr(0, open), h.substr(open + 2, h.size() - open - 3)};
}

// Accepts ASCII letters and any byte from 0x80 up, which covers accented and non-Latin letters in
// UTF-8. Digits, blanks and punctuation fail, so "2.2" is no word. readMoodle uses this to tell a
// display in another language from brackets that merely belong to a heading.
bool isOneWord(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || u >= 0x80)) return false;
    }
    return true;
}

std::string withoutPercentSign(std::string text) {
    text = trim(text);
    // The second trim takes the blank before the sign: "90.00 %" becomes "90.00".
    if (text.ends_with("%")) text = trim(text.substr(0, text.size() - 1));
    return text;
}

// Writes at most two decimals and drops the needless ones: 12.5 goes from "12.50" to "12.5", and
// 100 from "100.00" to "100." to "100". The point stops the loop, so zeros of the whole part stay.
std::string formatMaximum(double m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", m);
    std::string t = text;
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
}

// The item's maximum from its Real and Percentage columns: from every row
// where both are non-zero, they must agree on one maximum to the precision
// Moodle printed. Empty `why` and a value, or the reason there is none.
std::optional<double> maximumOf(const CsvTable& table, const std::vector<std::size_t>& rows, std::size_t real,
                                std::size_t percentage, std::string& why) {
    // A row's two grades with the number of decimals printed for each, from which the tolerance
    // below is worked out.
    struct Pair {
        double points, percent;
        int pointDecimals, percentDecimals;
        std::size_t row;
    };
    std::vector<Pair> pairs;
    for (std::size_t r : rows) {
        const std::string p = trim(table.rows[r][real]), q = withoutPercentSign(table.rows[r][percentage]);
        auto points = numberIn(p), percent = numberIn(q);
        // Zero points fit every maximum and zero percent would be a divisor, so neither says
        // anything about the maximum.
        if (!points || !percent || *points == 0 || *percent == 0) continue;
        pairs.push_back({*points, *percent, decimalsOf(p), decimalsOf(q), r});
    }
    if (pairs.empty()) {
        why = "no row has a non-zero grade in both its Real and Percentage columns";
        return std::nullopt;
    }
    // The largest score gives the most digits of the maximum.
    const Pair& best =
        *std::max_element(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.points < b.points; });
    // Rounded to as many decimals as the points show, which removes the error of the printed
    // percentage: 6.67 points at 66.67 % give 10.0045, rounded to 10.00.
    const double scale = std::pow(10.0, best.pointDecimals);
    const double maximum = std::round(best.points * 100.0 / best.percent * scale) / scale;
    if (maximum <= 0) {
        why = "its Real and Percentage columns give no positive maximum";
        return std::nullopt;
    }
    // Every pair must fit the maximum within half a unit of the last printed decimal of both
    // columns, the points' half converted to percent. For a maximum of 20 and two decimals each
    // that is 0.005 + 0.005 * 100 / 20 = 0.03, so 17.00 points may stand beside 85.02 % but not
    // 85.04 %. The 1e-9 absorbs floating-point error. Dividing by the maximum needs the check for
    // a positive value above.
    for (const Pair& p : pairs) {
        const double tolerance =
            0.5 * std::pow(10.0, -p.percentDecimals) + 0.5 * std::pow(10.0, -p.pointDecimals) * 100.0 / maximum + 1e-9;
        if (std::fabs(p.points / maximum * 100.0 - p.percent) > tolerance) {
            why = "its Real and Percentage columns disagree on the maximum (row " + std::to_string(best.row + 1) +
                  " gives " + formatMaximum(maximum) + ", row " + std::to_string(p.row + 1) + " another)";
            return std::nullopt;
        }
    }
    return maximum;
}

// Looks for the first cell that is neither empty, "-" nor a number, and reports that one only, so
// a scale item makes one problem however many students it has. On true the caller skips the item.
bool isScaleItem(const CsvTable& table, const std::vector<std::size_t>& rows, std::size_t column,
                 const std::string& name, Problems& problems) {
    for (std::size_t r : rows) {
        const std::string t = trim(table.rows[r][column]);
        if (t.empty() || t == "-" || numberIn(t)) continue;
        problems.add(placeOf(r, column), inQuotes(name) + " is graded on a scale (" + inQuotes(t) +
                                             "), whose words give no points; leave it out of the export");
        return true;
    }
    return false;
}

}  // namespace

// Works in three passes: headings are grouped into items, each item becomes an assignment with its
// score column and maximum, then the rows are read through those columns. Problems with items are
// collected and reading goes on, so one run can report several; without both name columns the book
// comes back with only its kind set.
Gradebook readMoodle(const CsvTable& table, std::size_t header, Problems& problems) {
    Gradebook book;
    book.kind = ExportKind::Moodle;
    const Row& h = table.rows[header];
    // Bound by position, not by name: the last name's column comes first, as nameColumns fills it.
    const auto [last, first] = nameColumns(h, header, book.kind, problems);
    const auto idNumber = findColumn(h, {"id number"});
    const auto email = findColumn(h, {"email address"});
    if (!first || !last) return book;
    const std::vector<std::size_t> rows = dataRows(table, header, problems);

    std::vector<Item> items;
    // Maps a heading's base to an index in `items`, which stays valid while the vector grows. The
    // key keeps the module's name, so "Quiz: Week 1" and "Assignment: Week 1" remain two items
    // though both are called "Week 1".
    std::map<std::string, std::size_t> itemOfName;
    for (std::size_t c = 0; c < h.size(); ++c) {
        const std::string heading = lowered(h[c]);
        if (heading == "last downloaded from this course") {
            leaveOutColumn(book, table, header, c, "the time of the download");
            continue;
        }
        std::optional<Heading> split = splitHeading(h[c]);
        if (!split) continue;  // a profile field
        std::optional<Display> display;
        if (split->display == "Real") display = Display::Real;
        if (split->display == "Percentage") display = Display::Percentage;
        if (split->display == "Letter") display = Display::Letter;
        if (!display) {
            // Brackets that are neither feedback nor a single word are passed over without a
            // message, as a heading without brackets is.
            if (split->display == "Feedback") {
                leaveOutColumn(book, table, header, c, "feedback text");
            } else if (isOneWord(split->display)) {
                problems.add(placeOf(header, c),
                             "the display " + inQuotes("(" + split->display + ")") +
                                 " is none of Real, Percentage and Letter as Moodle writes them in English; "
                                 "export again with the language set to English");
            }
            continue;
        }
        std::string name = split->base;
        if (std::size_t colon = name.find(": ");
            colon != std::string::npos && isModuleName(std::string_view(name).substr(0, colon)))
            name = name.substr(colon + 2);
        // Tested before an item is made, so a total never becomes an assignment. The blank in "
        // total" keeps a name such as "Subtotal" in.
        if (split->base == "Course total" || split->base.ends_with(" total")) {
            leaveOutColumn(book, table, header, c, "a total, which Moodle computes");
            continue;
        }
        // The size is the index the new item is about to get, so this must run before push_back.
        // For a base already seen emplace changes nothing and returns the old entry, which lets an
        // item's columns stand apart in the header.
        auto [at, fresh] = itemOfName.emplace(split->base, items.size());
        if (fresh) items.push_back(Item{name, {}, {}, {}, c});
        Item& item = items[at->second];
        (*display == Display::Real ? item.real : *display == Display::Percentage ? item.percentage : item.letter) = c;
    }

    // Runs parallel to the book's assignments: the scores read through columns[i] belong to
    // assignment i. An item skipped below must therefore be skipped before addAssignment.
    std::vector<std::size_t> columns;
    for (const Item& item : items) {
        if (!item.real && !item.percentage) {
            // The letter is certain to be set here, since an item has at least one column and the
            // other two are missing.
            problems.add(placeOf(header, *item.letter),
                         inQuotes(item.name) +
                             " is exported as a letter only, which gives no points; export it "
                             "with the Real display (and Percentage, which gives its maximum)");
            continue;
        }
        // A scale item shows its scale's words, which are no points.
        if (item.real && isScaleItem(table, rows, *item.real, item.name, problems)) continue;
        if (item.letter)
            leaveOutColumn(book, table, header, *item.letter, "the letter of an item read from its points");
        // Points are preferred; the percentage serves as the score only when there is no Real
        // column.
        const std::size_t scoreColumn = item.real ? *item.real : *item.percentage;
        ImportedAssignment& a = addAssignment(book, table, header, scoreColumn, item.name);
        if (item.real && item.percentage) {
            leaveOutColumn(book, table, header, *item.percentage, "it gives the maximum of " + inQuotes(item.name));
            std::string why;
            if (auto maximum = maximumOf(table, rows, *item.real, *item.percentage, why))
                a.maximum = Cell{formatMaximum(*maximum), placeOf(header, *item.percentage)};
            else a.noMaximumWhy = why;
        } else if (item.real) {
            a.noMaximumWhy = "Moodle writes no maximum, and the export has no Percentage column for it";
        } else {
            // Tells the row loop below to take the percent sign off these scores.
            a.form = ScoreForm::Percent;
            a.noMaximumWhy = "Moodle wrote it as a percentage only";
        }
        columns.push_back(scoreColumn);
    }

    for (std::size_t r : rows) {
        ImportedStudent s;
        s.name = cellAt(table, r, *first);
        s.given = trim(table.rows[r][*first]);
        s.family = trim(table.rows[r][*last]);
        // The blank goes in only between two filled parts, so a student with a single name gets no
        // stray blank at either end.
        s.name.text = s.given->empty() ? *s.family : s.family->empty() ? *s.given : *s.given + " " + *s.family;
        // The ID number wins over the email address, row by row; with both empty the student has
        // no id.
        if (idNumber && !trim(table.rows[r][*idNumber]).empty()) s.id = trim(table.rows[r][*idNumber]);
        else if (email && !trim(table.rows[r][*email]).empty()) s.id = trim(table.rows[r][*email]);
        s.scores = scoresOf(table, r, columns);
        for (std::size_t i = 0; i < s.scores.size(); ++i) {
            Cell& score = s.scores[i];
            // Turned into an empty cell, so that no grade has one form whatever the assignment's
            // kind.
            if (trim(score.text) == "-") score.text.clear();
            if (book.assignments[i].form == ScoreForm::Percent) score.text = withoutPercentSign(score.text);
            // A scale's word was named once for its column.
            if (!trim(score.text).empty() && !numberIn(score.text) && book.assignments[i].form == ScoreForm::Points)
                score.text.clear();
        }
        book.students.push_back(std::move(s));
    }
    return book;
}

}  // namespace mrl::import::layout
