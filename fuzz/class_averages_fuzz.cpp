// The scoring index and the class grading files through the averages: the
// current grade average report (index, class headers, assignments, every
// student's average, the tallies) and the year-to-date report's validation
// of the class files. Input: the scoring index, then class files "A" to "O"
// (files joined as fuzz_input.h joins them).
#include <cstdint>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_reports.h"

using namespace mrl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzDrive drive;
    drive.clearData();
    const auto files = fuzz::splitFiles(data, size);
    fuzz::FuzzDrive::write(drive.data / "Scoring.!!!", files[0]);
    for (std::size_t i = 1; i < files.size() && i <= 15; ++i)
        fuzz::FuzzDrive::write(drive.data / std::string(1, static_cast<char>('A' + i - 1)), files[i]);

    fuzz::runReport(drive, CurrentGradeAverageReport);
    fuzz::runReport(drive, YearToDateReport);
    return 0;
}
