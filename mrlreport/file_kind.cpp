#include "mrlreport/file_kind.h"

#include "base/text.h"

namespace mrl::report {

int periodOfFileName(std::string_view fileName) {
    const std::string upper = upperCase(fileName);
    if (upper.size() != 11 || !upper.starts_with("YEAREND.!")) return 0;
    const char a = upper[9], b = upper[10];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

FileKind kindOfFile(std::string_view fileName, std::string_view bytes) {
    const std::string upper = upperCase(fileName);
    if (upper == "SCORING.!!!") return FileKind::ScoringIndex;
    if (upper == "PRINTER.MRL") return FileKind::PrinterConfig;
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
