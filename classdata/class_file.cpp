#include "classdata/class_file.h"

#include <vector>

#include "base/text.h"

namespace mrl {
namespace {

constexpr std::uint8_t kMarkerLength = 3, kMarkerOpen = 0xAE, kMarkerClose = 0xAF;
constexpr std::uint8_t kMaximaLevel = 33;  // from this format level on, the stored maxima count

// Students that follow the assignments, or 0 for a file of another size.
int studentRecordsFor(std::int64_t recordCount) {
    if (recordCount == 45) return 30;
    if (recordCount == 60) return 45;
    return 0;
}

std::string quoted(const CountedString<20>& name) {
    std::string text;
    text.reserve(name.size() + 2);
    text.append(1, '"').append(name.view()).append(1, '"');
    return text;
}

template <std::size_t N>
CountedString<N> field(const std::uint8_t* record, std::size_t offset) {
    return CountedString<N>::fromImage(record + offset);
}

template <std::size_t N>
void upperCaseField(std::uint8_t* record, std::size_t offset) {
    CountedString<N>(upperCase(field<N>(record, offset).view())).toImage(record + offset);
}

int resolveCategory(const ClassSlot& slot, const CountedString<8>& code) {
    if (code.empty()) return kNoCategory;
    for (int k = 0; k < kUsedCategories; ++k)
        if (slot.categoryName[static_cast<std::size_t>(k)] == code) return k;
    return code[0] == '+' ? kBonusCategory : kNoCategory;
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
        auto file = dos.openRecords(slot.fileName.str(), kClassRecordLength);
        if (!file) {
            // A missing or wrong file selects no class: its header copy is
            // emptied so an earlier validation's copy cannot stand in for it.
            header.clear();
            errorBox(ClassFileNotFoundMessage(slot.fileName));
            continue;
        }
        if (studentRecordsFor(file->recordCount()) == 0) {
            file->close();
            header.clear();
            errorBox(NotAGradingFileMessage(slot.fileName));
            continue;
        }
        anyValid = true;
        file->read(header.image.data());
        upperCaseField<14>(header.image.data(), 15);
        upperCaseField<4>(header.image.data(), 30);
        file->close();
    }
    return anyValid;
}

bool ReadClassHeader(Dos& dos, ClassData& data, int slotIndex) {
    const ClassSlot& slot = data.slots[static_cast<std::size_t>(slotIndex)];
    data.header.formatLevel = 0;
    if (data.classFile) data.classFile.reset();
    auto file = dos.openRecords(slot.fileName.str(), kClassRecordLength);
    if (!file) return false;
    int students = studentRecordsFor(file->recordCount());
    if (students == 0) {
        file->close();
        return false;
    }

    std::vector<std::uint8_t> r(kClassRecordLength);
    file->read(r.data());
    ClassHeader& header = data.header;
    header.subject = field<14>(r.data(), 15);
    header.period = field<4>(r.data(), 30);
    header.gradingMethod = field<1>(r.data(), 35);
    if (r[37] == kMarkerLength && r[38] == kMarkerOpen && r[40] == kMarkerClose)
        header.formatLevel = r[39];
    else
        header.gradingMethod = "G";

    for (std::size_t record = 1; record <= 14; ++record) {
        file->read(r.data());
        for (std::size_t j = 0; j < 3; ++j) {
            AssignmentEntry& a = data.assignments[3 * (record - 1) + j];
            a.assignmentName = field<8>(r.data(), 9 * j);
            a.categoryCode = field<8>(r.data(), 27 + 9 * j);
            a.description = field<20>(r.data(), 54 + 21 * j);
            a.isExtraCredit = a.description.view().substr(0, 2) == "++";
            a.maxPoints = header.formatLevel >= kMaximaLevel ? readInt16(r.data() + 117 + 2 * j) : std::int16_t{100};
        }
    }
    for (AssignmentEntry& a : data.assignments) {
        if (!a.categoryCode.empty()) a.categoryCode = upperCase(a.categoryCode.view());
        a.categoryIndex = resolveCategory(slot, a.categoryCode);
    }

    data.studentRecords = students;
    data.classFile = std::move(file);
    return true;
}

StudentRecord StudentRecordFromImage(const std::uint8_t* image) {
    StudentRecord record;
    record.studentName = CountedString<20>::fromImage(image);
    for (std::size_t c = 0; c < record.scores.size(); ++c) record.scores[c] = readInt16(image + 21 + 2 * c);
    return record;
}

}  // namespace mrl
