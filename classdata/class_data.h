#pragma once
// The class data of a run: the fifteen class slots and the grade scale of the
// scoring index, the header copies of the validated class files, the class
// file being read (header, assignments, the open file) and the students of
// the class read last with their current averages. One ClassData lives in the
// program context; the classdata operations take it by reference.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/counted_string.h"
#include "base/real6.h"
#include "formats/class_file_format.h"
#include "platform/dos/dos.h"

namespace mrl {

inline constexpr int kClassSlots = 15;
inline constexpr int kUsedCategories = 12;   // categories 0..11 of a slot
inline constexpr int kBonusCategory = 12;    // assignments whose code starts with "+"
inline constexpr int kNoCategory = -1;
inline constexpr int kAssignmentCount = static_cast<int>(formats::classfile::kAssignments);
inline constexpr int kMaxStudents = formats::classfile::studentRecordsFor(60);

// One class the teacher keeps: its grading file and its assessment categories.
struct ClassSlot {
    CountedString<20> fileName;  // trimmed; empty: no class in this slot
    // Entries 0..11 upper-cased and trimmed (empty: no category); 12..14 carried as stored.
    std::array<CountedString<8>, 15> categoryName{};
    std::array<std::int16_t, 15> categoryWeight{};  // percent
    // Each a digit "0".."9": how many of the lowest scores of the category are dropped.
    std::array<char, 15> dropCount{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};

    [[nodiscard]] bool used() const { return !fileName.empty(); }
    [[nodiscard]] int drops(int category) const { return dropCount[static_cast<std::size_t>(category)] - '0'; }
};

// The letter-grade scale. The scale's entries 1..13 (best first) are the
// array indexes 0..12.
struct GradeScale {
    std::array<CountedString<2>, 13> label{};
    std::array<std::int16_t, 13> cutoff{};  // lowest average that earns the label
    CountedString<13> letterSet;            // distinct first letters, in order of appearance

    GradeScale() { setDefaults(); }
    // Labels A+ A A- B+ ... D- F and the letter set "ABCDF"; cutoffs are kept.
    void setDefaults();
};

// The header record of the class file being read.
struct ClassHeader {
    CountedString<14> subject;       // as stored
    CountedString<4> period;         // as stored
    CountedString<1> gradingMethod;  // "G" weighted categories; anything else points
    std::uint8_t formatLevel = 0;    // 0 for a file without the format marker
};

struct AssignmentEntry {
    CountedString<8> assignmentName;
    CountedString<8> categoryCode;  // upper-cased
    CountedString<20> description;
    bool isExtraCredit = false;     // description starts with "++"
    int categoryIndex = kNoCategory;  // -1 none, 0..11 a slot category, 12 bonus
    std::int16_t maxPoints = 100;
};

using AssignmentTable = std::array<AssignmentEntry, kAssignmentCount>;

using ScoreRow = std::array<std::int16_t, kAssignmentCount>;  // -1: no score

// The header record of a validated class file, one per slot: the file's record
// 0 with subject and period upper-cased; emptied for a slot without a file.
struct SlotHeader {
    static constexpr std::size_t kSize = formats::classfile::kRecordSize;
    std::array<std::uint8_t, kSize> image{};

    [[nodiscard]] CountedString<14> subject() const { return formats::classfile::subject.read(image.data()); }
    [[nodiscard]] CountedString<4> period() const { return formats::classfile::period.read(image.data()); }
    // Empties the heading, the subject and the period (their length bytes).
    void clear() {
        formats::classfile::heading.empty(image.data());
        formats::classfile::subject.empty(image.data());
        formats::classfile::period.empty(image.data());
    }
};

using SlotHeaders = std::array<SlotHeader, kClassSlots>;

// The students of the class read last, in file order.
struct StudentTable {
    int studentCount = 0;
    std::array<CountedString<20>, kMaxStudents> studentName{};
    std::array<std::int16_t, kMaxStudents> average{};
    // Each average before it was rounded, for those who want to see how close it came.
    std::array<Real6, kMaxStudents> unrounded{};
};

struct ClassData {
    std::array<ClassSlot, kClassSlots> slots{};
    GradeScale scale;
    SlotHeaders slotHeaders{};

    // The class file being read: open from ReadClassHeader until
    // LoadClassAverages has read its students.
    ClassHeader header;
    AssignmentTable assignments{};
    int studentRecords = 0;  // 30 or 45 student records follow the assignments
    std::unique_ptr<RecordFile> classFile;

    StudentTable students;
};

// Shows one message to the teacher and waits for a key (the "Error" box).
using ErrorBoxFn = std::function<void(const std::string&)>;

}  // namespace mrl
