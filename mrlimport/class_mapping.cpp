#include "mrlimport/class_mapping.h"

#include <fnmatch.h>

#include <algorithm>
#include <map>

#include "base/text.h"

namespace mrl::import {
namespace {

constexpr std::string_view kDefaultCategory = "SCORES";

Cell optionCell(const std::string& text) { return Cell{text, {}}; }

bool matches(const std::string& pattern, const std::string& name) {
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::string categoryCode(const Cell& cell, const ClassOptions& options, Changes& changes) {
    return upperCase(fitText(cell, kCategoryLength, "category", options.fit, changes));
}

bool namesCategory(const std::vector<datafiles::Category>& categories, const std::string& code) {
    return std::any_of(categories.begin(), categories.end(),
                       [&](const datafiles::Category& c) { return upperCase(c.name) == code; });
}

// The categories a file names in its category row, in order of first
// appearance, with the weights shared out evenly (the first ones take what
// does not divide).
std::vector<datafiles::Category> categoriesOfFile(const std::vector<std::string>& codes, const Gradebook& book) {
    std::vector<datafiles::Category> categories;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string& code = codes[i];
        if (code.empty() || code[0] == '+' || namesCategory(categories, code)) continue;
        if (categories.size() == kMaxCategories)
            throw ImportError(book.assignments[i].category->at,
                              "a 13th category; a class holds at most " + std::to_string(kMaxCategories));
        categories.push_back({code, 0, '0'});
    }
    if (categories.empty()) categories.push_back({std::string(kDefaultCategory), 0, '0'});
    const auto n = static_cast<int>(categories.size());
    for (int k = 0; k < n; ++k)
        categories[static_cast<std::size_t>(k)].weight = static_cast<std::int16_t>(100 / n + (k < 100 % n ? 1 : 0));
    return categories;
}

std::string facet(const std::optional<std::string>& option, const std::optional<Cell>& fact, std::string_view fallback,
                  std::size_t capacity, std::string_view what, const ClassOptions& options, Changes& changes) {
    if (option) return fitText(optionCell(*option), capacity, what, options.fit, changes);
    if (fact) return fitText(*fact, capacity, what, options.fit, changes);
    return std::string(fallback);
}

void readFormat(const Gradebook& book, datafiles::ClassFile& file) {
    if (!book.facts.format) return;
    const Cell& cell = *book.facts.format;
    std::string text = upperCase(trim(cell.text));
    if (text == "NONE") {
        file.formatMarker = false;
        return;
    }
    std::optional<std::int32_t> level = parseNumber(text);
    if (!level || *level < 0 || *level > 255)
        throw ImportError(cell.at, inQuotes(text) + " is not a format level (0 to 255, or none)");
    file.formatLevel = static_cast<std::uint8_t>(*level);
}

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

}  // namespace

std::vector<datafiles::Category> parseCategories(std::string_view text) {
    std::vector<datafiles::Category> categories;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find(',', start), text.size());
        std::string entry = trim(text.substr(start, end - start));
        start = end + 1;
        auto fault = [&](const std::string& why) {
            return ImportError("--categories: " + inQuotes(entry) + ": " + why);
        };
        std::size_t equals = entry.find('=');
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
            if (!weight || *weight < 0 || *weight > 32767) throw fault("the weight is a whole percentage");
            category.weight = static_cast<std::int16_t>(*weight);
            if (colon != std::string::npos) {
                std::string drops = trim(rest.substr(colon + 1));
                if (drops.size() != 1 || drops[0] < '0' || drops[0] > '9')
                    throw fault("the number of lowest scores dropped is one digit, 0 to 9");
                category.dropCount = drops[0];
            }
        }
        if (namesCategory(categories, name)) throw fault("the category is named twice");
        categories.push_back(category);
        if (categories.size() > kMaxCategories) throw fault("a class holds at most 12 categories");
        if (end == text.size()) break;
    }
    return categories;
}

