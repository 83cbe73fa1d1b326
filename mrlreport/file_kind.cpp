/*
 * Sorts a file into a kind by its name in upper case, and looks at its first byte when no name
 * fits. The name tests come first, so a file named as a scoring index is taken for one whatever it
 * holds, and a file that passes no test ends as ClassFile.
 */
#include "mrlreport/file_kind.h"

#include "base/text.h"
#include "formats/period_summary_format.h"
#include "formats/printer_config_format.h"
#include "formats/scoring_index_format.h"

namespace mrl::report {

int periodOfFileName(std::string_view fileName) {
    const std::string upper = upperCase(fileName);
    const std::string prefix = upperCase(formats::summary::kFilePrefix);
    if (upper.size() != prefix.size() + 2 || !upper.starts_with(prefix)) return 0;
    // The length test above puts both indexes in range. Two zeros give 0, the same as no match, so
    // kindOfFile does not take such a name for a period summary.
    const char a = upper[prefix.size()], b = upper[prefix.size() + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

FileKind kindOfFile(std::string_view fileName, std::string_view bytes) {
    const std::string upper = upperCase(fileName);
    if (upper == upperCase(formats::scoring::kFileName)) return FileKind::ScoringIndex;
    if (upper == upperCase(formats::printer::kFileName)) return FileKind::PrinterConfig;
    if (periodOfFileName(fileName) > 0) return FileKind::PeriodSummary;
    if (!bytes.empty() && bytes[0] == '\x1b') return FileKind::PrinterStream;
    return FileKind::ClassFile;
}

std::string kindName(FileKind kind) {
    switch (kind) {
        case FileKind::ScoringIndex: return "scoringIndex";
        case FileKind::ClassFile: return "classFile";
        case FileKind::PeriodSummary: return "periodSummary";
        case FileKind::PrinterConfig: return "printerConfig";
        case FileKind::PrinterStream: return "printerStream";
    }
    return "classFile";
}

}  // namespace mrl::report
