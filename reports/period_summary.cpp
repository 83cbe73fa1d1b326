#include "reports/period_summary.h"

#include <cstdio>
#include <string_view>

#include "base/text.h"

namespace mrl {

namespace {
namespace format = formats::summary;
constexpr std::uint8_t kLastPeriod = format::kLastPeriod;
}  // namespace

// Only the fields of the record's kind are taken in; the readers never look
// at the others, which stay empty (a student record's class fields, a
// class-start record's name and grade).
PeriodSummaryRecord PeriodSummaryRecord::fromImage(const std::uint8_t* image) {
    PeriodSummaryRecord r;
    r.readImage(image);
    return r;
}

void PeriodSummaryRecord::readImage(const std::uint8_t* image) {
    kind = format::kind.read(image);
    if (isClassStart()) {
        studentName.clear();
        periodGrade = 0;
        format::subject.readInto(image, subject);
        format::classPeriod.readInto(image, classPeriod);
    } else {
        format::studentName.readInto(image, studentName);
        periodGrade = format::periodGrade.read(image);
        subject.clear();
        classPeriod.clear();
    }
}

std::string periodSummaryFileName(const CountedString<2>& periodText) {
    return std::string(format::kFilePrefix).append(periodText.view());
}

void PeriodReading::setPeriod(std::uint8_t number) {
    periodNumber = number;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(number));
    periodText = std::string_view(digits);
}

void PeriodReading::closeFile() {
    if (file) {
        file->close();
        file.reset();
    }
}

namespace {

// The next record into `into`, decoded from the file's own copy of its bytes.
void readRecord(RecordFile& file, PeriodSummaryRecord& into) { into.readImage(file.next()); }

}  // namespace

void OpenPeriodSummary(Dos& dos, PeriodReading& reading) {
    reading.closeFile();
    reading.file = dos.openRecords(periodSummaryFileName(reading.periodText), PeriodSummaryRecord::kSize);
    reading.readingDone = !reading.file;
}

void NextPeriodRecord(PeriodReading& reading, const ClassStartStep& classStart) {
    // Class-start records are handed to the step until a student record comes.
    // A file that breaks the format (students before the first class, a class
    // with no student, two class-starts in a row) never has a class-start
    // record counted as a student.
    for (;;) {
        if (reading.readingDone || !reading.file || reading.file->atEnd()) {
            reading.readingDone = true;
            return;
        }
        readRecord(*reading.file, reading.currentRecord);
        if (!reading.currentRecord.isClassStart()) return;
        classStart(reading.currentRecord);
    }
}

void StartYearWalk(PeriodReading& reading) {
    reading.closeFile();
    reading.classList.clear();
    reading.walkFinished = false;
    reading.classSelected = false;
    reading.periodNumber = 0;
    reading.recordsLeft = 0;
}

void OpenNextPeriodFile(Dos& dos, PeriodReading& reading) {
    for (;;) {
        reading.closeFile();
        if (reading.periodNumber >= kLastPeriod) {
            reading.walkFinished = true;
            reading.recordsLeft = 9999;
            return;
        }
        reading.setPeriod(static_cast<std::uint8_t>(reading.periodNumber + 1));
        reading.file = dos.openRecords(periodSummaryFileName(reading.periodText), PeriodSummaryRecord::kSize);
        if (!reading.file) {
            reading.walkFinished = true;
            reading.recordsLeft = 9999;
            return;
        }
        reading.currentPeriod = reading.periodNumber;
        std::int64_t count = reading.file->recordCount();
        reading.recordsLeft = static_cast<std::int16_t>(std::min<std::int64_t>(count, 9999));
        // A new file starts with its own class; nothing carries over from the last one.
        reading.classSelected = false;
        if (reading.recordsLeft > 0) return;
    }
}

int FindOrAddClass(PeriodReading& reading, const ClassSelection& isSelected) {
    PeriodSummaryRecord& r = reading.currentRecord;
    r.subject = upperCase(r.subject.view());
    r.classPeriod = upperCase(r.classPeriod.view());
    ClassList& list = reading.classList;
    for (int i = 1; i <= list.count; ++i)
        if (list.at(i).subject == r.subject && list.at(i).classPeriod == r.classPeriod) return i;
    ClassListEntry entry{r.subject, r.classPeriod};
    if (list.count < ClassList::kCapacity) {
        list.entries[static_cast<std::size_t>(list.count++)] = entry;
        return list.count;
    }
    // The list is full. A selected class must still get a position: it takes
    // the place of a class that is not selected, whose records are never
    // handed on. A class that is not selected is passed over (position 0).
    if (!isSelected(entry)) return 0;
    for (int i = 1; i <= list.count; ++i) {
        if (!isSelected(list.at(i))) {
            list.entries[static_cast<std::size_t>(i - 1)] = entry;
            return i;
        }
    }
    return 0;
}

void NextSelectedStudent(Dos& dos, PeriodReading& reading, const ClassSelection& isSelected) {
    for (;;) {
        if (reading.recordsLeft < 1) OpenNextPeriodFile(dos, reading);
        if (reading.walkFinished) return;
        if (reading.file->atEnd()) {
            reading.recordsLeft = 0;
            continue;
        }
        readRecord(*reading.file, reading.currentRecord);
        if (reading.file->atEnd()) reading.recordsLeft = 0;
        if (reading.currentRecord.isClassStart()) {
            int position = FindOrAddClass(reading, isSelected);
            reading.currentClass = static_cast<std::uint8_t>(position);
            reading.classSelected = position > 0 && isSelected(reading.classList.at(position));
            continue;
        }
        if (reading.classSelected) return;
    }
}

}  // namespace mrl
