// The whole import over any bytes, as the program runs it: the first file
// of the input is the CSV, a second one (when given) an existing scoring
// index in the data folder. mrlimport class writes the folder (every fitting
// option on), the reports' readers read the class back, and the class is
// exported and imported again over itself. A refusal is exit 1 with its
// message; a crash, a hang or a sanitizer report is a fault.
#include <cstdint>
#include <sstream>

#include "classdata/class_averages.h"
#include "classdata/scoring_index.h"
#include "fuzz/fuzz_input.h"
#include "mrlimport/program.h"
#include "platform/dos/dos.h"

using namespace mrl;

namespace {

int runImport(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::ostringstream o, e;
    const int code = import::runMrlimport(args, o, e);
    if (out) *out = o.str();
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzDrive drive;
    drive.clearData();
    const auto files = fuzz::splitFiles(data, size);
    const std::string csv = (drive.prog / "class.csv").string();
    fuzz::FuzzDrive::write(csv, files[0]);
    if (files.size() > 1) fuzz::FuzzDrive::write(drive.data / "Scoring.!!!", files[1]);
    const std::string dir = drive.data.string();
    const std::vector<std::string> options = {"--file", "FUZZ", "--shorten-names", "--transliterate",
                                              "--round", "half-up", "--replace"};
    std::vector<std::string> args = {"mrlimport", "class", csv, "--data", dir};
    args.insert(args.end(), options.begin(), options.end());
    if (runImport(args) != 0) return 0;

    HostDosOptions dosOptions;
    dosOptions.drives = "C=" + dir;
    dosOptions.currentDirectory = drive.data;
    auto dos = makeHostDos(dosOptions);
    ClassData classData;
    if (LoadScoringIndex(*dos, classData, CountedString<79>("C:\\")))
        for (int slot = 0; slot < kClassSlots; ++slot)
            if (classData.slots[static_cast<std::size_t>(slot)].used()) (void)LoadClassAverages(*dos, classData, slot);

    std::string exported;
    if (runImport({"mrlimport", "export", "FUZZ", "--data", dir}, &exported) != 0) return 0;
    fuzz::FuzzDrive::write(csv, exported);
    (void)runImport(args);
    return 0;
}
