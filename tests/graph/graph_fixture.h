#pragma once
// A graph context over the headless display: the program directory is a DOS
// drive mapped onto the build's program directory (where the driver files
// are), LPT1 records what it is sent, the error box records its messages.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/graph_screen.h"
#include "platform/bios/fake_bios.h"
#include "platform/dos/dos.h"
#include "platform/console/headless_display.h"
#include "tests/graphics/kernel_fixture.h"

namespace mrl::testing {

class RecordingPort : public PrinterPort {
public:
    int write(const std::uint8_t* data, std::size_t size) override {
        ++writes;
        if (failAtWrite != 0 && writes >= failAtWrite) return failWith;
        bytes.insert(bytes.end(), data, data + size);
        return 0;
    }
    std::string failureReport() const override { return report; }
    std::vector<std::uint8_t> bytes;
    std::string report;  // what the port tells of a failure
    int writes = 0;
    int failAtWrite = 0;  // 0: never fails
    int failWith = 160;
};

struct GraphWorld {
    explicit GraphWorld(const std::string& adapter = "VGA", const std::string& programDir = MRL_BIN_DIR)
        : console(display),
          dos(makeHostDos(HostDosOptions{"C=/;D=" + programDir, "/", {}, {}, 500})),
          shell(console, *dos, bios),
          state(GraphicsOptions{adapter}),
          graph(shell, state, lpt1) {
        shell.settings.programDirectory = "D:\\";
        graph.errorBox = [this](const std::string& m) { errors.push_back(m); };
    }

    // Starts graphics and draws one chart, the keys ending its wait.
    const Framebuffer& drawChart(const ChartInput& in, std::string_view keys = "\r") {
        display.keys(keys);
        state.chart = in;
        state.chart.letters = letters;
        DrawLetterChart(graph);
        EXPECT_FALSE(display.graphicsWaits().empty());
        return display.graphicsWaits().back();
    }

    HeadlessDisplay display;
    Console console;
    std::unique_ptr<Dos> dos;
    FakeBios bios;
    ShellContext shell;
    RecordingPort lpt1;
    GraphState state;
    GraphContext graph;
    std::vector<std::string> errors;
    std::string letters = "ABCDF";
};

inline ChartInput chartOf(std::vector<std::int16_t> counts, std::int16_t step = 1) {
    ChartInput in;
    in.title = "Subject:  Biology  Period:  3";
    in.subtitle = "Current Grading Period";
    for (std::size_t i = 0; i < counts.size(); ++i) in.counts.counter[i] = counts[i];
    in.largest = in.counts.largest();
    in.tickStep = step;
    return in;
}

}  // namespace mrl::testing

#include "platform/graphics/font8x8.h"

namespace mrl::testing {

// The glyph of `ch`, size 1, horizontal, its top-left corner at (x0, y0).
inline ::testing::AssertionResult glyphAt(const Framebuffer& f, char ch, int x0, int y0, int colour) {
    const Glyph8x8& g = builtinFont8x8()[static_cast<std::uint8_t>(ch)];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = g[static_cast<std::size_t>(y)] & (0x80 >> x);
            const int want = on ? colour : 0;
            if (f.at(x0 + x, y0 + y) != want)
                return ::testing::AssertionFailure() << "'" << ch << "' at (" << x0 << "," << y0 << "): pixel ("
                                                     << x0 + x << "," << y0 + y << ") is " << int(f.at(x0 + x, y0 + y))
                                                     << ", not " << want;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace mrl::testing
