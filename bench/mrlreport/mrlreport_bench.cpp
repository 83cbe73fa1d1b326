// mrlreport as a teacher runs it: one whole process per report, on the
// largest data folder the formats allow (15 classes of 45 students with 42
// assignments each, 12 grading-period files holding the 4000 student records
// the year-to-date sort takes), to CSV, JSON and PNG. Beside each: the time
// of reading the bytes of the files that report reads, once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/numbered.h"
#include "tests/support/temp_folder.h"
#include "bench/mrlreport/largest_data.h"
#include "bench/mrlreport/mrlreport_process.h"
#include "formats/data_files.h"

namespace {

namespace fs = std::filesystem;
using namespace mrl;

constexpr int kClasses = bench::kLargestClasses, kPeriods = 12;

std::string className(int c) { return testing::numbered("CLASS", c + 1); }

struct Data {
    testing::TempFolder tmp{"mrl-bench-report"};
    fs::path dir = tmp.dir("data");
    fs::path out = tmp.root() / "out";
    Data() { bench::writeLargestData(dir); }
};

Data& data() { return bench::folderOfTheRun<Data>(); }

const char* kReports[] = {"current", "period", "year"};
const char* kFormats[] = {"csv", "json", "png", "csv,json,png"};

void WholeProcess(benchmark::State& state) {
    const std::string report = kReports[state.range(0)];
    const std::string format = kFormats[state.range(1)];
    std::vector<std::string> args = {report};
    if (report == "period") args.push_back("1");
    args.insert(args.end(), {"--data", data().dir.string(), "--out", "", "--format", format});
    std::string& out = args[args.size() - 3];
    // Every run writes into a folder of its own that does not exist yet, as
    // a teacher's first run does; the folders are removed outside the timing.
    int run = 0;
    for (auto _ : state) {
        out = (data().out / std::to_string(++run)).string();
        if (bench::runMrlreport(args) != 0) state.SkipWithError("mrlreport failed");
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
    }
    state.SetLabel(report + " to " + format);
}
BENCHMARK(WholeProcess)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The files each report reads: the index and the class files; the index and
// period 1; the index, the class files and every period file.
std::vector<fs::path> filesOf(int report) {
    std::vector<fs::path> files{data().dir / "Scoring.!!!"};
    if (report != 1)
        for (int c = 0; c < kClasses; ++c) files.push_back(data().dir / className(c));
    for (int p = 1; p <= (report == 0 ? 0 : report == 1 ? 1 : kPeriods); ++p)
        files.push_back(data().dir / datafiles::periodSummaryName(p));
    return files;
}

void ReadBytesOnce(benchmark::State& state) {
    const std::vector<fs::path> files = filesOf(static_cast<int>(state.range(0)));
    std::vector<char> buffer(1 << 20);
    std::size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const fs::path& f : files) {
            int fd = ::open(f.c_str(), O_RDONLY);
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<std::size_t>(n);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(std::string(kReports[state.range(0)]) + ": " + std::to_string(files.size()) + " files, " +
                   std::to_string(total) + " bytes");
}
BENCHMARK(ReadBytesOnce)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
