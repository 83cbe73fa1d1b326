// Drawing one chart into the framebuffer (13 bars, the whole layout) and
// producing one printer dump of a 640x480 screen.
#include <benchmark/benchmark.h>

#include "graph/graph_screen.h"
#include "printing/chart_dump.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/dos.h"

namespace {

using namespace mrl;

// Answers every wait with Enter and keeps nothing.
class EnterDisplay : public Display {
public:
    void showText(const TextScreen&, const MousePointer&) override {}
    void showGraphics(const Framebuffer&) override {}
    InputEvent readEvent() override { return InputEvent::of(keys::Enter); }
    void bell() override {}
    [[nodiscard]] bool hasMouse() const override { return false; }
    [[nodiscard]] bool isMonochrome() const override { return false; }
};

class CountingPort : public PrinterPort {
public:
    // Adds up only the size and never looks at the data, so the dump's timing holds no device
    // output.
    int write(const std::uint8_t*, std::size_t size) override {
        bytes += size;
        return 0;
    }
    std::size_t bytes = 0;
};

// Members are built in declaration order, and later ones take earlier ones: console takes display,
// shell takes console, dos and bios, graph takes shell, state and lpt1. Moving one above something
// it uses would hand over an object not yet built.
struct World {
    EnterDisplay display;
    Console console{display};
    std::unique_ptr<Dos> dos = makeHostDos(HostDosOptions{std::string("C=/;D=") + MRL_BIN_DIR, "/", {}, {}, 500});
    FakeBios bios;
    ShellContext shell{console, *dos, bios};
    CountingPort lpt1;
    GraphState state;
    GraphContext graph{shell, state, lpt1};
    World() {
        // D: is the drive that the host options above map to MRL_BIN_DIR.
        shell.settings.programDirectory = "D:\\";
        StartGraphics(graph);
        ChartInput& in = state.chart;
        in.letters = "ABCDEFGHIJKLM";
        in.title = "Subject:  Biology  Period:  3";
        in.subtitle = "Current Grading Period";
        // Counts start at index 1 and run 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 0, 3, 6, so the chart has
        // uneven bars and one empty one.
        for (int p = 1; p <= 13; ++p) in.counts[p] = static_cast<std::int16_t>(p * 3 % 11);
        // Has to follow the loop that fills the counts; here it comes to 10.
        in.largest = in.counts.largest();
        in.tickStep = 1;
    }
};

void BM_DrawOneChart(benchmark::State& st) {
    World w;
    for (auto _ : st) {
        DrawLetterChart(w.graph);
        benchmark::DoNotOptimize(w.state.kernel.framebuffer().pixels().data());
    }
}
BENCHMARK(BM_DrawOneChart)->Unit(benchmark::kMicrosecond);

void BM_PrinterDump(benchmark::State& st) {
    World w;
    // A screen with something on it: patterned bars, a frame and text.
    GraphicsKernel& k = w.state.kernel;
    k.rectangle(0, 12, 639, 467);
    for (int i = 0; i < 13; ++i) {
        k.setFillStyle(kBarFillPatterns[static_cast<std::size_t>(i)], i + 1);
        // Bar 0 spans x 73 to 110 from y 100, bar 12 x 553 to 590 from y 340, so all stay inside
        // the frame.
        k.bar(73 + 40 * i, 100 + 20 * i, 110 + 40 * i, 423);
    }
    k.outTextXY(100, 2, "Marklore  --  Subject:  Biology  Period:  3");
    for (auto _ : st) PrintGraph(k, w.lpt1, PrinterModel::EpsonFx);
    // The port adds up over all iterations, so the division gives the bytes of one dump; each call
    // has its own World and starts from zero.
    st.counters["bytes"] = static_cast<double>(w.lpt1.bytes) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_PrinterDump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