MappedClass mapClass(const Gradebook& book, const ClassOptions& options, Changes& changes) {
    MappedClass mapped;
    datafiles::ClassFile& file = mapped.file;

    if (book.assignments.size() > kMaxAssignments)
        throw ImportError(book.assignments[kMaxAssignments].name.at,
                          "a 43rd assignment; a class file holds at most " + std::to_string(kMaxAssignments));
    if (book.students.size() > kMaxStudents)
        throw ImportError(book.students[kMaxStudents].name.at,
                          "a 46th student; a class file holds at most " + std::to_string(kMaxStudents));

    file.subject = facet(options.subject, book.facts.subject, options.fileName, kSubjectLength, "subject", options,
                         changes);
    file.period = facet(options.period, book.facts.period, "", kPeriodLength, "period", options, changes);
    file.gradingMethod = facet(options.method, book.facts.method, "P", 1, "grading method", options, changes);
    readFormat(book, file);
    file.recordCount = recordCount(book, book.students.size());

    // Category codes as the file gives them, then the slot's categories.
    std::vector<std::string> fileCodes(book.assignments.size());
    for (std::size_t i = 0; i < book.assignments.size(); ++i)
        if (book.assignments[i].category) fileCodes[i] = categoryCode(*book.assignments[i].category, options, changes);
    const bool fileHasCategories =
        std::any_of(book.assignments.begin(), book.assignments.end(), [](const auto& a) { return a.category; });
    mapped.categories = options.categories ? *options.categories : categoriesOfFile(fileCodes, book);

    for (const CategoryRule& rule : options.categoryRules)
        if (rule.code.empty() || (rule.code[0] != '+' && !namesCategory(mapped.categories, upperCase(rule.code))))
            throw ImportError("--category " + rule.pattern + "=" + rule.code + ": " + inQuotes(rule.code) +
                              " is none of the class's categories");

    for (std::size_t i = 0; i < book.assignments.size(); ++i) {
        const ImportedAssignment& in = book.assignments[i];
        datafiles::Assignment out;
        out.name = fitText(in.name, kAssignmentNameLength, "assignment name", options.fit, changes);
        out.maxPoints = in.maximum ? readMaximum(*in.maximum, options.defaultMaximum, options.fit, changes)
                                   : options.defaultMaximum;
        if (in.description) out.description = fitText(*in.description, kDescriptionLength, "description", options.fit, changes);

        auto rule = std::find_if(options.categoryRules.begin(), options.categoryRules.end(),
                                 [&](const CategoryRule& r) { return matches(r.pattern, in.name.text); });
        if (rule != options.categoryRules.end()) {
            out.categoryCode = upperCase(rule->code);
        } else if (fileHasCategories) {
            out.categoryCode = fileCodes[i];
            if (!out.categoryCode.empty() && out.categoryCode[0] != '+' &&
                !namesCategory(mapped.categories, out.categoryCode))
                changes.push_back({in.category->at, "the category " + inQuotes(out.categoryCode) +
                                                        " is none of the class's categories: the scores of " +
                                                        inQuotes(in.name.text) + " count in no average"});
        } else if (mapped.categories.size() == 1) {
            out.categoryCode = upperCase(mapped.categories[0].name);
        } else {
            throw ImportError(in.name.at, "the assignment " + inQuotes(in.name.text) +
                                              " belongs to no category (--category PATTERN=NAME names one)");
        }
        for (const std::string& pattern : options.extraCredit)
            if (matches(pattern, in.name.text) && !out.description.starts_with("++"))
                out.description = "++" + out.description.substr(0, kDescriptionLength - 2);
        file.assignments.push_back(out);
    }

    // The weighted method averages the scores themselves, as percentages.
    if (file.gradingMethod == "G") {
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

    std::map<std::string, int> rowOfName;
    for (const ImportedStudent& in : book.students) {
        datafiles::Student out;
        out.name = fitText(in.name, kStudentNameLength, "student name", options.fit, changes);
        if (out.name.empty()) throw ImportError(in.name.at, "a row with scores but no student name");
        auto [seen, fresh] = rowOfName.emplace(out.name, in.name.at.row);
        if (!fresh)
            throw ImportError(in.name.at, "the student " + inQuotes(cp437ToUtf8(out.name)) + " is named in row " +
                                              std::to_string(seen->second) +
                                              " too; the period summaries tell students apart by name");
        for (const Cell& score : in.scores) out.scores.push_back(readScore(score, options.fit, changes));
        file.students.push_back(std::move(out));
    }
    return mapped;
}

}  // namespace mrl::import
