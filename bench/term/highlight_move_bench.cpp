// The cost of the commonest screen update on the graph program's real menu
// (captured from the program on the demo data): the highlight bar moving
// one entry down and back (two rows change), in colour and monochrome, with
// and without bce, and one entry's row changing attribute alone; beside them
// a full frame of the menu. Reports the bytes sent per update.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/term/terminal_renderer.h"
#include "tests/support/program_screens.h"

namespace mrl {
namespace {

const testing::ProgramScreens& screens() {
    static const testing::ProgramScreens s = testing::captureProgramScreens(MRL_BIN_DIR, MRL_DEMO_DIR);
    return s;
}

void BM_HighlightMove(benchmark::State& state) {
    const bool mono = state.range(0) != 0, bce = state.range(1) != 0;
    TerminalRenderer renderer(mono, bce);
    std::string out;
    renderer.render(screens().menu, MousePointer{}, TerminalSize{}, out);
    state.counters["first_frame_bytes"] = static_cast<double>(out.size());
    bool moved = false;
    std::size_t bytes = 0;
    for (auto _ : state) {
        moved = !moved;
        out.clear();
        renderer.render(moved ? screens().menuMoved : screens().menu, MousePointer{}, TerminalSize{}, out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_move"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HighlightMove)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"mono", "bce"});

// The menu's first entry with the highlight and without it, the rest of the
// screen as the program drew it.
void BM_RowAttributeChange(benchmark::State& state) {
    TextScreen lit = screens().menu;
    TextScreen unlit = lit;
    const TextScreen& other = screens().menuMoved;
    for (int col = 1; col <= 80; ++col) unlit.put(col, 2, other.at(col, 2));
    TerminalRenderer renderer(false);
    std::string out;
    renderer.render(lit, MousePointer{}, TerminalSize{}, out);
    bool on = true;
    std::size_t bytes = 0;
    for (auto _ : state) {
        on = !on;
        out.clear();
        renderer.render(on ? lit : unlit, MousePointer{}, TerminalSize{}, out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_change"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RowAttributeChange);

void BM_FullFrame(benchmark::State& state) {
    TerminalRenderer renderer(false);
    std::string out;
    for (auto _ : state) {
        renderer.invalidate();
        out.clear();
        renderer.render(screens().menu, MousePointer{}, TerminalSize{}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullFrame);

}  // namespace
}  // namespace mrl

BENCHMARK_MAIN();
