#pragma once
// The JSON document of a run: {"program", "version", "report", "data",
// "charts": [{"title", "subtitle", "letters", "counts", "largest",
// "tickStep", "students"}]}. Texts are turned from code page 437 into UTF-8.
#include <string>

#include "mrlreport/json_writer.h"
#include "mrlreport/report_document.h"

namespace mrl::report {

// Written as the charts come: each chart's text handed on when it is added,
// the document closed by finish().
class JsonDocument {
public:
    JsonDocument(const ReportDocument& doc, TextOut out);
    void add(const CollectedChart& chart);
    void finish();

private:
    void handOn();

    ReportKind kind_;
    TextOut out_;
    std::string text_;  // written since the last hand-on
    JsonWriter w_{text_};
};

}  // namespace mrl::report
