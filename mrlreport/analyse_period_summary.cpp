// A grading-period summary file: class groups of 44-byte records, each a
// class-start record ("+", subject, class period) and the student records
// of that class (name, period grade).
#include "mrlreport/file_analysis.h"

namespace mrl::report {

namespace {
constexpr std::size_t kRecordLength = 44;
}

FileAnalysis analysePeriodSummary(std::string_view bytes) {
    FileAnalysis a;
    const Records r{bytes, kRecordLength};
    describeRecords(a, "periodSummary", r);
    Json records = Json::array();
    bool inClass = false;
    std::size_t lastClassStart = 0;
    bool classHasStudent = true;
    auto classWithoutStudents = [&] {
        if (inClass && !classHasStudent)
            a.problems.push_back("record " + std::to_string(lastClassStart) +
                              ": a class-start record with no student record after it");
    };
    for (std::size_t i = 0; i < r.count(); ++i) {
        const std::uint8_t* p = r.at(i);
        const std::string where = "record " + std::to_string(i);
        Json j;
        j["record"] = i;
        j["offset"] = i * kRecordLength;
        if (p[0] == '+') {
            classWithoutStudents();
            j["kind"] = "classStart";
            j["subject"] = cp437ToUtf8(upperCase(CountedString<14>::fromImage(p + 24).view()));
            j["classPeriod"] = cp437ToUtf8(upperCase(CountedString<4>::fromImage(p + 39).view()));
            textField<14>(a, p + 24, where + " subject");
            textField<4>(a, p + 39, where + " class period");
            inClass = true;
            classHasStudent = false;
            lastClassStart = i;
        } else {
            j["kind"] = "student";
            j["name"] = textField<20>(a, p + 1, where + " student name");
            j["periodGrade"] = readInt16(p + 22);
            if (!inClass) {
                j["passedOver"] = "before the first class-start record: belongs to no class";
                a.problems.push_back(where + ": a student record before the first class-start record");
            }
            classHasStudent = true;
        }
        records.push_back(j);
    }
    classWithoutStudents();
    a.fields["entries"] = records;
    if (r.remainder() != 0)
        a.problems.push_back("its length is not a whole number of 44-byte records: the last " +
                             std::to_string(r.remainder()) + " bytes are never read");
    return a;
}

}  // namespace mrl::report
