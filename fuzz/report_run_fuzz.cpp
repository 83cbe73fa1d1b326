// A whole mrlreport run over any data folder, as the program runs it: the
// input's files are the scoring index, the class files A and B, the summary
// files of periods 1 and 2 and a letter scale. Each report (current,
// period 1, year) is written in every output format, with and without the
// scale. A refusal is exit 1 with its message; a crash, a hang or a
// sanitizer report is a fault.
#include <cstdint>
#include <sstream>

#include "fuzz/fuzz_input.h"
#include "mrlreport/program.h"

using namespace mrl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::FuzzDrive drive;
    drive.clearData();
    const auto files = fuzz::splitFiles(data, size);
    const char* names[] = {"Scoring.!!!", "A", "B", "YearEnd.!01", "YearEnd.!02"};
    for (std::size_t i = 0; i < files.size() && i < std::size(names); ++i)
        fuzz::FuzzDrive::write(drive.data / names[i], files[i]);
    const std::filesystem::path scale = drive.prog / "scale.txt";
    fuzz::FuzzDrive::write(scale, files.size() > 5 ? files[5] : std::string_view("A 90\nB 80\nF 0\n"));
    const std::filesystem::path out = drive.prog / "out";
    for (const std::vector<std::string>& report : std::vector<std::vector<std::string>>{{"current"}, {"period", "1"}, {"year"}}) {
        for (bool scaled : {false, true}) {
            std::vector<std::string> args = report;
            args.insert(args.end(), {"--data", drive.data.string(), "--out", out.string(), "--format", "csv,json,png,prn,pdf"});
            if (scaled) args.insert(args.end(), {"--scale", scale.string()});
            std::ostringstream o, e;
            (void)report::runMrlreport(args, o, e, MRL_BIN_DIR);
        }
    }
    std::ostringstream o, e;
    (void)report::runMrlreport({"check", drive.data.string()}, o, e, MRL_BIN_DIR);
    return 0;
}
