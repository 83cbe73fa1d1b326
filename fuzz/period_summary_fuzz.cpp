// Grading-period summary files through both readers: the year-to-date walk
// over periods 01, 02, ... (with the sort and the charts of the year-to-date
// report) and the single-period reading of the breakdown report. The scoring
// index and the class files are fixed (classes MATH 2, ART 5 and SCIENCE 4B);
// the input is the summary files of periods 01, 02, ... (joined as
// fuzz_input.h joins them), and the breakdown report reads the period named
// by the last file's number.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_reports.h"
#include "formats/data_files.h"

using namespace mrl;

namespace {

// The drive, with the fixed scoring index and class files kept in C:\PROG
// to be copied into the data folder for every input.
struct ClassDrive {
    fuzz::FuzzDrive drive;
    ClassDrive() {
        datafiles::ScoringIndex index;
        const char* classes[][3] = {{"MATH2", "math", "2"}, {"ART5", "Art", "5"}, {"SCI4B", "SCIENCE", "4b"}};
        for (const auto& c : classes) {
            index.slots.push_back({c[0], {{"TESTS", 100}}});
            datafiles::ClassFile file;
            file.subject = c[1];
            file.period = c[2];
            datafiles::writeClassFile(drive.prog / c[0], file);
        }
        datafiles::writeScoringIndex(drive.prog / "Scoring.!!!", index);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ClassDrive classes;
    const fuzz::FuzzDrive& drive = classes.drive;
    drive.clearData();
    std::error_code ec;
    for (const char* name : {"Scoring.!!!", "MATH2", "ART5", "SCI4B"})
        std::filesystem::copy_file(drive.prog / name, drive.data / name, ec);
    const auto files = fuzz::splitFiles(data, size);
    int period = 0;
    for (std::size_t i = 0; i < files.size() && i < 12; ++i) {
        period = static_cast<int>(i) + 1;
        fuzz::FuzzDrive::write(drive.data / datafiles::periodSummaryName(period), files[i]);
    }
    fuzz::runReport(drive, YearToDateReport);
    std::string keys = "n";  // appended to: GCC 12 -O3 misreads a prefixed short text
    keys += std::to_string(period) + "\r";
    fuzz::runReport(drive, GradingPeriodBreakdownReport, keys);
    return 0;
}
