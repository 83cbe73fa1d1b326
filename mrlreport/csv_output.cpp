#include "mrlreport/csv_output.h"

#include "base/text.h"

namespace mrl::report {

namespace {

// Quoted when it holds a comma, a quote or a line end; quotes doubled.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string csvDocument(const ReportDocument& doc) {
    std::string out = "report,chart,title,subtitle,letter,count,largest,tickStep\r\n";
    const std::string report = reportName(doc.kind);
    int number = 0;
    for (const CollectedChart& chart : doc.charts) {
        ++number;
        const std::string lead = report + "," + std::to_string(number) + "," +
                                 field(cp437ToUtf8(chart.input.title.view())) + "," +
                                 field(cp437ToUtf8(chart.input.subtitle.view())) + ",";
        std::string tail = ",";  // appended to, not prefixed: GCC 12 -O3 misreads a prefixed short text
        tail += std::to_string(chart.input.largest) + "," + std::to_string(chart.input.tickStep) + "\r\n";
        if (chart.letterSet.empty()) out += lead + "," + tail;  // a chart without bars keeps its row
        for (std::size_t i = 0; i < chart.letterSet.size(); ++i)
            out += lead + field(cp437ToUtf8(chart.letterSet.substr(i, 1))) + "," +
                   std::to_string(chart.input.counts[static_cast<int>(i) + 1]) + tail;
    }
    return out;
}

}  // namespace mrl::report
