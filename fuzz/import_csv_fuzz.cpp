// mrlimport's CSV reader over any bytes: the cells, then the export's kind
// and gradebook as the import takes them, fitted to the class file's limits
// (with every fitting option on, so the shortening, rounding and
// transliteration run too) and written as a class file image. A refusal is
// an ImportError with its message; anything else is a fault.
#include <cstdint>
#include <string_view>

#include "mrlimport/class_mapping.h"
#include "mrlimport/csv_reader.h"
#include "mrlimport/export_kind.h"
#include "mrlimport/import_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const mrl::import::CsvTable table = mrl::import::readCsv(bytes);
        const mrl::import::Gradebook book = mrl::import::readGradebook(table);
        mrl::import::ClassOptions options;
        options.fileName = "FUZZ";
        options.fit = {true, true, mrl::import::Rounding::HalfUp};
        mrl::import::Changes changes;
        const mrl::import::MappedClass mapped = mrl::import::mapClass(book, options, changes);
        (void)mrl::datafiles::classFileImage(mapped.file);
    } catch (const mrl::import::ImportError&) {
        // The reader's refusal of a file it cannot take.
    }
    return 0;
}
