/*
 * Builds the JSON document of one file: the kind is found from name and bytes, the analyser for
 * that kind fills the fields, and the verdict is added after them. Bytes in memory and files on
 * disk share this path; only the latter can fail in reading.
 */
#include "mrlreport/dump.h"

#include "mrlreport/file_analysis.h"
#include "mrlreport/file_kind.h"
#include "platform/datafolder/bounded_file.h"

namespace mrl::report {

namespace {

FileAnalysis analyse(FileKind kind, std::string_view bytes) {
    switch (kind) {
        case FileKind::ScoringIndex: return analyseScoringIndex(bytes);
        case FileKind::ClassFile: return analyseClassFile(bytes);
        case FileKind::PeriodSummary: return analysePeriodSummary(bytes);
        case FileKind::PrinterConfig: return analysePrinterConfig(bytes);
        case FileKind::PrinterStream: return analysePrinterStream(bytes);
    }
    // A kind that no case takes is analysed as a class file.
    return analyseClassFile(bytes);
}

// The JSON type keeps keys in the order they are set, so program and file lead, the analyser's
// fields follow in their own order and the verdict closes. A file that is not passed over gets
// null there, not an empty text.
std::string documentOf(const std::string& file, std::string_view fileName, std::string_view bytes) {
    FileAnalysis a = analyse(kindOfFile(fileName, bytes), bytes);
    Json doc;
    doc["program"] = "mrlreport";
    doc["file"] = file;
    for (auto& [key, value] : a.fields.items()) doc[key] = value;
    doc["readWhole"] = a.readWhole();
    doc["passedOver"] = a.passedOver.empty() ? Json(nullptr) : Json(a.passedOver);
    doc["problems"] = a.problems;
    doc["notes"] = a.notes;
    // Names from a file may hold any bytes: shown through code page 437 they
    // are valid UTF-8 already, and anything else is replaced, never fatal.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string dumpBytes(std::string_view fileName, std::string_view bytes) {
    return documentOf(std::string(fileName), fileName, bytes);
}

// Every DumpError from here begins with the path and ": "; checkFolder relies on that to strip it.
std::string readSuiteFile(const std::filesystem::path& file) {
    try {
        return datafolder::readSmallFile(file, kMaxDumpSize);
    } catch (const datafolder::FileRefused& e) {
        if (e.missing) throw DumpError(file.string() + ": no such file");
        throw DumpError(file.string() + ": " + e.what());
    }
}

std::string dumpFile(const std::filesystem::path& file) {
    const std::string bytes = readSuiteFile(file);
    return documentOf(file.string(), file.filename().string(), bytes);
}

}  // namespace mrl::report
