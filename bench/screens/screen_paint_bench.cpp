// What drawing the graph program's own screens costs on a terminal: the
// bytes (counter "bytes") and time of the first paint of the menu, the help
// index and the pick list, with and without bce (the highlight moving on the
// menu is bench_term's).
#include <benchmark/benchmark.h>

#include "platform/term/terminal_renderer.h"
#include "tests/support/program_screens.h"

namespace {

using namespace mrl;

const testing::ProgramScreens& screens() {
    static const testing::ProgramScreens s = testing::captureProgramScreens(MRL_BIN_DIR, MRL_DEMO_DIR);
    return s;
}

void FirstPaint(benchmark::State& state, const TextScreen testing::ProgramScreens::*which, bool bce) {
    const TextScreen& screen = screens().*which;
    std::string out;
    for (auto _ : state) {
        TerminalRenderer renderer(false, bce);
        out.clear();
        renderer.render(screen, MousePointer{}, TerminalSize{}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK_CAPTURE(FirstPaint, menu, &testing::ProgramScreens::menu, true);
BENCHMARK_CAPTURE(FirstPaint, help_index, &testing::ProgramScreens::helpIndex, true);
BENCHMARK_CAPTURE(FirstPaint, pick_list, &testing::ProgramScreens::pickList, true);
BENCHMARK_CAPTURE(FirstPaint, menu_no_bce, &testing::ProgramScreens::menu, false);
BENCHMARK_CAPTURE(FirstPaint, help_index_no_bce, &testing::ProgramScreens::helpIndex, false);
BENCHMARK_CAPTURE(FirstPaint, pick_list_no_bce, &testing::ProgramScreens::pickList, false);

}  // namespace

BENCHMARK_MAIN();
