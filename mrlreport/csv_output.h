#pragma once
// The charts of a run as CSV (RFC 4180): a header, then one row per chart and
// letter in the report's order: report, chart number (from 1), title,
// subtitle, letter, count, largest, tickStep. Texts in UTF-8.
#include <string>

#include "mrlreport/report_document.h"

namespace mrl::report {

// Written as the charts come: the header at once, each chart's rows when
// it is added.
class CsvDocument {
public:
    CsvDocument(const ReportDocument& doc, TextOut out);
    void add(const CollectedChart& chart);

private:
    std::string report_;
    TextOut out_;
    int number_ = 0;
};

}  // namespace mrl::report
