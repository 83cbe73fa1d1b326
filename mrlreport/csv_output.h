#pragma once
// The charts of a run as CSV (RFC 4180): a header, then one row per chart and
// letter in the report's order: report, chart number (from 1), title,
// subtitle, letter, count, largest, tickStep. Texts in UTF-8.
#include <string>

#include "mrlreport/report_document.h"

namespace mrl::report {

std::string csvDocument(const ReportDocument& doc);

}  // namespace mrl::report
