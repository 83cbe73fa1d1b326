/*
 * Reads the scoring index into the class slots and the grade scale, and turns an average into a
 * letter's position. Loading puts the default labels in place first, then reads the slot records
 * in file order and the scale record last. The lookup relies on the scale as loaded: the cutoffs
 * pick a label, and the label's first letter is sought in the scale's letter set.
 */
#include "classdata/scoring_index.h"

#include <vector>

#include "base/text.h"
#include "formats/scoring_index_format.h"

namespace mrl {
namespace {

namespace format = formats::scoring;

constexpr const char* kDefaultLabels[13] = {"A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "D+", "D", "D-", "F"};

// The labels and letter set are left alone, so a failed load keeps the defaults set before it.
void emptySlots(ClassData& data) {
    for (ClassSlot& slot : data.slots) slot = ClassSlot{};
    data.scale.cutoff.fill(0);
}

void takeSlot(const std::uint8_t* r, ClassSlot& slot) {
    slot.fileName = trim(format::fileName.read(r).view());
    for (std::size_t j = 0; j < format::kCategoryEntries; ++j) {
        CountedString<8> name = format::categoryName[j].read(r);
        if (j < kUsedCategories && !name.empty()) name = trim(upperCase(name.view()));
        slot.categoryName[j] = name;
        slot.categoryWeight[j] = format::categoryWeight[j].read(r);
        slot.dropCount[j] = format::dropCountRead(static_cast<char>(format::dropCount[j].read(r)));
    }
}

void takeScale(const std::uint8_t* r, GradeScale& scale) {
    for (std::size_t i = 0; i < format::kScaleEntries; ++i) scale.cutoff[i] = format::cutoff[i].read(r);
    // The cutoffs are already taken here, so a file without the marker combines its own cutoffs
    // with the default labels.
    if (format::labelMarker.read(r).view() != format::kGradeLabelMarker) return;
    scale.letterSet.clear();
    std::string letters;
    for (std::size_t i = 0; i < format::kScaleEntries; ++i) {
        std::string label = trim(format::label[i].read(r).view()).substr(0, format::kLabelLength);
        scale.label[i] = label;
        if (label.empty()) continue;
        char letter = upperCase(label[0]);
        // Each letter counts once, in order of first appearance: A+, A, A-, B+ give AB.
        if (letters.find(letter) == std::string::npos) letters += letter;
    }
    scale.letterSet = letters;
}

}  // namespace

void GradeScale::setDefaults() {
    for (std::size_t i = 0; i < 13; ++i) label[i] = kDefaultLabels[i];
    letterSet = "ABCDF";
}

std::string ScoringIndexPath(const std::string& dataDirectory) {
    std::string path = dataDirectory;
    if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
    return path.append(format::kFileName);
}

bool LoadScoringIndex(Dos& dos, ClassData& data, const CountedString<79>& dataDirectory) {
    data.scale.setDefaults();
    auto file = dos.openRecords(ScoringIndexPath(dataDirectory.str()), format::kRecordSize);
    if (!file) {
        emptySlots(data);
        return false;
    }
    if (file->recordCount() != format::kRecordCount) {
        file->close();
        emptySlots(data);
        return false;
    }
    std::vector<std::uint8_t> record(format::kRecordSize);
    for (ClassSlot& slot : data.slots) {
        file->read(record.data());
        takeSlot(record.data(), slot);
    }
    file->read(record.data());
    takeScale(record.data(), data.scale);
    file->close();
    return true;
}

int LetterPositionOfScore(const GradeScale& scale, std::int16_t average) {
    // The first cutoff not above the average decides, so the cutoffs must descend. With 97, 93,
    // 90, 87 an average of 88 stops at the fourth, B+, and B in ABCDF gives 2.
    for (std::size_t i = 0; i < 13; ++i) {
        if (average < scale.cutoff[i]) continue;
        const CountedString<2>& label = scale.label[i];
        if (label.empty()) return 0;
        auto at = scale.letterSet.view().find(upperCase(label[0]));
        return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
    }
    return 0;
}

}  // namespace mrl
