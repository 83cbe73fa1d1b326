/*
 * Holds the steps the analysers share: the opening fields of a file of fixed-length records, and
 * the test of a counted string's length.
 */
#include "mrlreport/file_analysis.h"

namespace mrl::report {

void describeRecords(FileAnalysis& a, const std::string& kind, const Records& r) {
    a.fields["kind"] = kind;
    a.fields["size"] = r.bytes.size();
    a.fields["recordLength"] = r.length;
    a.fields["records"] = r.count();
    a.fields["bytesOver"] = r.remainder();
    // For example, 100 bytes in records of 30 give 3 records and 10 bytes over, which is a note
    // and leaves the verdict alone.
    if (r.remainder() != 0)
        a.notes.push_back("the last " + std::to_string(r.remainder()) + " bytes are less than a record and never read");
}

void judgeTextLength(FileAnalysis& a, std::size_t length, std::size_t capacity, const std::string& where) {
    if (length > capacity)
        a.problem(where + ": " + std::to_string(length) + " characters where the field holds " +
                  std::to_string(capacity) + "; read as its first " + std::to_string(capacity));
}

}  // namespace mrl::report
