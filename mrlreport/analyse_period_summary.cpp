// A grading-period summary file: class groups of 44-byte records, each a
// class-start record ("+", subject, class period) and the student records
// of that class (name, period grade).
#include "formats/period_summary_format.h"
#include "mrlreport/field_walk.h"
#include "mrlreport/file_analysis.h"

namespace mrl::report {

namespace {
namespace format = formats::summary;
constexpr std::size_t kRecordLength = format::kRecordSize;
}  // namespace

// One pass over the records that carries the current class along in three variables. When detail
// asks for no fields, "entries" stays empty, but the problems are still found and reported.
FileAnalysis analysePeriodSummary(std::string_view bytes, Detail detail) {
    FileAnalysis a(detail);
    const Records r{bytes, kRecordLength};
    describeRecords(a, "periodSummary", r);
    Json records = Json::array();
    // Turns true at the first class-start record and stays true to the end, so it separates only
    // the students that come before every class.
    bool inClass = false;
    std::size_t lastClassStart = 0;
    bool classHasStudent = true;
    // A class is known to be empty only when the next class start or the end of the file arrives,
    // so this is called at both points. With class starts at records 0 and 1 and a student at 2,
    // the call made at record 1 reports record 0.
    auto classWithoutStudents = [&] {
        if (inClass && !classHasStudent)
            a.problem("record " + std::to_string(lastClassStart) +
                      ": a class-start record with no student record after it");
    };
    for (std::size_t i = 0; i < r.count(); ++i) {
        const std::uint8_t* p = r.at(i);
        const std::string where = "record " + std::to_string(i);
        Json j;
        j["record"] = i;
        j["offset"] = i * kRecordLength;
        if (format::isClassStart(p)) {
            // Must come before the three variables are set below, since it reports on the class
            // that is ending and names its start record.
            classWithoutStudents();
            j["kind"] = "classStart";
            j["subject"] = cp437ToUtf8(upperCase(format::subject.read(p).view()));
            j["classPeriod"] = cp437ToUtf8(upperCase(format::classPeriod.read(p).view()));
            textField(a, p, format::subject, where + " subject");
            textField(a, p, format::classPeriod, where + " class period");
            addUnshownFields(a, j, format::kClassStartFields, p,
                             {{format::kind.name}, {format::subject.name}, {format::classPeriod.name}}, where,
                             "subject");
            inClass = true;
            classHasStudent = false;
            lastClassStart = i;
        } else {
            // There is no third kind: a record that isClassStart turns down is read as a student.
            j["kind"] = "student";
            j["name"] = textField(a, p, format::studentName, where + " student name");
            j["periodGrade"] = format::periodGrade.read(p);
            // Such a record is marked in its own entry and also raised as a problem, so it is
            // reported even when no entries are kept.
            if (!inClass) {
                j["passedOver"] = "before the first class-start record: belongs to no class";
                a.problem(where + ": a student record before the first class-start record");
            }
            addUnshownFields(a, j, format::kStudentFields, p,
                             {{format::kind.name}, {format::studentName.name}, {format::periodGrade.name}}, where,
                             "name");
            classHasStudent = true;
        }
        // j is moved away here, so everything that fills it has to come earlier in the loop.
        if (a.fieldsWanted()) records.push_back(std::move(j));
    }
    // The last class has no following class start to trigger the check.
    classWithoutStudents();
    a.fields["entries"] = records;
    // With 44-byte records a file of 100 bytes holds two whole ones, 88 bytes, and the message
    // names the last 12.
    if (r.remainder() != 0)
        a.problem("its length is not a whole number of " + std::to_string(kRecordLength) + "-byte records: the last " +
                  std::to_string(r.remainder()) + " bytes are never read");
    return a;
}

}  // namespace mrl::report
