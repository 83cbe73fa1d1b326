// What a data file that is no data file costs: a named pipe, /dev/zero, a
// 1 GB sparse file (the period file's records, then zeros) and random bytes
// (64 MiB, and 12 MiB, which check reads: it passes over files past 16 MiB)
// in place of the period file, read by `mrlreport period 1` and `mrlreport
// check` as whole processes. The pipe and the device are refused at the
// open; the others are read through, in bounded memory (the tests check the
// memory under a limit; peak_KB is each run's largest resident set).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/mrlreport/mrlreport_process.h"
#include "formats/data_files.h"
#include "tests/support/random_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace mrl;

const char* kKinds[] = {"fifo", "dev-zero", "sparse-1GB", "random-64MiB", "random-12MiB"};

using mrl::testing::writeRandomBytes;

struct Folder {
    testing::TempFolder tmp{"mrl-bench-hostile"};
    fs::path dirs[5] = {tmp.dir("fifo"), tmp.dir("dev-zero"), tmp.dir("sparse-1GB"), tmp.dir("random-64MiB"),
                        tmp.dir("random-12MiB")};
    Folder() {
        datafiles::ScoringIndex index;
        index.slots.push_back({"ALG", {{"TESTS", 100}}});
        datafiles::ClassFile cls;
        cls.subject = "Algebra";
        cls.assignments = {{"Test 1", "TESTS", "", 100}};
        cls.students = {{"Ann Lee", {90}}, {"Bo Park", {70}}};
        const datafiles::Bytes period = datafiles::periodSummaryImage({{"Algebra", "1", {{"Ann Lee", 90}}}});
        for (const fs::path& dir : dirs) {
            datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
            datafiles::writeClassFile(dir / "ALG", cls);
        }
        ::mkfifo((dirs[0] / "YearEnd.!01").c_str(), 0644);
        fs::create_symlink("/dev/zero", dirs[1] / "YearEnd.!01");
        datafiles::writeBytes(dirs[2] / "YearEnd.!01", period);
        ::truncate((dirs[2] / "YearEnd.!01").c_str(), off_t{1} << 30);
        writeRandomBytes(dirs[3] / "YearEnd.!01", std::size_t{64} << 20);
        writeRandomBytes(dirs[4] / "YearEnd.!01", std::size_t{12} << 20);
    }
};

// Runs mrlreport with `args` on each kind of file, its peak resident set beside the time.
void runOnTheFile(benchmark::State& state, const std::vector<std::string>& args) {
    long peakKB = 0;
    for (auto _ : state)
        if (const int code = bench::runMrlreport(args, &peakKB); code != 0 && code != 1)
            state.SkipWithError("mrlreport crashed");
    state.SetLabel(kKinds[state.range(0)]);
    state.counters["peak_KB"] = static_cast<double>(peakKB);
}

void PeriodReport(benchmark::State& state) {
    const fs::path& dir = bench::folderOfTheRun<Folder>().dirs[state.range(0)];
    runOnTheFile(state, {"period", "1", "--data", dir.string()});
}
BENCHMARK(PeriodReport)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

void Check(benchmark::State& state) {
    const fs::path& dir = bench::folderOfTheRun<Folder>().dirs[state.range(0)];
    runOnTheFile(state, {"check", dir.string()});
}
BENCHMARK(Check)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
