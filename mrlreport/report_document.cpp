/*
 * Derives the strings the outputs share: the base of their file names and a student's letter.
 */
#include "mrlreport/report_document.h"

namespace mrl::report {

std::string outputBaseName(const ReportDocument& doc) {
    if (!reportDefinition(doc.kind).asksPeriod) return reportName(doc.kind);
    return reportName(doc.kind) + (doc.period < 10 ? "-0" : "-") + std::to_string(doc.period);
}

std::string earnedLetter(const CollectedChart& chart, const CountedStudent& student) {
    const int p = student.letterPosition;
    // Positions count from 1: in a set of 5 letters, 5 reads index 4, while 0 and 6 give "".
    if (p < 1 || p > static_cast<int>(chart.letterSet().size())) return "";
    return std::string(1, chart.letterSet()[static_cast<std::size_t>(p - 1)]);
}

}  // namespace mrl::report
