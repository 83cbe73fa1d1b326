// mrlimport's CSV reader over any bytes: the cells, then the export's kind
// and gradebook as the import takes them. A refusal is an ImportError with
// its message; anything else is a fault.
#include <cstdint>
#include <string_view>

#include "mrlimport/csv_reader.h"
#include "mrlimport/export_kind.h"
#include "mrlimport/import_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const mrl::import::CsvTable table = mrl::import::readCsv(bytes);
        (void)mrl::import::readGradebook(table);
    } catch (const mrl::import::ImportError&) {
        // The reader's refusal of a file it cannot take.
    }
    return 0;
}
