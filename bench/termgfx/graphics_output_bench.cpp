// Showing the demo data's first chart each way, at the terminal sizes of a
// small, a middling and a large window, through the pictures the terminal
// display uses (a protocol's writer behind its presenter, with the size
// limits the program keeps): time, and the bytes that go to the terminal
// (counter "bytes"). A fresh presenter each time, as at a chart's first
// drawing (a presenter does not send a frame the terminal shows already).
#include <benchmark/benchmark.h>

#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/png_snapshot.h"
#include "tools/showchart/sample_chart.h"

namespace {

const mrl::Framebuffer& chart() {
    static const mrl::Framebuffer frame = mrl::drawSampleChart("VGA");
    return frame;
}

// PNG bytes against time for each zlib level (the kitty picture's choice).
void BM_PngLevel(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = mrl::encodePng(chart(), static_cast<int>(state.range(0)));
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngLevel)->DenseRange(1, 9)->Unit(benchmark::kMicrosecond);

void BM_Present(benchmark::State& state, mrl::GraphicsProtocol protocol, mrl::TerminalSize size) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto pictures = mrl::picturesFor(protocol);
        std::string out = pictures->present(chart(), size);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

using mrl::GraphicsProtocol;
using mrl::TerminalSize;
// 8x20-pixel cells: 80x25 holds 640x480 unscaled (the last row stays free).
BENCHMARK_CAPTURE(BM_Present, sixel_80x25, GraphicsProtocol::Sixel, TerminalSize{80, 25, 640, 500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, sixel_120x40, GraphicsProtocol::Sixel, TerminalSize{120, 40, 960, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, sixel_200x60, GraphicsProtocol::Sixel, TerminalSize{200, 60, 1600, 1200})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, kitty_80x25, GraphicsProtocol::Kitty, TerminalSize{80, 25, 640, 500})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, kitty_120x40, GraphicsProtocol::Kitty, TerminalSize{120, 40, 960, 800})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, kitty_200x60, GraphicsProtocol::Kitty, TerminalSize{200, 60, 1600, 1200})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, blocks_80x25, GraphicsProtocol::Blocks, TerminalSize{80, 25})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, blocks_120x40, GraphicsProtocol::Blocks, TerminalSize{120, 40})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, blocks_200x60, GraphicsProtocol::Blocks, TerminalSize{200, 60})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
