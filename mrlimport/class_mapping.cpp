/*
 * Turns a gradebook read from some layout into the class file's fields and the categories of its
 * slot. mapClass settles the class facts, the category codes and the assignments first, then the
 * maxima, the scores and the students' names, and each stage uses what the earlier ones stored at
 * the same index. Most faults are gathered in one Problems object and thrown together at the end,
 * while alterations the user should know of go to Changes. parseCategories stands apart and reads
 * the text of the --categories option.
 */
#include "mrlimport/class_mapping.h"

#include <fnmatch.h>

#include <algorithm>
#include <map>
#include <set>

#include "base/text.h"
#include "mrlimport/code_page_437.h"
#include "mrlimport/decimal.h"

namespace mrl::import {
namespace {

// Used when the file names no category. Being the only one, it gets the weight 100 and takes each
// assignment that no rule places elsewhere.
constexpr std::string_view kDefaultCategory = "SCORES";

// Wraps option text as a cell with an empty position, since it comes from the command line and not
// from a place in the file.
Cell optionCell(const std::string& text) { return Cell{text, {}}; }

// Shell wildcards without regard to case: "quiz*" matches "Quiz 1". fnmatch gives a value other
// than 0 for a mismatch and for an error alike, so a pattern it cannot use matches nothing.
bool matches(const std::string& pattern, const std::string& name) {
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// The suite's own export gives each code as stored (a trailing blank, which
// makes it match no category, included); others are upper-cased.
std::string categoryCode(const Cell& cell, const ClassOptions& options, Changes& changes) {
    std::string code = fitText(cell, kCategoryLength, "category", options.fit, changes);
    return options.fit.exact ? code : upperCase(code);
}

// Only the category's name is upper-cased here, so the caller has to pass the code in upper case
// already.
bool namesCategory(const std::vector<datafiles::Category>& categories, const std::string& code) {
    return std::any_of(categories.begin(), categories.end(),
                       [&](const datafiles::Category& c) { return upperCase(c.name) == code; });
}

// The categories a file names in its category row, in order of first
// appearance, with the weights the file gives (Brightspace's
// CategoryWeight) or, when it gives none, shared out evenly (the first ones
// take what does not divide).
std::vector<datafiles::Category> categoriesOfFile(const std::vector<std::string>& codes, const Gradebook& book) {
    std::vector<datafiles::Category> categories;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        // Blank codes, bonus codes and codes already listed add no category.
        if (code.empty() || code[0] == '+' || namesCategory(categories, code)) continue;
        // Checked before adding, so the error points at the first assignment whose code goes over
        // the limit. A code that is not blank comes from a category cell, so that cell is there to
        // point at.
        if (categories.size() == kMaxCategories)
            throw ImportError(book.assignments[i].category->at,
                              "a 13th category; a class holds at most " + std::to_string(kMaxCategories));
        categories.push_back({code, 0, '0'});
    }
    if (categories.empty()) categories.push_back({std::string(kDefaultCategory), 0, '0'});
    // Weights by code. When assignments of one category state different weights, the last one
    // stands.
    std::map<std::string, std::int16_t> stated;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto& weight = book.assignments[i].categoryWeight;
        if (!weight || codes[i].empty()) continue;
        std::optional<Decimal> w = parseDecimal(weight->text);
        if (!w || !isWhole(*w) || w->units < 0 || w->units > 100)
            throw ImportError(weight->at, inQuotes(weight->text) + " is not a category weight (a whole percentage)");
        stated[codes[i]] = static_cast<std::int16_t>(w->units);
    }
    // The stated weights are taken only when as many codes have one as there are categories. With
    // a partial set they are all ignored and the weights are shared out evenly.
    if (!stated.empty() && stated.size() == categories.size()) {
        for (auto& c : categories) c.weight = stated[c.name];
        return categories;
    }
    const auto n = static_cast<int>(categories.size());
    // Three categories get 34, 33 and 33: 100 / 3 is 33, and the remainder of 1 goes to the first.
    // The sum is 100 for any number of categories up to the limit.
    for (int k = 0; k < n; ++k)
        categories[static_cast<std::size_t>(k)].weight = static_cast<std::int16_t>(100 / n + (k < 100 % n ? 1 : 0));
    return categories;
}

// An option beats the file's own fact, and the fallback applies when neither is given. The
// fallback is returned as it stands, without going through fitText.
std::string facet(const std::optional<std::string>& option, const std::optional<Cell>& fact, std::string_view fallback,
                  std::size_t capacity, std::string_view what, const ClassOptions& options, Changes& changes) {
    if (option) return fitText(optionCell(*option), capacity, what, options.fit, changes);
    if (fact) return fitText(*fact, capacity, what, options.fit, changes);
    return std::string(fallback);
}

void readFormat(const Gradebook& book, datafiles::ClassFile& file) {
    // Without a format fact the class file keeps the marker and level it was created with.
    if (!book.facts.format) return;
    const Cell& cell = *book.facts.format;
    std::string text = upperCase(trim(cell.text));
    if (text == "NONE") {
        file.formatMarker = false;
        return;
    }
    std::optional<std::int32_t> level = parseNumber(text);
    // The level is stored in one byte, hence the upper limit of 255.
    if (!level || *level < 0 || *level > 255)
        throw ImportError(cell.at, inQuotes(text) + " is not a format level (0 to 255, or none)");
    file.formatLevel = static_cast<std::uint8_t>(*level);
}

// Picks the smaller size that holds the class: 30 students fit 45 records and 31 need 60. A size
// stated in the file may be larger than needed, so ten students can keep 60 records, but a smaller
// one is refused.
int recordCount(const Gradebook& book, std::size_t students) {
    const int needed = students > kStudentsInShortFile ? 60 : 45;
    if (!book.facts.records) return needed;
    const Cell& cell = *book.facts.records;
    std::optional<std::int32_t> records = parseNumber(cell.text);
    if (!records || (*records != 45 && *records != 60))
        throw ImportError(cell.at, inQuotes(trim(cell.text)) + " is not a class file size (45 or 60 records)");
    if (*records < needed)
        throw ImportError(cell.at, "45 records hold at most 30 students; this class has " + std::to_string(students));
    return *records;
}

// Bonus is marked in the category code and extra credit in the description, so both tests work
// only after mapClass has filled in these fields.
bool isBonus(const datafiles::Assignment& a) { return a.categoryCode.starts_with("+"); }
bool isExtraCredit(const datafiles::Assignment& a) { return a.description.starts_with("++"); }

std::string namesList(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + inQuotes(names[i]);
    return list;
}

// Each assignment's maximum: a --max PATTERN=N that names it, else the
// file's, else --max N. A maximum is never assumed, but for the plain
// layout's documented 100 (said on standard error), and for bonus and
// extra-credit assignments, whose maximum counts in no average.
std::vector<Decimal> resolveMaxima(const Gradebook& book, const datafiles::ClassFile& file, const ClassOptions& o,
                                   Problems& problems, Changes& changes) {
    // One entry per assignment. An assignment with a problem keeps its initial value here, which
    // is never stored for good because mapClass throws before returning.
    std::vector<Decimal> maxima(book.assignments.size());
    std::vector<std::string> defaulted, percentages;
    for (std::size_t i = 0; i < book.assignments.size(); ++i) {
        const ImportedAssignment& in = book.assignments[i];
        const std::string name = in.name.text;
        std::optional<Decimal> stated;
        // An empty cell or a lone "-" counts as no maximum stated, and the search goes on with the
        // options and defaults.
        if (in.maximum && !trim(in.maximum->text).empty() && trim(in.maximum->text) != "-") {
            stated = parseDecimal(in.maximum->text);
            if (!stated) {
                problems.add(in.maximum->at, inQuotes(trim(in.maximum->text)) + " is not a maximum");
                continue;
            }
        }
        // The first matching rule wins, so the order of the rules matters when patterns overlap.
        auto rule = std::find_if(o.maximumRules.begin(), o.maximumRules.end(),
                                 [&](const MaximumRule& r) { return matches(r.pattern, name); });
        if (rule != o.maximumRules.end()) {
            maxima[i] = wholeDecimal(rule->maximum);
            // The override is reported only where it really changes the number the file gives.
            if (stated && *stated != maxima[i])
                changes.push_back({in.name.at, "the maximum of " + inQuotes(name) + " is " +
                                                   std::to_string(rule->maximum) + " (--max); the file says " +
                                                   decimalText(*stated)});
            continue;
        }
        if (stated) {
            maxima[i] = *stated;
            continue;
        }
        const datafiles::Assignment& a = file.assignments[i];
        // Here the scores are percentages and the points behind them are unknown. Only a maximum
        // of 100 reads them correctly, 85 % as 85 out of 100, so another --max value is refused
        // like a missing one.
        if (in.form == ScoreForm::Percent && !in.percentOfMaximum) {
            if (o.defaultMaximum == 100) {
                maxima[i] = wholeDecimal(100);
                percentages.push_back(name);
            } else {
                problems.add(in.name.at, "no maximum for " + inQuotes(name) + ": " + in.noMaximumWhy +
                                             "; --max 100 reads its percentages as scores out of 100");
            }
            continue;
        }
        // A general --max N comes before the bonus and extra-credit default, so it sets their
        // maximum as well.
        if (o.defaultMaximum) {
            maxima[i] = wholeDecimal(*o.defaultMaximum);
        } else if (isBonus(a) || isExtraCredit(a)) {
            maxima[i] = wholeDecimal(0);
        } else if (book.kind == ExportKind::Plain) {
            maxima[i] = wholeDecimal(100);
            defaulted.push_back(name);
        } else {
            problems.add(in.name.at, "no maximum for " + inQuotes(name) +
                                         (in.noMaximumWhy.empty() ? std::string{} : " (" + in.noMaximumWhy + ")") +
                                         "; --max '" + name + "=N' gives it, --max N gives every such assignment");
        }
    }
    if (!defaulted.empty())
        changes.push_back({{},
                           "the maximum of " + namesList(defaulted) +
                               " is taken as 100, the plain layout's default (a \"Points possible\" row or "
                               "--max gives another)"});
    if (!percentages.empty())
        changes.push_back({{},
                           namesList(percentages) +
                               " read as scores out of 100 (--max 100): in an average every such item then "
                               "weighs the same, whatever its points"});
    return maxima;
}

// Every score of the file as written: nullopt for no score.
using ScoreTable = std::vector<std::vector<std::optional<Decimal>>>;

// Gives each student one entry per score cell, also for blank and unreadable ones, so that column
// i keeps belonging to assignment i.
ScoreTable readScores(const Gradebook& book, const std::vector<Decimal>& maxima, Problems& problems) {
    ScoreTable table;
    for (const ImportedStudent& s : book.students) {
        auto& row = table.emplace_back();
        for (std::size_t i = 0; i < s.scores.size(); ++i) {
            const Cell& cell = s.scores[i];
            const std::string text = trim(cell.text);
            // An empty cell or a "-" means no score, which is different from a score of 0.
            if (text.empty() || text == "-") {
                row.emplace_back();
                continue;
            }
            std::optional<Decimal> d = parseDecimal(text);
            if (!d) {
                problems.add(cell.at, inQuotes(text) + " is not a score");
                row.emplace_back();
                continue;
            }
            // A percentage becomes points of the maximum settled before: 85 with a maximum of 20
            // gives 17. This is why the maxima have to be resolved first.
            if (book.assignments[i].percentOfMaximum) d = percentOf(*d, maxima[i]);
            row.push_back(d);
        }
    }
    return table;
}

// The scores and maxima as the class file holds them: whole numbers. In the
// points method an average is the score total over the maximum total, so
// multiplying every ordinary and extra-credit score and every maximum by one
// factor leaves it as it was; bonus points are added as they stand, so they
// are never scaled. The weighted method averages the scores themselves:
// there a fraction can only be rounded.
void storeScaled(const Gradebook& book, datafiles::ClassFile& file, const std::vector<Decimal>& maxima,
                 const ScoreTable& scores, Rounding rounding, Problems& problems, Changes& changes) {
    // Gathers every maximum and score that would be multiplied, because one factor has to suit
    // them all. Bonus columns are passed over, so a fraction there does not call for a factor.
    std::vector<Decimal> scaled;
    // Shows that a factor is needed at all, and gives the message a place and a value to point at.
    std::optional<CellPosition> firstFraction;
    std::string firstFractionText;
    for (std::size_t i = 0; i < maxima.size(); ++i) {
        if (isBonus(file.assignments[i])) continue;
        scaled.push_back(maxima[i]);
        if (!isWhole(maxima[i]) && !firstFraction) {
            firstFraction = book.assignments[i].maximum ? book.assignments[i].maximum->at : book.assignments[i].name.at;
            firstFractionText = decimalText(maxima[i]);
        }
        for (std::size_t s = 0; s < scores.size(); ++s) {
            if (!scores[s][i]) continue;
            scaled.push_back(*scores[s][i]);
            if (!isWhole(*scores[s][i]) && !firstFraction) {
                firstFraction = book.students[s].scores[i].at;
                firstFractionText = decimalText(*scores[s][i]);
            }
        }
    }
    int factor = 1;
    // Scaling applies only to the points method and only when there is a fraction. With 7.5 out of
    // 10 a factor of 2 stores 15 out of 20, which is the same average.
    if (file.gradingMethod == "P" && firstFraction) {
        // -1 is no score, so no scaled score may become it.
        int found = commonFactor(scaled, -32768, 32767).value_or(0);  // 0: none
        // A score of -0.5 times 2 would be stored as -1 and read as missing. Such a factor is
        // dropped, and both loops end as soon as it is.
        for (std::size_t i = 0; i < maxima.size() && found; ++i)
            for (std::size_t s = 0; s < scores.size() && found; ++s)
                if (!isBonus(file.assignments[i]) && scores[s][i] && scaledExactly(*scores[s][i], found) == -1)
                    found = 0;
        if (found) {
            factor = found;
            changes.push_back({*firstFraction, "fractional points (" + inQuotes(firstFractionText) +
                                                   " and others) kept exact: every score and maximum of the class "
                                                   "is stored times " +
                                                   std::to_string(factor) +
                                                   ", which leaves every average as it is (bonus points stay as "
                                                   "they are)"});
        }
    }
    // Stores one number: exactly if the factor makes it whole, else by the rounding option, else
    // as a problem. The 0 returned after a problem only keeps the indexes in step, as mapClass
    // throws before the file is used.
    auto store = [&](const Decimal& d, int by, CellPosition at, std::string_view what) -> std::int16_t {
        std::int64_t value = 0;
        if (auto exact = scaledExactly(d, by)) {
            value = *exact;
        } else if (rounding == Rounding::Refuse) {
            problems.add(at, inQuotes(decimalText(d)) + " is not a whole number" +
                                 (file.gradingMethod == "P"
                                      ? " and no factor up to 100 makes the class's points whole within -32768 to 32767"
                                      : "") +
                                 " (--round half-up or --round down rounds it)");
            return 0;
        } else {
            // With a factor of 1, 7.5 becomes 8 by half-up and 7 by down. Each rounded value is
            // reported with its position.
            value = scaledRounded(d, by, rounding == Rounding::HalfUp);
            changes.push_back({at, inQuotes(decimalText(d)) + " rounded to " + std::to_string(value)});
        }
        // The range is checked on the 64-bit value, before the cast below would silently wrap it
        // to 16 bits.
        if (value < -32768 || value > 32767) {
            problems.add(at, inQuotes(decimalText(d)) + (by > 1 ? " times " + std::to_string(by) : std::string{}) +
                                 " lies outside the range of a " + std::string(what) + " (-32768 to 32767)");
            return 0;
        }
        return static_cast<std::int16_t>(value);
    };
    for (std::size_t i = 0; i < maxima.size(); ++i) {
        const ImportedAssignment& in = book.assignments[i];
        file.assignments[i].maxPoints = store(maxima[i], isBonus(file.assignments[i]) ? 1 : factor,
                                              in.maximum ? in.maximum->at : in.name.at, "maximum");
    }
    for (std::size_t s = 0; s < scores.size(); ++s) {
        // Creates one student per row of the gradebook, in the same order. nameStudents fills in
        // the names later by that index.
        datafiles::Student& out = file.students.emplace_back();
        for (std::size_t i = 0; i < scores[s].size(); ++i) {
            if (!scores[s][i]) {
                out.scores.push_back(-1);
                continue;
            }
            const CellPosition at = book.students[s].scores[i].at;
            std::int16_t v = store(*scores[s][i], isBonus(file.assignments[i]) ? 1 : factor, at, "score");
            // Tests the value as stored, so it also catches a score that only became -1 through
            // rounding.
            if (v == -1)
                problems.add(at, "a score of -1 reads as no score in a class file; leave the cell empty instead");
            out.scores.push_back(v);
        }
    }
}

// With one part missing the other is returned alone, without a stray comma or blank.
std::string joined(const std::string& given, const std::string& family, NameOrder order) {
    if (given.empty()) return family;
    if (family.empty()) return given;
    return order == NameOrder::LastFirst ? family + ", " + given : given + " " + family;
}

// The export's student ID as the class file keeps it (the record's field
// of 9 characters): plain ASCII that fits, or none.
std::string storableId(const std::optional<std::string>& id) {
    // An ID that is too long is dropped and not cut, because a shortened one could be the same for
    // two students. Blanks and characters outside printable ASCII rule it out too.
    if (!id || id->empty() || id->size() > 9) return {};
    for (char c : *id)
        if (c < 0x21 || c > 0x7E) return {};
    return *id;
}

// The students' names: given in parts, in the chosen order; shortened (when
// allowed) with a mark made from the name, so that two long names stay
// apart; a name already stored for the class under another form kept,
// found by the export's ID where the class file has it, else by the
// name's other forms. The ID is kept with the student for the next import;
// the suite's own export, which has none, keeps the stored ones.
void nameStudents(const Gradebook& book, const ClassOptions& o, datafiles::ClassFile& file, Problems& problems,
                  Changes& changes) {
    // Maps each name already given to the row that uses it, so that a second use can name the
    // first.
    std::map<std::string, int> rowOfName;
    // Two views of the students stored before: by ID to find a changed name, and by name to find
    // the ID to keep. emplace leaves the first entry in place when a key comes twice.
    std::map<std::string, std::string> nameOfId, idOfName;
    for (const StoredStudent& s : o.stored) {
        if (!s.id.empty()) nameOfId.emplace(s.id, s.name);
        idOfName.emplace(s.name, s.id);
    }
    // Replaces the new name by the stored one and reports it. Nothing happens when the two are the
    // same already.
    auto keep = [&](const ImportedStudent& in, std::string& name, const std::string& stored, const std::string& how) {
        if (stored == name) return;
        changes.push_back({in.name.at, "the student " + inQuotes(cp437ToUtf8(name)) +
                                           " keeps the name the class file has" + how + ", " +
                                           inQuotes(cp437ToUtf8(stored))});
        name = stored;
    };
    for (std::size_t s = 0; s < book.students.size(); ++s) {
        const ImportedStudent& in = book.students[s];
        Cell cell = in.name;
        // A name given in parts is put together anew in the chosen order. One given whole is used
        // as it is written.
        if (in.given || in.family) cell.text = joined(in.given.value_or(""), in.family.value_or(""), o.nameOrder);
        std::string name;
        // When the name cannot be fitted the problem is already recorded, so the row is skipped
        // before the test for an empty name would report it again.
        if (!problems.collect(
                [&] { name = fitText(cell, kStudentNameLength, "student name", o.fit, changes, Shortening::Marked); }))
            continue;
        if (name.empty()) {
            problems.add(in.name.at, "a row with scores but no student name");
            continue;
        }
        const std::string id = storableId(in.id);
        // The ID is tried first, because it still finds a student whose name has been changed or
        // spelled differently.
        if (auto byId = nameOfId.find(id); !id.empty() && byId != nameOfId.end()) {
            keep(in, name, byId->second, " for the ID " + inQuotes(id));
        } else if (!o.stored.empty() && !idOfName.count(name) && (in.given || in.family)) {
            // The other order, or the name as the export writes it whole.
            Changes unused;
            // These names are only tried out, so shortening is allowed whatever the options say,
            // and the changes go to a list that is thrown away. A name stored earlier in its
            // shortened form can be found this way.
            FitOptions quiet = o.fit;
            quiet.shortenNames = true;
            for (const std::string& other :
                 {joined(in.given.value_or(""), in.family.value_or(""),
                         o.nameOrder == NameOrder::LastFirst ? NameOrder::FirstLast : NameOrder::LastFirst),
                  in.name.text}) {
                std::string form;
                try {
                    form = fitText(Cell{other, in.name.at}, kStudentNameLength, "student name", quiet, unused,
                                   Shortening::Marked);
                } catch (const ImportError&) {
                    // A form that cannot be fitted cannot be the stored one, so the next is tried
                    // without reporting anything.
                    continue;
                }
                if (idOfName.count(form)) {
                    keep(in, name, form, "");
                    break;
                }
            }
        }
        // Done after the stored name is settled, so two rows that lead to the same stored student
        // are caught as well. emplace keeps the earlier row for the message.
        auto [seen, fresh] = rowOfName.emplace(name, in.name.at.row);
        if (!fresh) {
            problems.add(in.name.at, "the student " + inQuotes(cp437ToUtf8(name)) + " is named in row " +
                                         std::to_string(seen->second) +
                                         " too; the period summaries tell students apart by name");
            continue;
        }
        file.students[s].name = name;
        // The file's own ID goes first. Without one, a student known by name keeps the ID stored
        // before.
        if (!id.empty()) file.students[s].note = id;
        else if (auto kept = idOfName.find(name); kept != idOfName.end()) file.students[s].note = kept->second;
    }
}

}  // namespace

