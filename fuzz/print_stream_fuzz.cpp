// The printer stream through the print viewer's reader, in each command set,
// fed whole and in pieces, every page handed on as it ends.
#include <cstdint>
#include <string_view>

#include "printing/print_stream.h"

using namespace mrl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    for (StreamModel set :
         {StreamModel{}, StreamModel{PrinterModel::EpsonFx}, StreamModel{PrinterModel::IbmGraphics}}) {
        PrintStreamReader reader(set, [](const PrintedPage& page) {
            // A page is never wider than the print line nor longer than its
            // form, and holds one byte per dot.
            if (page.width > kLineDots || page.height > page.formRows || page.formRows < 1 ||
                page.dots.size() != static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height))
                __builtin_trap();
            return true;
        });
        // Pieces of 1, 2, 3, ... bytes, so commands are cut at every place.
        std::size_t at = 0;
        for (std::size_t piece = 1; at < stream.size() && reader.feed(stream.substr(at, piece)); ++piece) at += piece;
        reader.finish();
    }
    return 0;
}
