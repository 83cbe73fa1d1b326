// The year-to-date report's walk over twelve summary files and its sort of
// 4000 records, charts recorded instead of drawn (no key waits); beside it
// the floor: reading the same files' bytes once.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "bench/reports/year_data.h"
#include "reports/report_world.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

void YearToDate4000Records(benchmark::State& st) {
    testing::TempFolder folder{"mrl-bench"};
    const std::filesystem::path dir = folder.root();
    bench::writeYearData(dir);

    ScriptedReportWorld scripted(dir);
    HeadlessDisplay& display = scripted.display;
    RecordingChartPresenter& charts = scripted.charts;
    ReportContext& ctx = scripted.report;
    for (auto _ : st) {
        display.keys("n");
        charts.charts.clear();
        YearToDateReport(ctx);
        benchmark::DoNotOptimize(charts.charts.data());
    }
    st.counters["charts"] = static_cast<double>(charts.charts.size());
}
BENCHMARK(YearToDate4000Records)->Unit(benchmark::kMillisecond);

// The floor the walk is measured against: open, read whole and close each
// of the twelve summary files.
void ReadYearSummaryBytesOnce(benchmark::State& st) {
    testing::TempFolder folder{"mrl-bench"};
    bench::writeYearData(folder.root());
    const auto files = bench::yearSummaryFiles(folder.root());
    std::array<char, 1 << 16> buffer{};
    std::int64_t bytes = 0;
    for (auto _ : st) {
        bytes = 0;
        for (const auto& file : files) {
            int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                st.SkipWithError("cannot open a summary file");
                return;
            }
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += n;
            ::close(fd);
        }
        benchmark::DoNotOptimize(bytes);
    }
    st.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ReadYearSummaryBytesOnce)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrl

BENCHMARK_MAIN();
