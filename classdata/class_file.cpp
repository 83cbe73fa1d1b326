/*
 * Checks the class files named by the slots and reads one of them into the shared ClassData.
 * Validation opens each file briefly and keeps only a header copy per slot, while ReadClassHeader
 * takes in the header and assignments and hands the open file on through data.classFile. Reads are
 * sequential, so the order header, assignments, students has to be kept. StudentRecordFromImage
 * then decodes the records the caller reads.
 */
#include "classdata/class_file.h"

#include <vector>

#include "base/text.h"
#include "formats/class_file_format.h"

namespace mrl {
namespace {

namespace format = formats::classfile;

std::string quoted(const CountedString<20>& name) {
    std::string text;
    text.reserve(name.size() + 2);
    text.append(1, '"').append(name.view()).append(1, '"');
    return text;
}

// Rewrites the field within the record image in memory; the file itself is not changed.
template <std::size_t N>
void upperCaseField(std::uint8_t* record, const formats::Text<N>& field) {
    field.write(record, upperCase(field.read(record).view()));
}

int resolveCategory(const ClassSlot& slot, const CountedString<8>& code) {
    // Without this early return an empty code would match the first unused category, whose name is
    // empty too.
    if (code.empty()) return kNoCategory;
    // Slot categories are tried before the bonus prefix, so a slot category whose own name starts
    // with "+" is an ordinary one. Of two equal names the lower index wins.
    for (int k = 0; k < kUsedCategories; ++k)
        if (slot.categoryName[static_cast<std::size_t>(k)] == code) return k;
    return code[0] == format::kBonusPrefix ? kBonusCategory : kNoCategory;
}

}  // namespace
std::string ClassFileNotFoundMessage(const CountedString<20>& fileName) { return quoted(fileName) + " not found"; }

std::string NotAGradingFileMessage(const CountedString<20>& fileName) {
    return quoted(fileName) + " is not a GRADING file";
}

bool ValidateClassFiles(Dos& dos, ClassData& data, const ErrorBoxFn& errorBox) {
    bool anyValid = false;
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        const ClassSlot& slot = data.slots[i];
        SlotHeader& header = data.slotHeaders[i];
        if (!slot.used()) {
            header.clear();
            continue;
        }
        auto file = dos.openRecords(slot.fileName.str(), format::kRecordSize);
        if (!file) {
            // A missing or wrong file selects no class: its header copy is
            // emptied so an earlier validation's copy cannot stand in for it.
            header.clear();
            errorBox(ClassFileNotFoundMessage(slot.fileName));
            continue;
        }
        // The record count is the only test of the file's kind; 0 means the count fits no known
        // layout.
        if (format::studentRecordsFor(file->recordCount()) == 0) {
            file->close();
            header.clear();
            errorBox(NotAGradingFileMessage(slot.fileName));
            continue;
        }
        anyValid = true;
        // Reads straight into the slot's header copy, replacing all of it, so the upper-casing has
        // to follow.
        file->read(header.image.data());
        upperCaseField(header.image.data(), format::subject);
        upperCaseField(header.image.data(), format::period);
        file->close();
    }
    return anyValid;
}

bool ReadClassHeader(Dos& dos, ClassData& data, int slotIndex) {
    const ClassSlot& slot = data.slots[static_cast<std::size_t>(slotIndex)];
    data.header.formatLevel = 0;
    // Lets go of a file left open by an earlier read before another is opened, so that a failure
    // below leaves no file open.
    if (data.classFile) data.classFile.reset();
    auto file = dos.openRecords(slot.fileName.str(), format::kRecordSize);
    if (!file) return false;
    int students = format::studentRecordsFor(file->recordCount());
    if (students == 0) {
        file->close();
        return false;
    }

    std::vector<std::uint8_t> r(format::kRecordSize);
    file->read(r.data());
    ClassHeader& header = data.header;
    header.subject = format::subject.read(r.data());
    header.period = format::period.read(r.data());
    header.gradingMethod = format::gradingMethodRead(r.data());
    // Has to be known before the assignments are read, because decoding their maximum points
    // depends on it.
    header.formatLevel = format::formatLevelOf(r.data());

    // c is the first assignment of a record and j the place within it. After the last pass the
    // next read yields the first student record.
    for (std::size_t c = 0; c < format::kAssignments; c += format::kAssignmentsPerRecord) {
        file->read(r.data());
        for (std::size_t j = 0; j < format::kAssignmentsPerRecord; ++j) {
            AssignmentEntry& a = data.assignments[c + j];
            a.assignmentName = format::assignmentName[j].read(r.data());
            a.categoryCode = format::categoryCode[j].read(r.data());
            a.description = format::description[j].read(r.data());
            a.isExtraCredit = format::isExtraCredit(a.description.view());
            a.maxPoints = format::maxPointsRead(r.data(), j, header.formatLevel);
        }
    }
    for (AssignmentEntry& a : data.assignments) {
        // Slot category names are upper-cased, so the code must be as well before it is compared.
        if (!a.categoryCode.empty()) a.categoryCode = upperCase(a.categoryCode.view());
        a.categoryIndex = resolveCategory(slot, a.categoryCode);
    }

    data.studentRecords = students;
    // Ownership passes to data only once everything has been read; until then the local pointer
    // holds the file.
    data.classFile = std::move(file);
    return true;
}

// Scores are taken as stored, -1 included, and an empty name is not rejected here: the caller has
// to check for it.
StudentRecord StudentRecordFromImage(const std::uint8_t* image) {
    StudentRecord record;
    record.studentName = format::studentName.read(image);
    for (std::size_t c = 0; c < record.scores.size(); ++c) record.scores[c] = format::score[c].read(image);
    return record;
}

}  // namespace mrl
