/*
 * Fans each chart out to the chosen formats as it arrives. Without an output folder a single CSV
 * or JSON document collects in the spool; with one, CSV and JSON stream into the file set,
 * pictures and printouts become numbered files, and the PDF grows in memory. Nothing is released
 * until finish(), which must come after the last add().
 */
#include "mrlreport/report_outputs.h"

#include "mrlreport/picture_output.h"

namespace mrl::report {

namespace {

// A file of an earlier set of this report: BASE.csv, .json, .pdf, or
// BASE-NN.png, .prn.
bool isSetFile(const std::string& base, const std::string& name) {
    if (!name.starts_with(base)) return false;
    const std::string rest = name.substr(base.size());
    if (rest == ".csv" || rest == ".json" || rest == ".pdf") return true;
    // The shortest match is 7 characters, as in "-01.png": the first non-digit after the dash must
    // be the dot at index 3, which is 7 - 4.
    return rest.size() >= 7 && rest[0] == '-' && (rest.ends_with(".png") || rest.ends_with(".prn")) &&
           rest.find_first_not_of("0123456789", 1) == rest.size() - 4;
}

}  // namespace

ReportOutputs::ReportOutputs(const Arguments& a, const ReportDocument& doc)
    : formats_(a.formats), base_(outputBaseName(doc)) {
    if (!a.out) {
        TextOut toSpool = [this](std::string_view text) { spool_.append(text); };
        // Standard output takes one document, so CSV wins if both formats are set.
        if (formats_.csv) csv_.emplace(doc, toSpool);
        else json_.emplace(doc, toSpool);
        return;
    }
    files_.emplace(*a.out, [base = base_](const std::string& name) { return isSetFile(base, name); });
    if (formats_.csv) csv_.emplace(doc, files_->addStreamed(base_ + ".csv"));
    if (formats_.json) json_.emplace(doc, files_->addStreamed(base_ + ".json"));
    if (formats_.pdf) pdf_ = std::make_unique<PrintStreamPdf>(PdfSheet(a.paper, a.upright), a.printMode);
}

void ReportOutputs::add(const CollectedChart& chart) {
    ++charts_;
    if (csv_) csv_->add(chart);
    if (json_) json_->add(chart);
    if (!files_) return;
    const std::string number = (charts_ < 10 ? "-0" : "-") + std::to_string(charts_);
    if (formats_.png) files_->add(base_ + number + ".png", pngOfChart(chart));
    if (formats_.prn) files_->add(base_ + number + ".prn", printoutOfChart(chart));
    // Each printout ends with a form feed, so each chart is a page of its own.
    if (pdf_) pdf_->feed(printoutOfChart(chart));
}

bool ReportOutputs::finish(std::ostream& out) {
    // The JSON has to be ended before the spool is copied or the files are committed, or its last
    // text would miss both.
    if (json_) json_->finish();
    if (!files_) return spool_.copyTo(out);
    if (pdf_) files_->addWritten(base_ + ".pdf", [this](const std::filesystem::path& p) { return pdf_->save(p); });
    files_->commit();
    return true;
}

}  // namespace mrl::report
