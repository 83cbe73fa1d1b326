// A class grading file (formats/class_file_format.h): the header, the
// assignment records, then the student records.
#include "formats/class_file_format.h"
#include "mrlreport/field_walk.h"
#include "mrlreport/file_analysis.h"
#include "mrlreport/file_rules.h"

namespace mrl::report {

namespace {

namespace format = formats::classfile;
constexpr std::size_t kRecordLength = format::kRecordSize;

// What later steps need from record 0: assignmentsJson reads the maximum points by formatLevel.
// The defaults, no marker and level 0, stand when the file has no record at all.
struct Header {
    bool marker = false;
    int formatLevel = 0;
};

// Fills a.fields["header"] itself and returns only the two values that the caller or a later step
// may need, so it has to run before assignmentsJson.
Header headerJson(FileAnalysis& a, const std::uint8_t* r) {
    Header h;
    h.marker = format::hasFormatMarker(r);
    h.formatLevel = format::formatLevelOf(r);
    const std::string method = format::gradingMethodRead(r).str();
    Json j;
    j["record"] = 0;
    j["offset"] = 0;
    j["subject"] = textField(a, r, format::subject, "the header's subject");
    j["period"] = textField(a, r, format::period, "the header's period");
    // The field as stored, next to "method" below, which is the meaning worked out by
    // gradingMethodRead. A value other than kWeightedMethod counts as points, so the two keys can
    // differ in what they tell.
    j["gradingMethod"] = cp437ToUtf8(format::gradingMethod.read(r).view());
    j["formatMarker"] = h.marker;
    j["formatLevel"] = h.formatLevel;
    j["method"] = method == format::kWeightedMethod ? "weighted categories" : "points";
    j["storedMaxima"] = format::storesMaxima(static_cast<std::uint8_t>(h.formatLevel));
    // The returned text is dropped here; the call is made for what it does with the analysis, and
    // only when the file carries the format marker.
    if (h.marker) textField(a, r, format::gradingMethod, "the header's grading method");
    // The names listed are the fields already dealt with above, the marker bytes by way of
    // "formatMarker". A field newly given its own key in j belongs in this list too.
    addUnshownFields(a, j, format::kHeaderFields, r,
                     {{format::subject.name},
                      {format::period.name},
                      {format::gradingMethod.name},
                      {format::markerLength.name},
                      {format::markerOpen.name},
                      {format::formatLevel.name},
                      {format::markerClose.name}},
                     "the header's", "subject");
    a.fields["header"] = j;
    return h;
}

Json assignmentsJson(FileAnalysis& a, const Records& r, const Header& h) {
    Json list = Json::array();
    // c counts assignments through the whole file, and assignmentRecord and assignmentEntry turn
    // it into a record and a place inside that record. The loop ends at the first assignment whose
    // record the file does not reach, so a short file gives a shorter list.
    for (std::size_t c = 0; c < format::kAssignments && format::assignmentRecord(c) < r.count(); ++c) {
        const std::size_t record = format::assignmentRecord(c), e = format::assignmentEntry(c);
        const std::uint8_t* p = r.at(record);
        const std::string where = "assignment " + std::to_string(c + 1);
        Json j;
        // Counted from 0 here but from 1 in the texts built from "where": c = 0 is "assignment 1"
        // in a message.
        j["assignment"] = c;
        j["record"] = record;
        j["offset"] = record * kRecordLength;
        j["name"] = textField(a, p, format::assignmentName[e], where + " name");
        // The JSON shows the code in upper case, while textField on the next line is given the
        // field as it is stored.
        j["categoryCode"] = cp437ToUtf8(upperCase(format::categoryCode[e].read(p).view()));
        textField(a, p, format::categoryCode[e], where + " category code");
        const std::string description = format::description[e].read(p).str();
        textField(a, p, format::description[e], where + " description");
        j["description"] = cp437ToUtf8(description);
        j["extraCredit"] = format::isExtraCredit(description);
        // How the maximum is read depends on the header's format level as well as on the entry.
        j["maxPoints"] = format::maxPointsRead(p, e, static_cast<std::uint8_t>(h.formatLevel));
        // This test comes after the textField calls, so the texts of a skipped place have been
        // looked at too. Only the three texts decide: a place with maximum points but no text is
        // still left out. Skipping leaves gaps in the list, so a reader must match a student's
        // scores by the "assignment" value and not by list position.
        const bool noName = j["name"].get<std::string>().empty();
        const bool noCode = j["categoryCode"].get<std::string>().empty();
        if (noName && noCode && description.empty()) continue;  // a place no assignment uses
        if (noCode) j["note"] = "no category: counts in no average";
        addUnshownFields(a, j, entryTable(format::kAssignmentFields, format::kAssignmentsPerRecord, e), p,
                         {{format::assignmentName.first.name},
                          {format::categoryCode.first.name},
                          {format::description.first.name},
                          {format::maxPoints.first.name}},
                         where, "extraCredit");
        list.push_back(j);
    }
    return list;
}

Json studentsJson(FileAnalysis& a, const Records& r) {
    Json list = Json::array();
    // The number of records that count as read: the long limit once the file reaches
    // kLongFileRecords, otherwise the short one. A file one record below the long size is
    // therefore measured against kShortFileRecords.
    const std::size_t read =
        r.count() >= format::kLongFileRecords ? format::kLongFileRecords : format::kShortFileRecords;
    // Runs to the end of the file and not to the limit above, so that records past it are still
    // listed, with the reason they are passed over.
    for (std::size_t record = format::kFirstStudentRecord; record < r.count(); ++record) {
        const std::uint8_t* p = r.at(record);
        Json j;
        j["record"] = record;
        j["offset"] = record * kRecordLength;
        j["name"] = textField(a, p, format::studentName, "record " + std::to_string(record) + " student name");
        Json scores = Json::array();
        // One score for each possible assignment, including places assignmentsJson leaves out, so
        // scores[c] belongs to the assignment whose "assignment" value is c.
        for (std::size_t c = 0; c < format::kAssignments; ++c) scores.push_back(format::score[c].read(p));
        j["scores"] = scores;
        addUnshownFields(a, j, format::kStudentFields, p, {{format::studentName.name}, {format::score.first.name}},
                         "record " + std::to_string(record), "scores");
        // Position is tested before the name, so a nameless record past the limit is reported as
        // beyond the limit.
        if (record >= read)
            j["passedOver"] = "beyond the " + std::to_string(read) + " records a class file holds";
        else if (j["name"].get<std::string>().empty())
            j["passedOver"] = "no name: no student";
        list.push_back(j);
    }
    return list;
}

}  // namespace

// The header is read first because its format level steers the reading of the assignments. A file
// without records gets no "header" key and two empty lists. A problem with the file's size is put
// in passedOver but does not stop the records from being shown.
FileAnalysis analyseClassFile(std::string_view bytes) {
    FileAnalysis a;
    const Records r{bytes, kRecordLength};
    describeRecords(a, "classFile", r);
    a.passedOver = classFileProblem(bytes.size());
    Header h;
    if (r.count() > 0) h = headerJson(a, r.at(0));
    a.fields["assignments"] = assignmentsJson(a, r, h);
    a.fields["students"] = studentsJson(a, r);
    return a;
}

}  // namespace mrl::report
