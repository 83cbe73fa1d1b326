#include "classdata/scoring_index.h"

#include <vector>

#include "base/text.h"

namespace mrl {
namespace {

constexpr const char* kIndexName = "Scoring.!!!";
constexpr const char* kDefaultLabels[13] = {"A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "D+", "D", "D-", "F"};

template <std::size_t N>
CountedString<N> field(const std::uint8_t* record, std::size_t offset) {
    return CountedString<N>::fromImage(record + offset);
}

void emptySlots(ClassData& data) {
    for (ClassSlot& slot : data.slots) slot = ClassSlot{};
    data.scale.cutoff.fill(0);
}

char cleanDropCount(char c) {
    if (c == 'Y' || c == 'y') return '1';
    if (c >= '0' && c <= '9') return c;
    return '0';
}

void takeSlot(const std::uint8_t* r, ClassSlot& slot) {
    slot.fileName = trim(field<20>(r, 0).view());
    for (std::size_t j = 0; j < 15; ++j) {
        CountedString<8> name = field<8>(r, 21 + 9 * j);
        if (j < kUsedCategories && !name.empty()) name = trim(upperCase(name.view()));
        slot.categoryName[j] = name;
        slot.categoryWeight[j] = readInt16(r + 156 + 2 * j);
        slot.dropCount[j] = cleanDropCount(static_cast<char>(r[186 + j]));
    }
}

void takeScale(const std::uint8_t* r, GradeScale& scale) {
    for (std::size_t i = 1; i <= 13; ++i) scale.cutoff[i - 1] = readInt16(r + 156 + 2 * i);
    if (field<8>(r, 21).view() != kGradeLabelMarker) return;
    scale.letterSet.clear();
    std::string letters;
    for (std::size_t i = 1; i <= 13; ++i) {
        std::string label = trim(field<8>(r, 21 + 9 * i).view()).substr(0, 2);
        scale.label[i - 1] = label;
        if (label.empty()) continue;
        char letter = upperCase(label[0]);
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
    return path + kIndexName;
}

bool LoadScoringIndex(Dos& dos, ClassData& data, const CountedString<79>& dataDirectory) {
    data.scale.setDefaults();
    auto file = dos.openRecords(ScoringIndexPath(dataDirectory.str()), kScoringRecordLength);
    if (!file) {
        emptySlots(data);
        return false;
    }
    if (file->recordCount() != kScoringRecordCount) {
        file->close();
        emptySlots(data);
        return false;
    }
    std::vector<std::uint8_t> record(kScoringRecordLength);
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
