// The year-to-date report's walk over twelve summary files and its sort of
// 4000 records, charts recorded instead of drawn (no key waits).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/bios/fake_bios.h"
#include "platform/dos/host_dos.h"
#include "platform/term/headless_display.h"
#include "reports/report_context.h"
#include "tests/support/temp_folder.h"
#include "tools/datafiles/data_files.h"

namespace mrl {
namespace {

void YearToDate4000Records(benchmark::State& st) {
    testing::TempFolder folder{"mrl-bench"};
    const std::filesystem::path dir = folder.root();
    datafiles::ScoringIndex index;
    for (int c = 0; c < 5; ++c) index.slots.push_back({"CLASS" + std::to_string(c), {{"TESTS", 100}}});
    datafiles::writeScoringIndex(dir / "Scoring.!!!", index);
    std::vector<datafiles::SummaryClass> classes;
    for (int c = 0; c < 5; ++c) {
        datafiles::ClassFile cls;
        cls.subject = "SUBJECT" + std::to_string(c);
        cls.period = std::to_string(c + 1);
        datafiles::writeClassFile(dir / ("CLASS" + std::to_string(c)), cls);
        datafiles::SummaryClass sc{cls.subject, cls.period, {}};
        // 5 classes x 66 or 67 students x 12 periods = 4000 records.
        int students = c < 4 ? 67 : 64;
        for (int s = 0; s < students; ++s) sc.students.push_back({"Student " + std::to_string(s), static_cast<std::int16_t>(60 + (s * 7 + c) % 41)});
        classes.push_back(sc);
    }
    for (int p = 1; p <= 12; ++p) datafiles::writePeriodSummary(dir / datafiles::periodSummaryName(p), classes);

    HostDosOptions options;
    options.drives = "C=" + dir.string();
    options.currentDirectory = dir;
    auto dos = makeHostDos(options);
    HeadlessDisplay display;
    Console console(display);
    FakeBios bios;
    ShellContext shell(console, *dos, bios);
    shell.settings.dataDirectory = "C:\\";
    ClassData data;
    ReportState state;
    ChartInput chart;
    RecordingChartPresenter charts;
    ReportContext ctx(shell, data, state, chart, charts);
    ctx.selectClassFiles = [] { return true; };
    for (auto _ : st) {
        display.keys("n");
        charts.charts.clear();
        YearToDateReport(ctx);
        benchmark::DoNotOptimize(charts.charts.data());
    }
    st.counters["charts"] = static_cast<double>(charts.charts.size());
}
BENCHMARK(YearToDate4000Records)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mrl

BENCHMARK_MAIN();