// Reads entries such as "QUIZ=40:1,EXAM=60": QUIZ has the weight 40 and drops one lowest score,
// EXAM has the weight 60 and drops none. The first fault found is thrown at once.
std::vector<datafiles::Category> parseCategories(std::string_view text) {
    std::vector<datafiles::Category> categories;
    std::size_t start = 0;
    // The comparison includes the end of the text, so an empty text or a trailing comma gives one
    // more, empty entry, which is then refused for having no name.
    while (start <= text.size()) {
        std::size_t end = std::min(text.find(',', start), text.size());
        std::string entry = trim(text.substr(start, end - start));
        start = end + 1;
        // Builds the error but does not throw it; each caller does. It quotes the whole entry, so
        // it is set up once the entry is cut out.
        auto fault = [&](const std::string& why) {
            return ImportError("--categories: " + inQuotes(entry) + ": " + why);
        };
        std::size_t equals = entry.find('=');
        // Without a "=" substr takes the whole entry as the name, and the weight stays 0 with no
        // scores dropped.
        std::string name = upperCase(trim(entry.substr(0, equals)));
        if (name.empty()) throw fault("a category needs a name");
        if (name.size() > kCategoryLength) throw fault("a category name holds at most 8 characters");
        if (name[0] == '+') throw fault("a name beginning with \"+\" marks bonus points, not a category");
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
                throw fault("a category name is written in letters, digits and punctuation");
        datafiles::Category category{name, 0, '0'};
        if (equals != std::string::npos) {
            std::string rest = entry.substr(equals + 1);
            std::size_t colon = rest.find(':');
            std::optional<std::int32_t> weight = parseNumber(rest.substr(0, colon));
            // The upper limit is that of the 16-bit field. The weights are not required to add up
            // to 100.
            if (!weight || *weight < 0 || *weight > 32767) throw fault("the weight is a whole percentage");
            category.weight = static_cast<std::int16_t>(*weight);
            if (colon != std::string::npos) {
                std::string drops = trim(rest.substr(colon + 1));
                if (drops.size() != 1 || drops[0] < '0' || drops[0] > '9')
                    throw fault("the number of lowest scores dropped is one digit, 0 to 9");
                // The digit is kept as a character, the form in which the category holds it.
                category.dropCount = drops[0];
            }
        }
        // The names are upper-cased by now, so "quiz" and "QUIZ" count as the same category.
        if (namesCategory(categories, name)) throw fault("the category is named twice");
        categories.push_back(category);
        if (categories.size() > kMaxCategories) throw fault("a class holds at most 12 categories");
        if (end == text.size()) break;
    }
    return categories;
}

