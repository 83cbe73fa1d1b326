#pragma once
// The printer configuration file PRINTER.MRL of the program directory and
// the printer readiness test.
#include "shell/shell_context.h"

namespace mrl {

inline constexpr std::uint16_t kNoCode = formats::printer::kNoCode;  // a control-code slot that holds nothing

// The built-in configuration: Epson page length, pitch and margins, LPT1.
void SetPrinterDefaults(PrinterConfig& config);

// Fills ctx.printer from PRINTER.MRL in the program directory, as far as it
// holds whole words (formats/printer_config_format.h). A file that does not
// open gives the defaults, silently.
void LoadPrinterConfig(ShellContext& ctx);

// True when the configured port is among the installed printers and its
// status shows no time-out, I/O error or paper out.
bool PrinterReady(ShellContext& ctx);

}  // namespace mrl
