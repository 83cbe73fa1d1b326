#pragma once
// The command line of mrlreport: which report (or dump, check, help,
// version), the data folder, the classes, the output folder and formats, the
// adapter, the print mode and a what-if letter scale.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "printing/pages/page_pdf.h"
#include "printing/printer_model.h"
#include "reports/report_table.h"

namespace mrl::report {

enum class Command { Report, Dump, Check, Help, Version };

struct Formats {
    bool csv = false, json = false, png = false, prn = false, pdf = false;
    [[nodiscard]] bool pictures() const { return png || pdf; }
    [[nodiscard]] bool printouts() const { return prn || pdf; }
};

struct Arguments {
    Command command = Command::Help;
    ReportKind report = ReportKind::Current;  // Command::Report: which one
    int period = 0;                      // `period N`: 1..12
    std::filesystem::path data = ".";    // --data
    std::vector<std::string> classes;    // --classes; empty: every used slot
    std::optional<std::filesystem::path> out;  // --out; none: standard output
    Formats formats;                     // --format; see parseArguments for the default
    std::string adapter = "VGA";         // --adapter, upper-cased
    PrinterModel printMode = PrinterModel::EpsonFx;  // --print-mode
    PaperSize paper = PaperSize::A4;                 // --paper
    bool upright = false;                            // --upright
    std::optional<std::filesystem::path> scale;  // --scale
    std::filesystem::path target;        // the file of `dump`, the folder of `check`
};

// A command line that cannot be run; the message says what is wrong.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments without the program name. Throws UsageError. Without
// --format: csv and json into --out, or json on standard output.
Arguments parseArguments(const std::vector<std::string>& args);

// The text of --help.
std::string usageText();

}  // namespace mrl::report
