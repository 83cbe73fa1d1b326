#pragma once
// The 9-pin printers a chart prints on: each model's letter (what the
// teacher types at the set-up, what mrlreport's --print-mode takes), its name,
// how its command set differs, and the limits of its paper and print line.
// The chart's encoder and the print viewer's decoder both read them here.
#include <array>
#include <optional>
#include <string_view>

namespace mrl {

enum class PrinterModel : char { EpsonFx = 'E', IbmGraphics = 'I' };

inline constexpr std::array kPrinterModels{PrinterModel::EpsonFx, PrinterModel::IbmGraphics};

struct PrinterModelInfo {
    char letter;
    std::string_view name;
    // The command set. An Epson takes ESC A n (line spacing n/72 inch) at
    // once and ESC 2 as 1/6 inch; an IBM holds ESC A n until ESC 2 puts it
    // into effect.
    bool spacingWaitsForEsc2;
    // ESC ? (reassign a bit-image density), ESC $ and ESC \ (dot positions):
    // Epson commands an IBM does not have.
    bool hasDotPositioning;
    // ESC D and ESC B (tab stops) end at a NUL, or on an Epson also at a
    // value not above the one before it.
    bool tabListEndsOutOfOrder;
};

// Limits both models share: the print line is 8 inches (80 characters at 10
// per inch); the form is 11 inches long at power-on and ESC C sets it from 1
// to 22 inches (1 to 127 lines at the line spacing of the moment).
inline constexpr int kDotsPerInchAcross = 60, kDotsPerInchDown = 72;
inline constexpr int kPrintLineInches = 8;
inline constexpr int kLineDots = kPrintLineInches * kDotsPerInchAcross;
inline constexpr int kFormInches = 11, kLongestFormInches = 22, kMostFormLines = 127;

[[nodiscard]] const PrinterModelInfo& modelInfo(PrinterModel model);

// The model a letter names, E or I in either case; none for any other.
[[nodiscard]] std::optional<PrinterModel> printerModelOfLetter(char letter);

}  // namespace mrl
