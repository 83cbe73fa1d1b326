#pragma once
// The JSON document of a run: {"program", "version", "report", "data",
// "charts": [{"title", "subtitle", "letters", "counts", "largest",
// "tickStep", "students"}]}. Texts are turned from code page 437 into UTF-8.
#include <string>

#include "mrlreport/report_document.h"

namespace mrl::report {

std::string jsonDocument(const ReportDocument& doc);

}  // namespace mrl::report
