#pragma once
// The outputs of one report run, each chart written into them as the run
// makes it: standard output's one document (held back until the run has
// succeeded), or the set of files of --out (CSV, JSON, a PNG and a printout
// per chart, one PDF), committed at once by finish().
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "mrlreport/arguments.h"
#include "mrlreport/csv_output.h"
#include "mrlreport/json_output.h"
#include "mrlreport/output_files.h"
#include "mrlreport/report_document.h"
#include "mrlreport/spooled_text.h"
#include "printing/pages/print_pdf.h"

namespace mrl::report {

class ReportOutputs {
public:
    // Throws OutputError (the output folder cannot be made).
    ReportOutputs(const Arguments& a, const ReportDocument& doc);
    // Throws OutputError.
    void add(const CollectedChart& chart);
    // The document onto `out`, or the file set put in place. Throws
    // OutputError; false when standard output cannot be written.
    bool finish(std::ostream& out);

private:
    Formats formats_;
    std::string base_;                // the files' names before their endings
    std::optional<OutputSet> files_;  // --out
    SpooledText spool_;               // standard output
    std::optional<CsvDocument> csv_;
    std::optional<JsonDocument> json_;
    std::unique_ptr<PrintStreamPdf> pdf_;
    std::size_t charts_ = 0;
};

}  // namespace mrl::report
