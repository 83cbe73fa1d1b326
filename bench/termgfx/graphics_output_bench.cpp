// Encoding one 640x480 chart screen for each way of showing it: time, and the
// bytes that go to the terminal (counter "bytes").
#include <benchmark/benchmark.h>

#include "platform/termgfx/graphics_output.h"
#include "platform/termgfx/png_snapshot.h"
#include "tools/showchart/sample_chart.h"

namespace {

const mrl::Framebuffer& chart() {
    static const mrl::Framebuffer frame = mrl::drawSampleChart("VGA");
    return frame;
}

void BM_Png(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = mrl::encodePng(chart());
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Png);

void BM_Render(benchmark::State& state, mrl::GraphicsProtocol protocol, mrl::TerminalSize size) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = mrl::renderGraphics(protocol, chart(), size);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_Render, kitty_80x25, mrl::GraphicsProtocol::Kitty, mrl::TerminalSize{80, 25});
BENCHMARK_CAPTURE(BM_Render, sixel_native, mrl::GraphicsProtocol::Sixel, mrl::TerminalSize{80, 25});
BENCHMARK_CAPTURE(BM_Render, sixel_fit_480x300, mrl::GraphicsProtocol::Sixel, mrl::TerminalSize{80, 25, 480, 300});
BENCHMARK_CAPTURE(BM_Render, blocks_80x25, mrl::GraphicsProtocol::Blocks, mrl::TerminalSize{80, 25});
BENCHMARK_CAPTURE(BM_Render, blocks_200x60, mrl::GraphicsProtocol::Blocks, mrl::TerminalSize{200, 60});

}  // namespace

BENCHMARK_MAIN();
