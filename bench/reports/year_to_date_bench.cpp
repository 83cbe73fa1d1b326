// The year-to-date report's walk over its 18 files (the scoring index, five
// class files, twelve summary files) and its sort of 4000 records, charts
// recorded instead of drawn (no key waits), beside its floor: opening,
// reading whole and closing every file the report reads. Each iteration
// times the floor and then the walk, so every ratio pairs two timings of the
// same moment of the run; the counters are medians over the iterations.
// The earlier floor (the twelve summary files alone) is timed in the same
// pair, so a figure taken with it can be set beside this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/reports/year_data.h"
#include "reports/report_world.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using Clock = std::chrono::steady_clock;

// Reads every file whole; the bytes read, or -1 when one cannot be opened.
std::int64_t readWhole(const std::vector<std::filesystem::path>& files) {
    std::array<char, 1 << 16> buffer{};
    std::int64_t bytes = 0;
    for (const auto& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return -1;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) bytes += n;
        ::close(fd);
    }
    return bytes;
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void YearToDate4000Records(benchmark::State& st) {
    testing::TempFolder folder{"mrl-bench"};
    const std::filesystem::path dir = folder.root();
    bench::writeYearData(dir);
    const auto reportFiles = bench::yearReportFiles(dir);
    const auto summaryFiles = bench::yearSummaryFiles(dir);

    ScriptedReportWorld scripted(dir);
    HeadlessDisplay& display = scripted.display;
    RecordingChartPresenter& charts = scripted.charts;
    ReportContext& ctx = scripted.report;
    std::vector<double> walk, floor, summariesFloor;
    std::int64_t bytes = 0;
    for (auto _ : st) {
        const auto t0 = Clock::now();
        bytes = readWhole(reportFiles);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(readWhole(summaryFiles));
        const auto t2 = Clock::now();
        display.keys("n");
        charts.charts.clear();
        YearToDateReport(ctx);
        benchmark::DoNotOptimize(charts.charts.data());
        const auto t3 = Clock::now();
        if (bytes < 0) {
            st.SkipWithError("cannot open a file of the report");
            return;
        }
        floor.push_back(seconds(t0, t1));
        summariesFloor.push_back(seconds(t1, t2));
        walk.push_back(seconds(t2, t3));
        st.SetIterationTime(walk.back());
    }
    std::vector<double> ratio, summariesRatio;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        ratio.push_back(walk[i] / floor[i]);
        summariesRatio.push_back(walk[i] / summariesFloor[i]);
    }
    st.counters["charts"] = static_cast<double>(charts.charts.size());
    st.counters["files"] = static_cast<double>(reportFiles.size());
    st.counters["bytes"] = static_cast<double>(bytes);
    st.counters["walk_ms"] = median(walk) * 1e3;
    st.counters["floor_ms"] = median(floor) * 1e3;
    st.counters["walk_over_floor"] = median(ratio);
    st.counters["walk_over_12_file_floor"] = median(summariesRatio);
}
BENCHMARK(YearToDate4000Records)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace mrl

BENCHMARK_MAIN();
