// D2L Brightspace's grades export (Export to CSV). Columns: "OrgDefinedId"
// and "Username" (their values written after a "#"), "Last Name",
// "First Name", "Email", then per grade item, by the grade values chosen:
// "Quiz 1 Points Grade <Numeric MaxPoints:10 Weight:5 Category:Quizzes
// CategoryWeight:40>", "Quiz 1 Weighted Grade <...>", "Reflection Text Grade
// <Text>", "Quiz 1 Scheme Symbol", "Quiz 1 Grade Symbol"; the final grade
// columns ("Calculated Final Grade Numerator" ...) and an
// "End-of-Line Indicator" column ("#" in every row).
#include <algorithm>
#include <map>

#include "base/text.h"
#include "mrlimport/layout_reading.h"

namespace mrl::import::layout {
namespace {

// Ends with the opening "<", so the attributes start right behind the match and the item's name
// ends right before it.
constexpr std::string_view kPointsGrade = " Points Grade <";

// "MaxPoints:10 Weight:5 Category:Quizzes CategoryWeight:40": the values by
// key. A category's name may hold blanks, so each value runs to the next key.
std::map<std::string, std::string> attributes(std::string_view inside) {
    // Collects the place of each key first and cuts the values afterwards, because a value's end
    // is known only once the next key's place is.
    std::map<std::string, std::string> values;
    std::string text(inside);
    std::vector<std::pair<std::size_t, std::string>> keys;
    for (std::string_view key : {"MaxPoints:", "Weight:", "Category:", "CategoryWeight:"}) {
        // A key counts only at the start or after a blank. Otherwise "Weight:" would also be found
        // inside "CategoryWeight:", where a "y" stands before it.
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            if (at == 0 || text[at - 1] == ' ') keys.emplace_back(at, std::string(key));
    }
    // The keys were gathered key by key, so they are sorted by place to make neighbours in the
    // list neighbours in the text.
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        // In "MaxPoints:10 Weight:5" the first value starts at 10 and the next key at 13, so "10 "
        // is cut out and trimmed to "10". The last value runs to the end of the text.
        const std::size_t from = keys[k].first + keys[k].second.size();
        const std::size_t to = k + 1 < keys.size() ? keys[k + 1].first : text.size();
        values[keys[k].second.substr(0, keys[k].second.size() - 1)] = trim(text.substr(from, to - from));
    }
    return values;
}

bool endsWithWord(const std::string& heading, std::string_view word) {
    return heading.size() > word.size() && heading.ends_with(word);
}

// Drops one leading "#" after trimming: "#1024" gives "1024". A lone "#" gives an empty text,
// which lets the username take the ID's place below.
std::string withoutHash(std::string text) {
    text = trim(text);
    if (text.starts_with("#")) text.erase(0, 1);
    return text;
}

}  // namespace

Gradebook readBrightspace(const CsvTable& table, std::size_t header, Problems& problems) {
    Gradebook book;
    book.kind = ExportKind::Brightspace;
    const Row& h = table.rows[header];
    const auto [last, first] = nameColumns(h, header, book.kind, problems);
    const auto orgId = findColumn(h, {"orgdefinedid"}), username = findColumn(h, {"username"});
    if (!last || !first) return book;
    const std::vector<std::size_t> rows = dataRows(table, header, problems);

    std::vector<std::size_t> columns;
    std::map<std::string, std::size_t> pointsItems;  // items read from their points
    // Symbol columns wait here until every heading has been seen, since an item's points column
    // may come after its symbol column.
    std::vector<std::pair<std::size_t, std::string>> symbolColumns;
    for (std::size_t c = 0; c < h.size(); ++c) {
        const std::string heading = trim(h[c]);
        const std::string low = lowered(heading);
        if (c == *last || c == *first || low == "orgdefinedid" || low == "username" || low == "email" ||
            low == "section membership" || low == "end-of-line indicator")
            continue;
        // The closing ">" is required because the cut below takes one character off the end for
        // it. The first test also keeps back() from being called on an empty heading.
        if (std::size_t at = heading.find(kPointsGrade); at != std::string::npos && heading.back() == '>') {
            const std::string name = trim(heading.substr(0, at));
            auto values = attributes(std::string_view(heading).substr(at + kPointsGrade.size(),
                                                                      heading.size() - at - kPointsGrade.size() - 1));
            ImportedAssignment& a = addAssignment(book, table, header, c, name);
            // Each key is looked up with count first, so a missing one leaves the field unset
            // instead of giving an empty cell.
            if (values.count("MaxPoints")) a.maximum = Cell{values["MaxPoints"], placeOf(header, c)};
            if (values.count("Category") && !values["Category"].empty())
                a.category = Cell{values["Category"], placeOf(header, c)};
            // A category's weight is kept only together with a category, since it is later filed
            // under that category's code.
            if (values.count("CategoryWeight") && a.category)
                a.categoryWeight = Cell{values["CategoryWeight"], placeOf(header, c)};
            // Recorded under the bare item name, the same form the symbol columns are cut down to,
            // so that the two can be matched after the loop.
            pointsItems[name] = c;
            columns.push_back(c);
            continue;
        }
        // Tested before the symbol endings, so that a final grade's own symbol column is left out
        // as a final grade and not taken for an item without points.
        if (low.starts_with("calculated final grade") || low.starts_with("adjusted final grade")) {
            leaveOutColumn(book, table, header, c, "a final grade, which Brightspace computes");
            continue;
        }
        if (heading.find(" Text Grade <") != std::string::npos) {
            leaveOutColumn(book, table, header, c, "a text grade, which gives no points");
            continue;
        }
        if (heading.find(" Weighted Grade <") != std::string::npos) {
            leaveOutColumn(book, table, header, c, "a weighted grade; the items are read from their points");
            continue;
        }
        for (std::string_view symbol : {" Scheme Symbol", " Grade Symbol"}) {
            if (endsWithWord(heading, symbol)) {
                symbolColumns.emplace_back(c, trim(heading.substr(0, heading.size() - symbol.size())));
                break;
            }
        }
        // The last queued entry has this column's number only if the loop above has just added it.
        // Otherwise the heading fits no known kind and is left out.
        if (!symbolColumns.empty() && symbolColumns.back().first == c) continue;
        leaveOutColumn(book, table, header, c, "no points grade");
    }
    // A symbol column is harmless when its item was read from points. Alone it is a problem,
    // because the item's scores would be missing from the class.
    for (const auto& [c, item] : symbolColumns) {
        if (pointsItems.count(item)) {
            leaveOutColumn(book, table, header, c, "the grade scheme's symbol of an item read from its points");
        } else {
            problems.add(placeOf(header, c), inQuotes(item) +
                                                 " is exported as its grade scheme's symbol only, which "
                                                 "gives no points; export with Grade Values: Points "
                                                 "grade");
        }
    }

    for (std::size_t r : rows) {
        ImportedStudent s;
        s.name = cellAt(table, r, *last);
        s.family = trim(table.rows[r][*last]);
        s.given = trim(table.rows[r][*first]);
        s.name.text = *s.family + ", " + *s.given;
        // The organisation's ID comes first, and the username is used when that column is absent
        // or holds nothing but the "#".
        if (orgId && !withoutHash(table.rows[r][*orgId]).empty()) s.id = withoutHash(table.rows[r][*orgId]);
        else if (username) s.id = withoutHash(table.rows[r][*username]);
        s.scores = scoresOf(table, r, columns);
        book.students.push_back(std::move(s));
    }
    return book;
}

}  // namespace mrl::import::layout
