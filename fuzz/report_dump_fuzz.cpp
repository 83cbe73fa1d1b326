// `mrlreport dump` over any bytes, under each of the file names that choose
// its reader (scoring index, class file, summary file, printer
// configuration, help file, any other name). Input: the name's number
// (first byte), then the file's bytes.
#include <array>
#include <cstdint>
#include <string_view>

#include "mrlreport/dump.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "Scoring.!!!", "ALGEBRA1", "YearEnd.!03", "PRINTER.MRL", "MRLGRAPH.HLP", "YEAREND.!99", "NOTES.TXT",
    };
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string json = mrl::report::dumpBytes(kNames[data[0] % kNames.size()], bytes);
    if (json.empty()) __builtin_trap();
    return 0;
}
