/*
 * Builds the bytes of the scoring index, class grading files and period summaries in memory and
 * writes them to disk. An image starts as zero bytes and fields are written over it, so what is
 * not set stays zero. Descriptions with too many entries for their records are refused with an
 * exception. The write functions build the whole image before they open the file, so a refused
 * description leaves an existing file untouched.
 */
#include "formats/data_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace mrl::datafiles {
namespace {

namespace scoring = formats::scoring;
namespace classfile = formats::classfile;
namespace summary = formats::summary;

// No bounds check: the index must lie inside the image. Resizing the bytes can make the pointer
// invalid.
std::uint8_t* record(Bytes& bytes, std::size_t size, std::size_t index) { return bytes.data() + size * index; }

}  // namespace

Bytes scoringSlotImage(const ScoringSlot& slot) {
    if (slot.categories.size() > scoring::kCategoryEntries)
        throw std::invalid_argument("a class slot holds at most 15 categories");
    Bytes bytes(scoring::kRecordSize, 0);
    std::uint8_t* r = bytes.data();
    // Entries without a category hold the digit 0, not a zero byte; the loop below overwrites
    // those in use.
    for (std::size_t j = 0; j < scoring::kCategoryEntries; ++j) scoring::dropCount[j].write(r, '0');
    scoring::fileName.write(r, slot.fileName);
    for (std::size_t j = 0; j < slot.categories.size(); ++j) {
        const Category& c = slot.categories[j];
        scoring::categoryName[j].write(r, c.name);
        scoring::categoryWeight[j].write(r, c.weight);
        scoring::dropCount[j].write(r, static_cast<std::uint8_t>(c.dropCount));
    }
    return bytes;
}

void putScoringSlot(Bytes& index, int slot, const ScoringSlot& record) {
    if (slot < 0 || slot >= scoring::kSlotRecords) throw std::invalid_argument("class slots are 0 to 14");
    const auto at = scoring::kRecordSize * static_cast<std::size_t>(slot);
    // The image needs to reach only to the end of this slot: slot 14 starts at 2814 and needs 3015
    // bytes.
    if (index.size() < at + scoring::kRecordSize) throw std::invalid_argument("the index image is too short");
    // Built before the copy, so a slot that is refused leaves the index as it was.
    Bytes image = scoringSlotImage(record);
    std::copy(image.begin(), image.end(), index.begin() + static_cast<std::ptrdiff_t>(at));
}

Bytes scoringIndexImage(const ScoringIndex& index) {
    if (index.slots.size() > static_cast<std::size_t>(scoring::kSlotRecords))
        throw std::invalid_argument("a scoring index holds at most 15 class slots");
    Bytes bytes(scoring::kRecordSize * scoring::kRecordCount, 0);
    // Missing slots are written as empty ones, not skipped, because an empty slot still carries
    // its drop count digits.
    for (std::size_t i = 0; i < scoring::kSlotRecords; ++i)
        putScoringSlot(bytes, static_cast<int>(i), i < index.slots.size() ? index.slots[i] : ScoringSlot{});
    std::uint8_t* scale = record(bytes, scoring::kRecordSize, scoring::kScaleRecord);
    scoring::labelMarker.write(scale, index.scale.marker);
    for (std::size_t i = 0; i < scoring::kScaleEntries; ++i) {
        scoring::label[i].write(scale, index.scale.labels[i]);
        scoring::cutoff[i].write(scale, index.scale.cutoffs[i]);
    }
    return bytes;
}

void writeScoringIndex(const std::filesystem::path& file, const ScoringIndex& index) {
    writeBytes(file, scoringIndexImage(index));
}

Bytes classFileImage(const ClassFile& file) {
    const auto firstStudent = static_cast<int>(classfile::kFirstStudentRecord);
    // Checked before the subtraction below, whose result is cast to an unsigned count; 45 records
    // leave 30 for students.
    if (file.recordCount < firstStudent) throw std::invalid_argument("a class file has at least 15 records");
    if (file.assignments.size() > classfile::kAssignments)
        throw std::invalid_argument("a class file holds at most 42 assignments");
    const auto studentRecords = static_cast<std::size_t>(file.recordCount - firstStudent);
    if (file.students.size() > studentRecords) throw std::invalid_argument("more students than student records");
    Bytes bytes(classfile::kRecordSize * static_cast<std::size_t>(file.recordCount), 0);

    std::uint8_t* header = bytes.data();
    classfile::heading.write(header, file.heading);
    classfile::subject.write(header, file.subject);
    classfile::period.write(header, file.period);
    classfile::gradingMethod.write(header, file.gradingMethod);
    // Without the marker the readers take the method as G and each maximum as 100, whatever is
    // stored in those fields.
    if (file.formatMarker) classfile::writeFormatMarker(header, file.formatLevel);

    for (std::size_t c = 0; c < file.assignments.size(); ++c) {
        const Assignment& a = file.assignments[c];
        // Assignment 7 goes to record 1 + 7 / 3 = 3, entry 7 % 3 = 1.
        std::uint8_t* r = record(bytes, classfile::kRecordSize, classfile::assignmentRecord(c));
        const std::size_t j = classfile::assignmentEntry(c);
        classfile::assignmentName[j].write(r, a.name);
        classfile::categoryCode[j].write(r, a.categoryCode);
        classfile::description[j].write(r, a.description);
        classfile::maxPoints[j].write(r, a.maxPoints);
    }

    // Student records without a student: empty name, no scores.
    for (std::size_t s = 0; s < studentRecords; ++s) {
        const Student student = s < file.students.size() ? file.students[s] : Student{""};
        if (student.scores.size() > classfile::kAssignments) throw std::invalid_argument("more than 42 scores");
        std::uint8_t* r = record(bytes, classfile::kRecordSize, classfile::kFirstStudentRecord + s);
        classfile::studentName.write(r, student.name);
        // All 42 scores are written, since a zero byte pair left in place would read as a score of
        // 0, not as no score.
        for (std::size_t c = 0; c < classfile::kAssignments; ++c)
            classfile::score[c].write(r, c < student.scores.size() ? student.scores[c] : classfile::kNoScore);
        classfile::note.write(r, student.note);
    }
    return bytes;
}

void writeClassFile(const std::filesystem::path& file, const ClassFile& classFile) {
    writeBytes(file, classFileImage(classFile));
}

Bytes periodSummaryImage(const std::vector<SummaryClass>& classes) {
    Bytes bytes;
    // Growing the vector may move it, so a pointer from an earlier call must not be used after the
    // next one.
    auto append = [&bytes]() {
        bytes.resize(bytes.size() + summary::kRecordSize, 0);
        return bytes.data() + bytes.size() - summary::kRecordSize;
    };
    for (const SummaryClass& c : classes) {
        std::uint8_t* start = append();
        summary::kind.write(start, summary::kClassStart);
        summary::subject.write(start, c.subject);
        summary::classPeriod.write(start, c.classPeriod);
        // A student record names no class; its place after the class start ties it to that class.
        for (const SummaryStudent& s : c.students) {
            std::uint8_t* r = append();
            summary::kind.write(r, summary::kStudent);
            summary::studentName.write(r, s.name);
            summary::periodGrade.write(r, s.periodGrade);
        }
    }
    return bytes;
}

void writePeriodSummary(const std::filesystem::path& file, const std::vector<SummaryClass>& classes) {
    writeBytes(file, periodSummaryImage(classes));
}

std::string periodSummaryName(int period) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", period);
    return std::string(summary::kFilePrefix) + digits;
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream records failures instead of throwing. Testing it after the close catches a failed
    // open, a failed write and a failed final flush alike.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace mrl::datafiles
