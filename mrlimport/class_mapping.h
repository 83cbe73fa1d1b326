#pragma once
// Fits a class taken from an export to a class grading file and the
// categories of its slot in the scoring index, within the format's limits.
#include <optional>
#include <string>
#include <vector>

#include "mrlimport/gradebook.h"
#include "mrlimport/limits.h"
#include "formats/data_files.h"

namespace mrl::import {

// "--category PATTERN=CODE": assignments whose name matches the shell
// pattern (case ignored) belong to the category CODE ("+..." for bonus).
struct CategoryRule {
    std::string pattern;
    std::string code;
};

// How a name given in parts is written: "Lee, Ann" or "Ann Lee".
enum class NameOrder { LastFirst, FirstLast };

// "--max PATTERN=N": the maximum of the assignments whose name matches.
struct MaximumRule {
    std::string pattern;
    std::int16_t maximum = 0;
};

// A student of the class file an import replaces: the name and the
// record's 9-character field, where an import keeps the export's student ID.
struct StoredStudent {
    std::string name;  // code page 437
    std::string id;
};

struct ClassOptions {
    std::string fileName;                  // the class grading file: the default subject
    std::optional<std::string> subject;    // UTF-8, as typed
    std::optional<std::string> period;
    std::optional<std::string> method;     // "G" (weighted) or "P" (points)
    // The slot's categories: from --categories, or those of the slot that is
    // replaced (kept as they were). Otherwise they come from the file.
    std::optional<std::vector<datafiles::Category>> categories;
    std::vector<CategoryRule> categoryRules;
    std::vector<std::string> extraCredit;  // patterns of extra-credit assignments
    std::vector<MaximumRule> maximumRules;
    std::optional<std::int16_t> defaultMaximum;  // "--max N": for assignments the export gives no maximum
    NameOrder nameOrder = NameOrder::LastFirst;
    // The students of the class file this import replaces: a student whose
    // name the export now writes another way keeps the stored one (found by
    // the export's ID, else by the name's other forms), since the period
    // files know the student by it.
    std::vector<StoredStudent> stored;
    FitOptions fit;
};

struct MappedClass {
    datafiles::ClassFile file;
    std::vector<datafiles::Category> categories;  // the slot's categories 0..
};

// Throws ImportError naming every value beyond a limit or that the options
// do not let in; every change made to fit a value is added to `changes`.
// In the points method, fractional points are kept exact by storing every
// score and maximum times one factor (2 for halves, 4 for quarters ...),
// which leaves every average as it is; a change says so.
MappedClass mapClass(const Gradebook& book, const ClassOptions& options, Changes& changes);

// Reads "TESTS=50:1,QUIZZES=30:2,HOMEWORK=20" (name=weight[:drops]; a
// missing weight is 0). Throws ImportError naming the faulty entry.
std::vector<datafiles::Category> parseCategories(std::string_view text);

}  // namespace mrl::import
