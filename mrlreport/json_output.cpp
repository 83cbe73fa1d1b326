#include "mrlreport/json_output.h"

#include <nlohmann/json.hpp>

#include "base/text.h"
#include "mrl_version.h"
#include "mrlreport/exact_decimal.h"

namespace mrl::report {

namespace {

using Json = nlohmann::ordered_json;

Json letterOrNull(const CollectedChart& chart, const CountedStudent& s) {
    std::string letter = earnedLetter(chart, s);
    return letter.empty() ? Json(nullptr) : Json(cp437ToUtf8(letter));
}

// The student fields differ by report: the current average with its value
// before rounding; the period grade; the periods counted and their mean.
Json studentJson(ReportKind kind, const CollectedChart& chart, const CountedStudent& s) {
    Json j;
    j["name"] = cp437ToUtf8(s.name.view());
    if (kind == ReportKind::Period) {
        j["periodGrade"] = s.average;
        j["letter"] = letterOrNull(chart, s);
        return j;
    }
    if (kind == ReportKind::Year) {
        Json periods = Json::array();
        for (const auto& [period, grade] : s.periods) periods.push_back(Json{{"period", period}, {"grade", grade}});
        j["periods"] = periods;
    }
    j["average"] = s.average;
    j["real6"] = s.unrounded.toDouble();
    j["exact"] = exactDecimal(s.unrounded.toDouble());
    j["letter"] = letterOrNull(chart, s);
    return j;
}

}  // namespace

std::string jsonDocument(const ReportDocument& doc) {
    Json root;
    root["program"] = "mrlreport";
    root["version"] = std::string(kMrlVersion);
    root["report"] = reportName(doc.kind);
    root["data"] = doc.data.string();
    Json charts = Json::array();
    for (const CollectedChart& chart : doc.charts) {
        Json c;
        c["title"] = cp437ToUtf8(chart.input.title.view());
        c["subtitle"] = cp437ToUtf8(chart.input.subtitle.view());
        Json letters = Json::array(), counts = Json::array();
        for (std::size_t i = 0; i < chart.letterSet.size(); ++i) {
            letters.push_back(cp437ToUtf8(chart.letterSet.substr(i, 1)));
            counts.push_back(chart.input.counts[static_cast<int>(i) + 1]);
        }
        c["letters"] = letters;
        c["counts"] = counts;
        c["largest"] = chart.input.largest;
        c["tickStep"] = chart.input.tickStep;
        Json students = Json::array();
        for (const CountedStudent& s : chart.students) students.push_back(studentJson(doc.kind, chart, s));
        c["students"] = students;
        charts.push_back(c);
    }
    root["charts"] = charts;
    return root.dump(2) + "\n";
}

}  // namespace mrl::report
