#pragma once
// Reading the grading-period summary files "YearEnd.!NN"
// (formats/period_summary_format.h): class groups, each a class-start record
// followed by the student records of that class. Two ways of reading them: one period from start to end, and the
// year-to-date walk over periods 01, 02, ... that hands on the students of the selected classes only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/counted_string.h"
#include "formats/period_summary_format.h"
#include "platform/dos/dos.h"

namespace mrl {

struct PeriodSummaryRecord {
    static constexpr std::size_t kSize = formats::summary::kRecordSize;
    std::uint8_t kind = 0;  // '+' marks a class-start record
    CountedString<20> studentName;
    std::int16_t periodGrade = 0;
    CountedString<14> subject;
    CountedString<4> classPeriod;

    [[nodiscard]] bool isClassStart() const { return kind == formats::summary::kClassStart; }
    static PeriodSummaryRecord fromImage(const std::uint8_t* image);
    // The same decoding into this record where it lies.
    void readImage(const std::uint8_t* image);
};

// "YearEnd.!" followed by the period as two digits.
std::string periodSummaryFileName(const CountedString<2>& periodText);

struct ClassListEntry {
    CountedString<14> subject;
    CountedString<4> classPeriod;
};

// The classes met during a walk, in order of first appearance; positions 1..15.
struct ClassList {
    static constexpr int kCapacity = 15;
    std::array<ClassListEntry, kCapacity> entries{};
    int count = 0;
    [[nodiscard]] const ClassListEntry& at(int position) const { return entries[static_cast<std::size_t>(position - 1)]; }
    void clear() { *this = ClassList{}; }
};

// Reading state shared by both readers; only one summary file is open at a time.
struct PeriodReading {
    std::uint8_t periodNumber = 0;
    CountedString<2> periodText;
    PeriodSummaryRecord currentRecord;
    bool readingDone = false;
    std::unique_ptr<RecordFile> file;

    // Year-to-date walk.
    bool walkFinished = false;
    std::int16_t recordsLeft = 0;
    bool classSelected = false;
    std::uint8_t currentClass = 0;
    std::uint8_t currentPeriod = 0;
    ClassList classList;

    void setPeriod(std::uint8_t number);  // periodNumber and its two-digit periodText
    void closeFile();
};

// Single-period reading.
void OpenPeriodSummary(Dos& dos, PeriodReading& reading);
using ClassStartStep = std::function<void(const PeriodSummaryRecord&)>;
void NextPeriodRecord(PeriodReading& reading, const ClassStartStep& classStart);

// The year-to-date walk. `isSelected` tells whether a class (subject and
// class period, both upper-cased) is one of the selected classes.
using ClassSelection = std::function<bool(const ClassListEntry&)>;
void StartYearWalk(PeriodReading& reading);
void OpenNextPeriodFile(Dos& dos, PeriodReading& reading);
int FindOrAddClass(PeriodReading& reading, const ClassSelection& isSelected);
void NextSelectedStudent(Dos& dos, PeriodReading& reading, const ClassSelection& isSelected);

}  // namespace mrl
