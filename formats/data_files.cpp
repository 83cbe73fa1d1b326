#include "formats/data_files.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "base/counted_string.h"
#include "base/text.h"

namespace mrl::datafiles {
namespace {

template <std::size_t N>
void putText(std::uint8_t* at, const std::string& text) {
    CountedString<N>(text).toImage(at);
}

std::uint8_t* record(Bytes& bytes, std::size_t size, std::size_t index) { return bytes.data() + size * index; }

}  // namespace

Bytes scoringSlotImage(const ScoringSlot& slot) {
    if (slot.categories.size() > 15) throw std::invalid_argument("a class slot holds at most 15 categories");
    Bytes bytes(kScoringRecordSize, 0);
    std::uint8_t* r = bytes.data();
    for (std::size_t j = 0; j < 15; ++j) r[186 + j] = '0';
    putText<20>(r, slot.fileName);
    for (std::size_t j = 0; j < slot.categories.size(); ++j) {
        const Category& c = slot.categories[j];
        putText<8>(r + 21 + 9 * j, c.name);
        writeInt16(r + 156 + 2 * j, c.weight);
        r[186 + j] = static_cast<std::uint8_t>(c.dropCount);
    }
    return bytes;
}

void putScoringSlot(Bytes& index, int slot, const ScoringSlot& record) {
    if (slot < 0 || slot >= 15) throw std::invalid_argument("class slots are 0 to 14");
    const auto at = kScoringRecordSize * static_cast<std::size_t>(slot);
    if (index.size() < at + kScoringRecordSize) throw std::invalid_argument("the index image is too short");
    Bytes image = scoringSlotImage(record);
    std::copy(image.begin(), image.end(), index.begin() + static_cast<std::ptrdiff_t>(at));
}

Bytes scoringIndexImage(const ScoringIndex& index) {
    if (index.slots.size() > 15) throw std::invalid_argument("a scoring index holds at most 15 class slots");
    Bytes bytes(kScoringRecordSize * kScoringRecords, 0);
    for (std::size_t i = 0; i < 15; ++i)
        putScoringSlot(bytes, static_cast<int>(i), i < index.slots.size() ? index.slots[i] : ScoringSlot{});
    std::uint8_t* scale = record(bytes, kScoringRecordSize, 15);
    putText<8>(scale + 21, index.scale.marker);
    for (std::size_t i = 1; i <= 13; ++i) {
        putText<8>(scale + 21 + 9 * i, index.scale.labels[i - 1]);
        writeInt16(scale + 156 + 2 * i, index.scale.cutoffs[i - 1]);
    }
    return bytes;
}

void writeScoringIndex(const std::filesystem::path& file, const ScoringIndex& index) {
    writeBytes(file, scoringIndexImage(index));
}

Bytes classFileImage(const ClassFile& file) {
    if (file.recordCount < 15) throw std::invalid_argument("a class file has at least 15 records");
    if (file.assignments.size() > kAssignments) throw std::invalid_argument("a class file holds at most 42 assignments");
    if (file.students.size() > static_cast<std::size_t>(file.recordCount - 15))
        throw std::invalid_argument("more students than student records");
    Bytes bytes(kClassRecordSize * static_cast<std::size_t>(file.recordCount), 0);

    std::uint8_t* header = bytes.data();
    putText<14>(header, file.heading);
    putText<14>(header + 15, file.subject);
    putText<4>(header + 30, file.period);
    putText<1>(header + 35, file.gradingMethod);
    if (file.formatMarker) {
        header[37] = 3;
        header[38] = 0xAE;
        header[39] = file.formatLevel;
        header[40] = 0xAF;
    }

    for (std::size_t c = 0; c < file.assignments.size(); ++c) {
        const Assignment& a = file.assignments[c];
        std::uint8_t* r = record(bytes, kClassRecordSize, 1 + c / 3);
        std::size_t j = c % 3;
        putText<8>(r + 9 * j, a.name);
        putText<8>(r + 27 + 9 * j, a.categoryCode);
        putText<20>(r + 54 + 21 * j, a.description);
        writeInt16(r + 117 + 2 * j, a.maxPoints);
    }

    for (std::size_t s = 0; s < file.students.size(); ++s) {
        const Student& student = file.students[s];
        if (student.scores.size() > kAssignments) throw std::invalid_argument("more than 42 scores");
        std::uint8_t* r = record(bytes, kClassRecordSize, 15 + s);
        putText<20>(r, student.name);
        for (std::size_t c = 0; c < kAssignments; ++c)
            writeInt16(r + 21 + 2 * c, c < student.scores.size() ? student.scores[c] : kNoScore);
        putText<9>(r + 105, student.note);
    }
    // Student records without a student: empty name, no scores.
    for (std::size_t s = file.students.size(); s < static_cast<std::size_t>(file.recordCount - 15); ++s) {
        std::uint8_t* r = record(bytes, kClassRecordSize, 15 + s);
        for (std::size_t c = 0; c < kAssignments; ++c) writeInt16(r + 21 + 2 * c, kNoScore);
    }
    return bytes;
}

void writeClassFile(const std::filesystem::path& file, const ClassFile& classFile) {
    writeBytes(file, classFileImage(classFile));
}

Bytes periodSummaryImage(const std::vector<SummaryClass>& classes) {
    Bytes bytes;
    auto append = [&bytes]() {
        bytes.resize(bytes.size() + kSummaryRecordSize, 0);
        return bytes.data() + bytes.size() - kSummaryRecordSize;
    };
    for (const SummaryClass& c : classes) {
        std::uint8_t* start = append();
        start[0] = '+';
        putText<14>(start + 24, c.subject);
        putText<4>(start + 39, c.classPeriod);
        for (const SummaryStudent& s : c.students) {
            std::uint8_t* r = append();
            r[0] = ' ';
            putText<20>(r + 1, s.name);
            writeInt16(r + 22, s.periodGrade);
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
    return std::string("YearEnd.!") + digits;
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace mrl::datafiles
