// A class grading file: the header, fourteen records of three assignments
// each, then 30 or 45 student records, 128 bytes each.
#include "mrlreport/file_analysis.h"
#include "mrlreport/file_rules.h"

namespace mrl::report {

namespace {

constexpr std::size_t kRecordLength = 128;
constexpr int kMaximaLevel = 33;

struct Header {
    bool marker = false;
    int formatLevel = 0;
};

Header headerJson(FileAnalysis& a, const std::uint8_t* r) {
    Header h;
    h.marker = r[37] == 3 && r[38] == 0xAE && r[40] == 0xAF;
    h.formatLevel = h.marker ? r[39] : 0;
    const std::string method = h.marker ? CountedString<1>::fromImage(r + 35).str() : "G";
    Json j;
    j["record"] = 0;
    j["offset"] = 0;
    j["subject"] = textField<14>(a, r + 15, "the header's subject");
    j["period"] = textField<4>(a, r + 30, "the header's period");
    j["gradingMethod"] = cp437ToUtf8(CountedString<1>::fromImage(r + 35).view());
    j["formatMarker"] = h.marker;
    j["formatLevel"] = h.formatLevel;
    j["method"] = method == "G" ? "weighted categories" : "points";
    j["storedMaxima"] = h.formatLevel >= kMaximaLevel;
    a.fields["header"] = j;
    return h;
}

Json assignmentsJson(FileAnalysis& a, const Records& r, const Header& h) {
    Json list = Json::array();
    for (std::size_t record = 1; record <= 14 && record < r.count(); ++record) {
        const std::uint8_t* p = r.at(record);
        for (std::size_t e = 0; e < 3; ++e) {
            const std::size_t c = 3 * (record - 1) + e;
            const std::string where = "assignment " + std::to_string(c + 1);
            Json j;
            j["assignment"] = c;
            j["record"] = record;
            j["offset"] = record * kRecordLength;
            j["name"] = textField<8>(a, p + 9 * e, where + " name");
            j["categoryCode"] = cp437ToUtf8(upperCase(CountedString<8>::fromImage(p + 27 + 9 * e).view()));
            textField<8>(a, p + 27 + 9 * e, where + " category code");
            const std::string description = CountedString<20>::fromImage(p + 54 + 21 * e).str();
            textField<20>(a, p + 54 + 21 * e, where + " description");
            j["description"] = cp437ToUtf8(description);
            j["extraCredit"] = description.starts_with("++");
            j["maxPoints"] = h.formatLevel >= kMaximaLevel ? readInt16(p + 117 + 2 * e) : 100;
            const bool noName = j["name"].get<std::string>().empty();
            const bool noCode = j["categoryCode"].get<std::string>().empty();
            if (noName && noCode && description.empty()) continue;  // a place no assignment uses
            if (noCode) j["note"] = "no category: counts in no average";
            list.push_back(j);
        }
    }
    return list;
}

Json studentsJson(FileAnalysis& a, const Records& r) {
    Json list = Json::array();
    const std::size_t read = r.count() >= 60 ? 60 : 45;
    for (std::size_t record = 15; record < r.count(); ++record) {
        const std::uint8_t* p = r.at(record);
        Json j;
        j["record"] = record;
        j["offset"] = record * kRecordLength;
        j["name"] = textField<20>(a, p, "record " + std::to_string(record) + " student name");
        Json scores = Json::array();
        for (std::size_t c = 0; c < 42; ++c) scores.push_back(readInt16(p + 21 + 2 * c));
        j["scores"] = scores;
        if (record >= read)
            j["passedOver"] = "beyond the " + std::to_string(read) + " records a class file holds";
        else if (j["name"].get<std::string>().empty())
            j["passedOver"] = "no name: no student";
        list.push_back(j);
    }
    return list;
}

}  // namespace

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
