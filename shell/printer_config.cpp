#include "shell/printer_config.h"

#include <array>

#include "formats/printer_config_format.h"

namespace mrl {

namespace {
constexpr std::uint8_t kNotReadyBits = printerStatus::TimeOut | printerStatus::IoError | printerStatus::OutOfPaper;

ControlGroup group(std::initializer_list<std::uint16_t> codes) {
    ControlGroup g;
    g.count = static_cast<std::uint16_t>(codes.size());
    g.codes.fill(kNoCode);
    std::size_t i = 0;
    for (std::uint16_t c : codes) g.codes[i++] = c;
    return g;
}
}  // namespace

void SetPrinterDefaults(PrinterConfig& config) {
    config.controlGroup = {
        group({}),              // none
        group({27, 67, 66}),    // ESC C 66: page length 66 lines
        group({27, 80}),        // ESC P: 10 characters per inch
        group({27, 108, 0}),    // ESC l 0: left margin at column 0
        group({27, 81, 80}),    // ESC Q 80: right margin at column 80
        group({27, 65, 12}),    // ESC A 12: line spacing 12/72 inch
        group({}),              // none
    };
    config.optionWord = 0;
    config.port = 0;
}

void LoadPrinterConfig(ShellContext& ctx) {
    namespace format = formats::printer;
    const std::string& dir = ctx.settings.programDirectory.str();
    std::string name = dir;
    if (name.empty() || name.back() != '\\') name += '\\';
    name += format::kFileName;

    auto file = ctx.dos.openRecords(name, format::kWordSize);
    if (!file) {
        SetPrinterDefaults(ctx.printer);
        return;
    }
    std::array<std::uint8_t, format::kSize> bytes{};
    std::size_t size = 0;
    while (size < format::kSize && !file->atEnd()) {
        file->read(bytes.data() + size);
        size += format::kWordSize;
    }
    file->close();
    const format::ConfigBytes read{bytes.data(), size};
    PrinterConfig& c = ctx.printer;
    for (std::size_t g = 0; g < format::kGroups; ++g) {
        c.controlGroup[g].count = format::groupCountRead(read, g);
        for (std::size_t i = 0; i < format::kCodesPerGroup; ++i)
            c.controlGroup[g].codes[i] = format::groupCodeRead(read, g, i);
    }
    c.optionWord = format::optionWordRead(read);
    c.port = format::portRead(read);
}

bool PrinterReady(ShellContext& ctx) {
    int port = ctx.printer.port;
    // A negative port names no printer at all; the BIOS would be asked about a port that is not there.
    if (port < 0) return false;
    int installed = (ctx.bios.equipmentWord() >> 14) & 0x3;
    if (port + 1 > installed) return false;
    return (ctx.bios.printerStatus(port) & kNotReadyBits) == 0;
}

}  // namespace mrl
