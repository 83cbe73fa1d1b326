#pragma once
// "mrlimport class": one class from a CSV export into the data folder, as a
// class grading file and a slot of the scoring index (created with the
// default scale when the folder has none).
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "mrlimport/class_mapping.h"

namespace mrl::import {

struct ClassImport {
    std::filesystem::path csv;  // "-": standard input
    std::filesystem::path data;
    std::optional<int> slot;               // 1..15; default: the slot naming the file, else the first free
    std::optional<std::string> fileName;   // default: from the CSV file's name
    bool replace = false;                  // an existing class file or slot may be replaced
    std::optional<ExportKind> layout;      // default: recognised from the header
    std::chrono::milliseconds wait{10000}; // for another import into the folder to end
    ClassOptions options;                  // options.fileName is set by the import
};

struct ClassImportResult {
    std::string fileName;  // as written
    int slot = 0;          // 1..15
    ExportKind kind = ExportKind::Plain;
    std::size_t students = 0;
    std::size_t assignments = 0;
    bool indexCreated = false;
    Changes changes;  // every value changed to fit and every row or column left out, with its place
};

// Throws ImportError; the data folder is then as it was.
ClassImportResult importClass(const ClassImport& request);

}  // namespace mrl::import
