// The scoring index "Scoring.!!!": 15 class-slot records and the grade-scale
// record, 201 bytes each.
#include "classdata/scoring_index.h"
#include "mrlreport/file_analysis.h"
#include "mrlreport/file_rules.h"

namespace mrl::report {

namespace {

constexpr std::size_t kRecordLength = 201;

char dropsRead(char c) {
    if (c == 'Y' || c == 'y') return '1';
    return c >= '0' && c <= '9' ? c : '0';
}

Json slotJson(FileAnalysis& a, const std::uint8_t* r, std::size_t i) {
    const std::string where = "slot " + std::to_string(i + 1);
    Json slot;
    slot["record"] = i;
    slot["offset"] = i * kRecordLength;
    slot["fileName"] = trim(textField<20>(a, r, where + " file name"));
    Json categories = Json::array();
    for (std::size_t j = 0; j < kUsedCategories; ++j) {
        textField<8>(a, r + 21 + 9 * j, where + " category " + std::to_string(j + 1));
        const std::string name = trim(upperCase(CountedString<8>::fromImage(r + 21 + 9 * j).view()));
        const std::int16_t weight = readInt16(r + 156 + 2 * j);
        if (name.empty() && weight == 0) continue;
        Json c;
        c["entry"] = j;
        c["name"] = cp437ToUtf8(name);
        c["weight"] = weight;
        c["drops"] = dropsRead(static_cast<char>(r[186 + j])) - '0';
        categories.push_back(c);
    }
    slot["categories"] = categories;
    if (slot["fileName"].get<std::string>().empty()) slot["note"] = "no class in this slot";
    return slot;
}

Json scaleJson(FileAnalysis& a, const std::uint8_t* r) {
    Json scale;
    scale["record"] = 15;
    scale["offset"] = 15 * kRecordLength;
    const bool marker = CountedString<8>::fromImage(r + 21).view() == kGradeLabelMarker;
    scale["labelsFromFile"] = marker;
    GradeScale read;
    Json labels = Json::array(), cutoffs = Json::array();
    std::string letters;
    for (std::size_t i = 1; i <= 13; ++i) {
        std::string label = read.label[i - 1].str();
        if (marker) {
            label = trim(CountedString<8>::fromImage(r + 21 + 9 * i).view()).substr(0, 2);
            if (!label.empty() && letters.find(upperCase(label[0])) == std::string::npos) letters += upperCase(label[0]);
        }
        labels.push_back(cp437ToUtf8(label));
        cutoffs.push_back(readInt16(r + 156 + 2 * i));
    }
    scale["labels"] = labels;
    scale["cutoffs"] = cutoffs;
    scale["letterSet"] = cp437ToUtf8(marker ? letters : read.letterSet.str());
    if (!marker) a.notes.push_back("the grade-scale record has no label marker: the default labels A+ to F count");
    return scale;
}

}  // namespace

FileAnalysis analyseScoringIndex(std::string_view bytes) {
    FileAnalysis a;
    const Records r{bytes, kRecordLength};
    describeRecords(a, "scoringIndex", r);
    a.passedOver = scoringIndexProblem(bytes.size());
    Json slots = Json::array();
    for (std::size_t i = 0; i < std::min<std::size_t>(r.count(), 15); ++i) slots.push_back(slotJson(a, r.at(i), i));
    a.fields["slots"] = slots;
    if (r.count() > 15) a.fields["gradeScale"] = scaleJson(a, r.at(15));
    return a;
}

}  // namespace mrl::report
