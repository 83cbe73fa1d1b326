#pragma once
// The limits of the data files and how a value from an export is fitted to
// them: never in silence. A value beyond a limit is refused with its place
// in the file, unless an option says how to shorten or round it, and then
// the change is listed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mrlimport/gradebook.h"

namespace mrl::import {

inline constexpr std::size_t kMaxStudents = 45;          // a 60-record class file
inline constexpr std::size_t kStudentsInShortFile = 30;  // a 45-record class file
inline constexpr std::size_t kMaxAssignments = 42;
inline constexpr std::size_t kStudentNameLength = 20;
inline constexpr std::size_t kAssignmentNameLength = 8;
inline constexpr std::size_t kCategoryLength = 8;
inline constexpr std::size_t kDescriptionLength = 20;
inline constexpr std::size_t kSubjectLength = 14;
inline constexpr std::size_t kPeriodLength = 4;
inline constexpr std::size_t kMaxCategories = 12;

enum class Rounding { Refuse, HalfUp, Down };

struct FitOptions {
    bool shortenNames = false;
    bool transliterate = false;
    Rounding rounding = Rounding::Refuse;
    bool exact = false;  // the suite's own export: texts as they are, blanks included
};

// How --shorten-names cuts a text: at the field's end, or (student names,
// which must stay unique) before a mark of two characters made from the
// whole name, "Wolfeschlegelstei~K3", so that two long names sharing their
// start stay apart and a name is shortened the same way in every import.
enum class Shortening { Cut, Marked };

// A change made to fit a value, listed on standard error.
struct Change {
    CellPosition at;
    std::string message;
};
using Changes = std::vector<Change>;

// A text as code page 437, trimmed (unless exact), at most `capacity`
// characters. `what` names the value in messages ("student name"). Throws
// ImportError.
std::string fitText(const Cell& cell, std::size_t capacity, std::string_view what, const FitOptions& options,
                    Changes& changes, Shortening shortening = Shortening::Cut);

// A score cell: empty or "-" is no score (-1); otherwise a whole number of
// the signed 16-bit range other than -1, with "." or "," before a fraction,
// which only a rounding option lets in. Throws ImportError.
std::int16_t readScore(const Cell& cell, const FitOptions& options, Changes& changes);

// A maximum: as a score, but an empty cell gives `fallback`.
std::int16_t readMaximum(const Cell& cell, std::int16_t fallback, const FitOptions& options, Changes& changes);

}  // namespace mrl::import