// Settles the whole class before returning it. A caller gets either a complete class or an
// ImportError, never a half-filled one, while changes may already hold entries when it throws.
MappedClass mapClass(const Gradebook& book, const ClassOptions& options, Changes& changes) {
    MappedClass mapped;
    datafiles::ClassFile& file = mapped.file;
    // A copy, because whether texts are taken exactly as written depends on the gradebook and not
    // on the options given.
    ClassOptions o = options;
    o.fit.exact = book.exact;
    Problems problems;

    // The size limits throw at once instead of being gathered, as the class cannot be stored
    // whatever else is found.
    if (book.assignments.size() > kMaxAssignments)
        throw ImportError(book.assignments[kMaxAssignments].name.at,
                          "a 43rd assignment; a class file holds at most " + std::to_string(kMaxAssignments));
    if (book.students.size() > kMaxStudents)
        throw ImportError(book.students[kMaxStudents].name.at,
                          "a 46th student; a class file holds at most " + std::to_string(kMaxStudents));

    // Each fact is fitted in its own collect call, so a fault in one does not keep the others from
    // being checked.
    problems.collect([&] {
        file.subject = facet(o.subject, book.facts.subject, o.fileName, kSubjectLength, "subject", o, changes);
    });
    problems.collect(
        [&] { file.period = facet(o.period, book.facts.period, "", kPeriodLength, "period", o, changes); });
    problems.collect(
        [&] { file.gradingMethod = facet(o.method, book.facts.method, "P", 1, "grading method", o, changes); });
    problems.collect([&] { readFormat(book, file); });
    problems.collect([&] { file.recordCount = recordCount(book, book.students.size()); });

    // Category codes as the file gives them, then the slot's categories.
    std::vector<std::string> fileCodes(book.assignments.size());
    // A code that fails to fit stays blank and is passed over by the later steps, while its
    // problem is kept for the end.
    for (std::size_t i = 0; i < book.assignments.size(); ++i)
        if (book.assignments[i].category)
            problems.collect([&] { fileCodes[i] = categoryCode(*book.assignments[i].category, o, changes); });
    const bool fileHasCategories =
        std::any_of(book.assignments.begin(), book.assignments.end(), [](const auto& a) { return a.category; });
    // Categories given as an option replace those of the file altogether, weights included.
    problems.collect([&] { mapped.categories = o.categories ? *o.categories : categoriesOfFile(fileCodes, book); });

    // The rules are checked on their own, so a mistyped category is reported even when its pattern
    // matches no assignment.
    for (const CategoryRule& rule : o.categoryRules)
        if (rule.code.empty() || (rule.code[0] != '+' && !namesCategory(mapped.categories, upperCase(rule.code))))
            problems.add({}, "--category " + rule.pattern + "=" + rule.code + ": " + inQuotes(rule.code) +
                                 " is none of the class's categories");

    for (std::size_t i = 0; i < book.assignments.size(); ++i) {
        const ImportedAssignment& in = book.assignments[i];
        // The entry is added before anything can fail, which keeps file.assignments and
        // book.assignments in step for all later stages.
        datafiles::Assignment& out = file.assignments.emplace_back();
        problems.collect(
            [&] { out.name = fitText(in.name, kAssignmentNameLength, "assignment name", o.fit, changes); });
        if (in.description)
            problems.collect(
                [&] { out.description = fitText(*in.description, kDescriptionLength, "description", o.fit, changes); });

        // The first rule whose pattern matches decides, ahead of the file's own category.
        auto rule = std::find_if(o.categoryRules.begin(), o.categoryRules.end(),
                                 [&](const CategoryRule& r) { return matches(r.pattern, in.name.text); });
        if (rule != o.categoryRules.end()) {
            out.categoryCode = upperCase(rule->code);
        } else if (fileHasCategories) {
            out.categoryCode = fileCodes[i];
            // Only a change and not a problem, since a code without a category can be stored; its
            // scores just do not count. Blank and bonus codes need no category.
            if (!out.categoryCode.empty() && out.categoryCode[0] != '+' &&
                !namesCategory(mapped.categories, out.categoryCode))
                changes.push_back({in.category->at, "the category " + inQuotes(out.categoryCode) +
                                                        " is none of the class's categories: the scores of " +
                                                        inQuotes(in.name.text) + " count in no average"});
        } else if (mapped.categories.size() == 1) {
            // With a single category there is nothing to choose, so the assignment goes there.
            // With several the user has to say which.
            out.categoryCode = upperCase(mapped.categories[0].name);
        } else {
            problems.add(in.name.at, "the assignment " + inQuotes(in.name.text) +
                                         " belongs to no category (--category PATTERN=NAME names one)");
        }
        // Marks extra credit with "++" unless the description has it already. The text is cut by
        // two characters to make room, so the result still fits the field.
        for (const std::string& pattern : o.extraCredit)
            if (matches(pattern, in.name.text) && !out.description.starts_with("++"))
                out.description = "++" + out.description.substr(0, kDescriptionLength - 2);
    }

    // The order is fixed: the maxima need the codes and descriptions set above, percentage scores
    // need the maxima, and storing needs both.
    const std::vector<Decimal> maxima = resolveMaxima(book, file, o, problems, changes);
    const ScoreTable scores = readScores(book, maxima, problems);
    storeScaled(book, file, maxima, scores, o.fit.rounding, problems, changes);

    // The weighted method averages the scores themselves, as percentages.
    if (file.gradingMethod == "G") {
        // Only the first assignment concerned is reported, since one notice is enough to explain
        // the method. Bonus and extra-credit items are passed over.
        for (std::size_t i = 0; i < file.assignments.size(); ++i) {
            const datafiles::Assignment& a = file.assignments[i];
            if (a.maxPoints == 100 || a.categoryCode.starts_with("+") || a.description.starts_with("++")) continue;
            changes.push_back({book.assignments[i].name.at,
                               "the weighted method takes every score as a percentage, but " +
                                   inQuotes(book.assignments[i].name.text) + " has a maximum of " +
                                   std::to_string(a.maxPoints) + " (--method points counts the maxima)"});
            break;
        }
    }

    // Has to follow storeScaled, which created the student entries that the names and IDs are
    // written into.
    nameStudents(book, o, file, problems, changes);
    // The placeholders left by failed steps must not get out, so this stands before the return.
    problems.throwIfAny();
    return mapped;
}

}  // namespace mrl::import
