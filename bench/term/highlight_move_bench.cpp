// The cost of the commonest screen update: a menu highlight bar of 43 cells
// moving one row (two rows change), and one row of 43 cells changing
// attribute, after a full first frame. Reports the bytes sent per update.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/term/terminal_renderer.h"

namespace mrl {
namespace {

TextScreen menuScreen() {
    TextScreen s;
    s.fill(1, 1, 80, 25, ' ', 0x37);
    s.fill(2, 2, 44, 4, ' ', 0x1F);
    s.write(2, 2, "display Current grade average graphs", 0x1F);
    s.write(2, 3, "display Prior period grade average graphs", 0x1F);
    s.write(2, 4, "display Year-end grade average graphs", 0x1F);
    return s;
}

void highlightRow(TextScreen& s, int row, std::uint8_t attr) {
    for (int col = 2; col <= 44; ++col) s.put(col, row, Cell{s.at(col, row).ch, attr});
}

void BM_HighlightMove(benchmark::State& state) {
    const bool mono = state.range(0) != 0;
    TerminalRenderer renderer(mono);
    TextScreen s = menuScreen();
    std::string out;
    renderer.render(s, MousePointer{}, TerminalSize{}, out);
    state.counters["first_frame_bytes"] = static_cast<double>(out.size());
    int row = 2;
    highlightRow(s, row, 0x70);
    renderer.render(s, MousePointer{}, TerminalSize{}, out);
    std::size_t bytes = 0;
    for (auto _ : state) {
        highlightRow(s, row, 0x1F);
        row = row == 4 ? 2 : row + 1;
        highlightRow(s, row, 0x70);
        out.clear();
        renderer.render(s, MousePointer{}, TerminalSize{}, out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_move"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HighlightMove)->Arg(0)->Arg(1)->ArgName("mono");

// One row of 43 cells changing attribute and back, alternately.
void BM_RowAttributeChange(benchmark::State& state) {
    TerminalRenderer renderer(false);
    TextScreen s = menuScreen();
    std::string out;
    renderer.render(s, MousePointer{}, TerminalSize{}, out);
    bool lit = false;
    std::size_t bytes = 0;
    for (auto _ : state) {
        lit = !lit;
        highlightRow(s, 3, lit ? 0x70 : 0x1F);
        out.clear();
        renderer.render(s, MousePointer{}, TerminalSize{}, out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_change"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RowAttributeChange);

void BM_FullFrame(benchmark::State& state) {
    TerminalRenderer renderer(false);
    TextScreen s = menuScreen();
    std::string out;
    for (auto _ : state) {
        renderer.invalidate();
        out.clear();
        renderer.render(s, MousePointer{}, TerminalSize{}, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullFrame);

}  // namespace
}  // namespace mrl

BENCHMARK_MAIN();
