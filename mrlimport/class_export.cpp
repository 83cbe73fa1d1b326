/*
 * Turns one class grading file into CSV text. exportClass reads the file's bytes as a whole and
 * then reads it again through the reports' reader, whose header step has to come before the
 * student records are read one after another. The raw bytes stay in use for the stored maxima and
 * the format marker. Assignment entries behind the last used one are dropped, and what remains is
 * written as fact rows, assignment rows and student rows. Every cell goes through the formula
 * guard and then through csvField.
 */
#include "mrlimport/class_export.h"

#include <vector>

#include "base/text.h"
#include "classdata/class_file.h"
#include "formats/class_file_format.h"
#include "mrlimport/data_folder.h"
#include "mrlimport/formula_guard.h"
#include "mrlimport/import_error.h"

namespace mrl::import {
namespace {

namespace format = formats::classfile;

// An assignment entry that holds nothing: no name, code or description, a
// maximum the file leaves at zero and no score for anyone. Those after the
// last used entry are left out of the export.
bool isUnused(const AssignmentEntry& a, std::int16_t storedMaximum) {
    // The scores are not looked at here; the caller tests them first. The stored maximum is passed
    // in because the entry's own maxPoints can read as 100 even where the file holds zero.
    return a.assignmentName.empty() && a.categoryCode.empty() && a.description.empty() && storedMaximum == 0;
}

std::string row(const std::string& first, const std::vector<std::string>& rest) {
    // The guard comes before the quoting, so that csvField judges the text that is really written.
    std::string line = csvField(guardFormula(first));
    for (const std::string& cell : rest) {
        line.push_back(',');
        line += csvField(guardFormula(cell));
    }
    line.push_back('\n');
    return line;
}

}  // namespace

std::string csvField(const std::string& text) {
    // A semicolon is quoted too, as spreadsheets in some regions split fields at it. Blanks at
    // either end are quoted so that they are not trimmed away, which matters for codes exported as
    // stored.
    const bool quote = text.find_first_of(",;\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote inside a quoted field is written twice: 5" tall becomes "5"" tall".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    return out + "\"";
}

std::string exportClass(const ClassExport& request) {
    if (!isClassFileName(request.classFile))
        throw ImportError("\"" + request.classFile + "\" is no class file name of the data folder");
    DataFolder folder(request.data);
    ClassData data;
    // The class is read through the reports' own reader; the slot it is read
    // for has no categories, because the export keeps each code as stored.
    data.slots[0].fileName = request.classFile;
    std::optional<datafiles::Bytes> bytes = folder.read(request.classFile, kMaxClassFileBytes);
    if (!bytes) throw ImportError("the data folder has no class file " + request.classFile);
    // Slot 0 is the one given the file name above. On success data.classFile is open and ready for
    // the student records that follow the header.
    if (!ReadClassHeader(folder.dos(), data, 0))
        throw ImportError(folder.hostName(request.classFile) + " is not a class grading file (" +
                          std::to_string(bytes->size()) + " bytes, where one holds " +
                          std::to_string(format::kShortFileRecords) + " or " +
                          std::to_string(format::kLongFileRecords) + " records of " +
                          std::to_string(format::kRecordSize) + " bytes)");

    std::vector<StudentRecord> students;
    std::vector<std::uint8_t> record(format::kRecordSize);
    for (int i = 0; i < data.studentRecords; ++i) {
        data.classFile->read(record.data());
        StudentRecord student = StudentRecordFromImage(record.data());
        // Records without a name are skipped, so there may be fewer students here than student
        // records in the file.
        if (!student.studentName.empty()) students.push_back(student);
    }
    data.classFile->close();
    data.classFile.reset();

    // The stored maxima tell unused entries apart even where the format
    // level has every maximum read as 100.
    auto storedMaximum = [&](std::size_t c) {
        return format::maxPoints[format::assignmentEntry(c)].read(bytes->data() +
                                                                  format::kRecordSize * format::assignmentRecord(c));
    };
    // Counts up to the last used entry, not the number of used ones. With entries 0 and 3 in use
    // it becomes 4, and entries 1 and 2 are written as empty columns to keep the positions.
    std::size_t used = 0;
    for (std::size_t c = 0; c < data.assignments.size(); ++c) {
        bool scored = false;
        for (const StudentRecord& s : students) scored = scored || s.scores[c] != format::kNoScore;
        if (scored || !isUnused(data.assignments[c], storedMaximum(c))) used = c + 1;
    }

    const ClassHeader& h = data.header;
    std::string csv;
    csv += row("Subject", {cp437ToUtf8(h.subject.view())});
    csv += row("Period", {cp437ToUtf8(h.period.view())});
    csv += row("Method", {cp437ToUtf8(h.gradingMethod.view())});
    const bool marker = format::hasFormatMarker(bytes->data());
    // A file without the marker says "none", which the import reads back as no marker instead of
    // as a level.
    csv += row("Format", {marker ? std::to_string(h.formatLevel) : "none"});
    // The total record count, with the records before the first student included, which is the 45
    // or 60 the import expects.
    csv +=
        row("Records", {std::to_string(format::kFirstStudentRecord + static_cast<std::size_t>(data.studentRecords))});
    std::vector<std::string> names, codes, descriptions, maxima;
    for (std::size_t c = 0; c < used; ++c) {
        const AssignmentEntry& a = data.assignments[c];
        names.push_back(cp437ToUtf8(a.assignmentName.view()));
        codes.push_back(cp437ToUtf8(a.categoryCode.view()));
        descriptions.push_back(cp437ToUtf8(a.description.view()));
        maxima.push_back(std::to_string(a.maxPoints));
    }
    csv += row("Student", names);
    csv += row("Category", codes);
    csv += row("Description", descriptions);
    csv += row("Points possible", maxima);
    for (const StudentRecord& s : students) {
        std::vector<std::string> scores;
        // A missing score becomes an empty cell, while a score of zero is written as "0", so the
        // two stay distinct when imported again.
        for (std::size_t c = 0; c < used; ++c)
            scores.push_back(s.scores[c] == format::kNoScore ? "" : std::to_string(s.scores[c]));
        csv += row(cp437ToUtf8(s.studentName.view()), scores);
    }
    return csv;
}

}  // namespace mrl::import
