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

CsvDocument::CsvDocument(const ReportDocument& doc, TextOut out) : report_(reportName(doc.kind)), out_(std::move(out)) {
    out_("report,chart,title,subtitle,letter,count,largest,tickStep\r\n");
}

void CsvDocument::add(const CollectedChart& chart) {
    std::string out;
    ++number_;
    // Built by appending: GCC 12 at -O3 misreads chains of short
    // std::string additions as overlapping copies.
    std::string lead = report_;
    lead += ',';
    lead += std::to_string(number_);
    lead += ',';
    lead += field(cp437ToUtf8(chart.input.title.view()));
    lead += ',';
    lead += field(cp437ToUtf8(chart.input.subtitle.view()));
    lead += ',';
    std::string tail = ",";
    tail += std::to_string(chart.input.largest);
    tail += ',';
    tail += std::to_string(chart.input.tickStep);
    tail += "\r\n";
    if (chart.letterSet().empty()) out += lead + "," + tail;  // a chart without bars keeps its row
    for (std::size_t i = 0; i < chart.letterSet().size(); ++i) {
        out += lead;
        out += field(cp437ToUtf8(chart.letterSet().substr(i, 1)));
        out += ',';
        out += std::to_string(chart.input.counts[static_cast<int>(i) + 1]);
        out += tail;
    }
    out_(out);
}

}  // namespace mrl::report
