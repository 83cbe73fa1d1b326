/*
 * Draws one letter-grade chart with no real screen, keyboard or printer and returns the picture.
 * drawSampleChart builds a shell around substitute devices, starts the graphics kernel with driver
 * text held in memory, copies the kernel's limits and the chart's numbers into the shared graph
 * state, then runs DrawLetterChart. The result comes back through the display, which stores the
 * frame it is shown and answers each event read with Enter.
 */
#include "tools/showchart/sample_chart.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "graph/graph_screen.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/dos.h"

namespace mrl {

namespace {

// Matches the name exactly, case included; any other name yields nullopt.
std::optional<std::string> sampleDriverFile(const std::string& name) {
    if (name == "EGAVGA.BGI")
        return "Marklore graphics driver 1\nfile=EGAVGA.BGI\nadapters=EGA,VGA\nmodes=640x350x16,640x480x16\n";
    if (name == "CGA.BGI") return "Marklore graphics driver 1\nfile=CGA.BGI\nadapters=CGA\nmodes=640x200x2\n";
    return std::nullopt;
}

// Keeps the graphics screen the chart waits on and answers its wait with Enter.
class CapturingDisplay final : public Display {
public:
    void showText(const TextScreen&, const MousePointer&) override {}
    // Each call overwrites the stored copy, so the last frame shown is the one returned.
    void showGraphics(const Framebuffer& frame) override { shown = frame; }
    InputEvent readEvent() override { return InputEvent::of(keys::Enter); }
    void bell() override {}
    [[nodiscard]] bool hasMouse() const override { return false; }
    [[nodiscard]] bool isMonochrome() const override { return false; }
    Framebuffer shown;
};

class NoPrinter final : public PrinterPort {
public:
    int write(const std::uint8_t*, std::size_t) override { return 0; }
};

}  // namespace

Framebuffer drawSampleChart(const std::string& adapter, const SampleChart& chart) {
    CapturingDisplay display;
    Console console{display};
    HostDosOptions dosOptions;
    dosOptions.drives = "C=/";
    dosOptions.currentDirectory = "/";
    const std::unique_ptr<Dos> dos = makeHostDos(dosOptions);
    FakeBios bios;
    ShellContext shell{console, *dos, bios};
    NoPrinter lpt1;
    GraphState state{GraphicsOptions{adapter}};
    GraphContext g{shell, state, lpt1};

    GraphicsKernel& kernel = state.kernel;
    int driver = gdriver::Detect, mode = 0;
    if (const int result = kernel.start(driver, mode, sampleDriverFile); result != gresult::Ok)
        throw std::runtime_error(kernel.errorText(result));
    // These limits are read from the kernel, so they are filled in only after a successful start.
    state.screen.driver = static_cast<std::int16_t>(driver);
    state.screen.mode = static_cast<std::int16_t>(mode);
    state.screen.maxX = static_cast<std::uint16_t>(kernel.maxX());
    state.screen.maxY = static_cast<std::uint16_t>(kernel.maxY());
    state.screen.maxColor = static_cast<std::uint16_t>(kernel.maxColor());
    console.setGraphics(&kernel.framebuffer());

    ChartInput& in = state.chart;
    in.title = chart.title;
    in.subtitle = chart.subtitle;
    int largest = 0;
    // Slots are numbered from 1 and entries past the fifth are ignored: the default 8, 7, 8, 0, 1
    // fills slots 1 to 5 and gives a largest of 8. An empty list leaves largest at 0.
    for (std::size_t p = 0; p < chart.counts.size() && p < 5; ++p) {
        in.counts[static_cast<int>(p) + 1] = static_cast<std::int16_t>(chart.counts[p]);
        largest = std::max(largest, chart.counts[p]);
    }
    in.largest = static_cast<std::int16_t>(largest);
    in.tickStep = static_cast<std::int16_t>(chart.tickStep);
    DrawLetterChart(g);
    return display.shown;
}

}  // namespace mrl
