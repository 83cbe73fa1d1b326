#pragma once
// The writer of the three data files a data folder holds (the scoring index,
// class grading files, grading-period summaries), from readable
// descriptions, through the fields of their formats (formats/*_format.h).
// mrlimport writes teachers' files with it; the tests, the benchmarks and
// the demo data write theirs. Each *Image function returns the exact file
// bytes (mrlimport commits them to the folder; a test can cut or extend
// them), each write* function writes them to a host file as a plain write,
// for tests and tools. Fields the readers do not look at are written as zero
// bytes; counted strings longer than their field are cut to its capacity.
//
//   datafiles::ScoringIndex index;
//   index.slots.push_back({"MATH1", {{"TESTS", 60, '1'}, {"HOMEWORK", 40}}});
//   datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
//
//   datafiles::ClassFile cls;
//   cls.subject = "Algebra I"; cls.period = "3";
//   cls.assignments = {{"Quiz 1", "TESTS", "", 50}, {"HW 1", "HOMEWORK"}};
//   cls.students = {{"Ann Lee", {45, 90}}, {"Bo Park", {40}}};  // missing scores are -1
//   datafiles::writeClassFile(dir / "MATH1", cls);
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/class_file_format.h"
#include "formats/period_summary_format.h"
#include "formats/scoring_index_format.h"

namespace mrl::datafiles {

using Bytes = std::vector<std::uint8_t>;

// ---- Scoring index "Scoring.!!!" ---------------------------------------

struct Category {
    std::string name;         // upper-cased by the reader; empty: no category
    std::int16_t weight = 0;  // percent
    char dropCount = '0';     // a digit, or "Y"/"y" (one), anything else reads as 0
};

struct ScoringSlot {
    std::string fileName;              // empty: the slot holds no class
    std::vector<Category> categories = {};  // entries 0.. in order; at most 15 are written
};

// The grade-scale record (record 15).
struct GradeScaleRecord {
    // Name entry 0; the reader takes the labels only when it is exactly the
    // marker. Set to another text (or empty) to leave the defaults in force.
    std::string marker = std::string(formats::scoring::kGradeLabelMarker);
    std::array<std::string, 13> labels{"A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "D+", "D", "D-", "F"};
    std::array<std::int16_t, 13> cutoffs{97, 93, 90, 87, 83, 80, 77, 73, 70, 67, 63, 60, 0};
};

struct ScoringIndex {
    std::vector<ScoringSlot> slots;  // slot 0.. in order; at most 15, the rest are empty
    GradeScaleRecord scale;
};

Bytes scoringIndexImage(const ScoringIndex& index);
// One class-slot record (201 bytes), as scoringIndexImage writes it.
Bytes scoringSlotImage(const ScoringSlot& slot);
// Replaces class-slot record `slot` (0..14) of an index image, keeping
// every other byte of it.
void putScoringSlot(Bytes& index, int slot, const ScoringSlot& record);
void writeScoringIndex(const std::filesystem::path& file, const ScoringIndex& index);

// ---- Class grading file --------------------------------------------------

struct Assignment {
    std::string name;
    std::string categoryCode = {};  // a slot category name, "+..." for bonus, empty for none
    std::string description = {};  // "++" at the start marks extra credit
    std::int16_t maxPoints = 100;
};

struct Student {
    std::string name;                  // empty: an empty student record
    std::vector<std::int16_t> scores = {};  // by assignment number; those not given are classfile::kNoScore
    std::string note = {};                  // the 9-character field after the scores
};

struct ClassFile {
    int recordCount = 45;       // 45 (30 students) or 60 (45 students); others for tests
    std::string heading;        // the first header field, not read by the program
    std::string subject;        // capacity 14
    std::string period;         // capacity 4
    std::string gradingMethod = "G";  // "G" weighted categories, anything else points
    bool formatMarker = true;         // the header's format marker, with formatLevel
    std::uint8_t formatLevel = formats::classfile::kCurrentLevel;  // kMaximaLevel and up: the stored maxima count
    std::vector<Assignment> assignments;  // at most 42
    std::vector<Student> students;        // records 15.. in order; at most recordCount - 15
};

// Throws std::invalid_argument when the description does not fit the records.
Bytes classFileImage(const ClassFile& file);
void writeClassFile(const std::filesystem::path& file, const ClassFile& classFile);

// ---- Grading-period summary file "YearEnd.!NN" ---------------------------

struct SummaryStudent {
    std::string name;
    std::int16_t periodGrade = 0;
};

struct SummaryClass {
    std::string subject;      // capacity 14, as in the class file header
    std::string classPeriod;  // capacity 4
    std::vector<SummaryStudent> students;
};

// A class-start record ("+", subject, period) before each class's students.
Bytes periodSummaryImage(const std::vector<SummaryClass>& classes);
void writePeriodSummary(const std::filesystem::path& file, const std::vector<SummaryClass>& classes);
// "YearEnd.!" and the period as two digits: periodSummaryName(3) is "YearEnd.!03".
std::string periodSummaryName(int period);

// Writes bytes to a host file, replacing it; throws std::runtime_error on failure.
void writeBytes(const std::filesystem::path& file, const Bytes& bytes);

}  // namespace mrl::datafiles
