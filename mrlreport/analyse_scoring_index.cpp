// The scoring index "Scoring.!!!" (formats/scoring_index_format.h): the
// class-slot records and the grade-scale record.
#include "classdata/scoring_index.h"
#include "formats/scoring_index_format.h"
#include "mrlreport/field_walk.h"
#include "mrlreport/file_analysis.h"
#include "mrlreport/file_rules.h"

namespace mrl::report {

namespace {

namespace format = formats::scoring;
constexpr std::size_t kRecordLength = format::kRecordSize;

// One slot record as JSON. Messages count slots and categories from 1, while the "record" and
// "entry" keys count from 0.
Json slotJson(FileAnalysis& a, const std::uint8_t* r, std::size_t i) {
    const std::string where = "slot " + std::to_string(i + 1);
    Json slot;
    slot["record"] = i;
    slot["offset"] = i * kRecordLength;
    slot["fileName"] = trim(textField(a, r, format::fileName, where + " file name"));
    Json categories = Json::array();
    // Only the first kUsedCategories entries are shown. The same number goes to addUnshownFields
    // below, so that entries after them are not taken as shown.
    for (std::size_t j = 0; j < kUsedCategories; ++j) {
        textField(a, r, format::categoryName[j], where + " category " + std::to_string(j + 1));
        const std::string name = trim(upperCase(format::categoryName[j].read(r).view()));
        const std::int16_t weight = format::categoryWeight[j].read(r);
        // A name or a weight alone is enough to keep the entry; a drop count alone is not. Since
        // skipped entries leave gaps, "entry" keeps the place in the record.
        if (name.empty() && weight == 0) continue;
        Json c;
        c["entry"] = j;
        c["name"] = cp437ToUtf8(name);
        c["weight"] = weight;
        // dropCountRead yields a digit character, and taking '0' away gives the number: '2'
        // becomes 2.
        c["drops"] = format::dropCountRead(static_cast<char>(format::dropCount[j].read(r))) - '0';
        categories.push_back(c);
    }
    slot["categories"] = categories;
    const std::size_t used = kUsedCategories;
    addUnshownFields(a, slot, format::kSlotFields, r,
                     {{format::fileName.name},
                      {format::categoryName.first.name, used},
                      {format::categoryWeight.first.name, used},
                      {format::dropCount.first.name, used}},
                     where, "categories");
    // The file name was trimmed above, so one of blanks alone also counts as an empty slot.
    if (slot["fileName"].get<std::string>().empty()) slot["note"] = "no class in this slot";
    return slot;
}

// The marker decides where labels and the letter set come from, the file or the defaults; the
// cutoffs are read from the file in both cases.
Json scaleJson(FileAnalysis& a, const std::uint8_t* r) {
    Json scale;
    scale["record"] = format::kScaleRecord;
    scale["offset"] = format::kScaleRecord * kRecordLength;
    textField(a, r, format::labelMarker, "the grade-scale label marker");
    const bool marker = format::labelMarker.read(r).view() == format::kGradeLabelMarker;
    scale["labelsFromFile"] = marker;
    // Left as constructed: it serves only as the source of the default labels and letter set.
    GradeScale read;
    Json labels = Json::array(), cutoffs = Json::array();
    std::string letters;
    for (std::size_t i = 0; i < format::kScaleEntries; ++i) {
        std::string label = read.label[i].str();
        if (marker) {
            textField(a, r, format::label[i], "grade label " + std::to_string(i + 1));
            // Trimmed before it is cut to kLabelLength, so that the blanks trim removes do not use
            // up the length.
            label = trim(format::label[i].read(r).view()).substr(0, format::kLabelLength);
            // Collects each first letter once, in order of appearance and in upper case: A+, A, B+
            // and B give "AB". An empty label adds nothing, and the test for it must come first
            // because label[0] is read next.
            if (!label.empty() && letters.find(upperCase(label[0])) == std::string::npos) letters += upperCase(label[0]);
        }
        labels.push_back(cp437ToUtf8(label));
        cutoffs.push_back(format::cutoff[i].read(r));
    }
    scale["labels"] = labels;
    scale["cutoffs"] = cutoffs;
    scale["letterSet"] = cp437ToUtf8(marker ? letters : read.letterSet.str());
    addUnshownFields(a, scale, format::kScaleFields, r,
                     {{format::labelMarker.name}, {format::label.first.name}, {format::cutoff.first.name}},
                     "the grade-scale record", "labels");
    if (!marker) a.notes.push_back("the grade-scale record has no label marker: the default labels A+ to F count");
    return scale;
}

}  // namespace

// The size problem goes into passedOver, yet whatever records exist are still shown. A file that
// ends before the grade-scale record gets no "gradeScale" key, which differs from a scale record
// without a label marker.
FileAnalysis analyseScoringIndex(std::string_view bytes) {
    FileAnalysis a;
    const Records r{bytes, kRecordLength};
    describeRecords(a, "scoringIndex", r);
    a.passedOver = scoringIndexProblem(bytes.size());
    Json slots = Json::array();
    const auto slotRecords = static_cast<std::size_t>(format::kSlotRecords);
    // Stops at the file's end or after the slot records, whichever comes first, so the scale
    // record is not read as a slot.
    for (std::size_t i = 0; i < std::min(r.count(), slotRecords); ++i) slots.push_back(slotJson(a, r.at(i), i));
    a.fields["slots"] = slots;
    if (r.count() > format::kScaleRecord) a.fields["gradeScale"] = scaleJson(a, r.at(format::kScaleRecord));
    return a;
}

}  // namespace mrl::report
