// Starting and closing graphics for a report, the start-up failures, the key
// wait after a chart and the presenter seam the reports use.
#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "graph/chart_presenter.h"
#include "tests/graph/graph_fixture.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::chartOf;
using testing::GraphWorld;

TEST(GraphStart, StartShowsTheFramebufferAndCloseGoesBackToText) {
    GraphWorld w("EGA");
    CloseGraphics(w.graph);  // never started: nothing happens
    EXPECT_FALSE(w.console.inGraphics());
    StartGraphics(w.graph);
    // A reference, so the checks after the second start see what that start wrote.
    const GraphScreen& s = w.state.screen;
    EXPECT_EQ(s.startResult, 0);
    EXPECT_EQ(s.driver, gdriver::Ega);
    EXPECT_EQ(s.mode, gmode::Ega640x350);
    EXPECT_EQ(s.maxX, 639);
    EXPECT_EQ(s.maxY, 349);
    EXPECT_EQ(s.maxColor, 15);
    EXPECT_TRUE(w.console.inGraphics());
    CloseGraphics(w.graph);
    EXPECT_FALSE(w.console.inGraphics());
    EXPECT_FALSE(w.state.kernel.started());

    // The next report starts with the driver and mode found the first time.
    w.state.screen.maxY = 0;
    // maxY was zeroed just before, so the 349 below can only come from this start.
    StartGraphics(w.graph);
    EXPECT_EQ(s.driver, gdriver::Ega);
    EXPECT_EQ(s.maxY, 349);
}

TEST(GraphStart, FailuresShowTheKernelsTextThenTheChartEndsTheProgram) {
    struct Case {
        const char* adapter;
        std::string programDir;
        const char* message;
        int result;
    };
    // A folder without driver files makes the VGA and CGA rows fail on the file. The "none" row
    // gets the real driver folder, so only the adapter can be the cause.
    const testing::TempFolder emptyDir{"mrl-graph-empty"};
    const std::string empty = emptyDir.root().string();
    const Case cases[] = {
        {"VGA", empty, "Device driver file not found (EGAVGA.BGI)", gresult::FileNotFound},
        {"CGA", empty, "Device driver file not found (CGA.BGI)", gresult::FileNotFound},
        {"none", MRL_BIN_DIR, "Graphics hardware not detected", gresult::NotDetected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GraphWorld w(c.adapter, c.programDir);
        StartGraphics(w.graph);
        EXPECT_EQ(w.errors, std::vector<std::string>{c.message});
        EXPECT_EQ(w.state.screen.startResult, c.result);
        EXPECT_FALSE(w.console.inGraphics());
        // Would be consumed if the chart got as far as its key wait; the count of 1 after the
        // catch shows it did not.
        w.display.keys("\r");
        w.state.chart = chartOf({1});
        try {
            DrawLetterChart(w.graph);
            ADD_FAILURE() << "the chart went on";
        } catch (const ProgramExit& e) {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.stdoutText, "BGI Error: Graphics not initialized (use InitGraph)\n");
        }
        EXPECT_EQ(w.display.scriptLeft(), 1u) << "no key was read";
        CloseGraphics(w.graph);
    }
}

TEST(GraphStart, FailureGoesToTheShellsErrorBoxByDefault) {
    const testing::TempFolder emptyDir{"mrl-graph-nodrv"};
    GraphWorld w("VGA", emptyDir.root().string());
    // No error handler is passed here, so the message takes the default route and w.errors plays
    // no part.
    GraphContext plain(w.shell, w.state, w.lpt1);
    // Queued first because the error box waits for a key inside StartGraphics.
    w.display.keys(" ");
    StartGraphics(plain);
    EXPECT_EQ(w.display.bells(), 1);
    ASSERT_EQ(w.display.textWaits().size(), 1u);
    bool shown = false;
    for (int r = 1; r <= 25; ++r)
        shown = shown || w.display.textWaits()[0].rowText(r).find("Device driver file not found (EGAVGA.BGI)") !=
                             std::string::npos;
    EXPECT_TRUE(shown);
    EXPECT_EQ(w.display.scriptLeft(), 0u);
}

TEST(GraphWait, OnlyEnterAndPEndTheWait) {
    struct Case {
        char printMode;
        std::vector<Key> keys;  // the last one ends the wait
        bool prints;
    };
    // Every script is these seven keys and then one ending key, so a wait that stopped early would
    // leave more than the spare Enter.
    const std::vector<Key> ignored = {keys::F1, keys::Escape, keys::Space, keys::ch('x'), keys::Left, keys::CtrlEnter,
                                      Key{0, 0x19} /* Alt+P */};
    auto with = [&](Key last) {
        std::vector<Key> k = ignored;
        k.push_back(last);
        return k;
    };
    // With 'x' the letter P, in either case, ends the wait without printing. With 'E' and 'I' it
    // prints, while Enter under 'E' still prints nothing.
    const Case cases[] = {
        {'x', with(keys::Enter), false}, {'x', with(keys::ch('P')), false}, {'x', with(keys::ch('p')), false},
        {'E', with(keys::Enter), false}, {'E', with(keys::ch('P')), true},  {'I', with(keys::ch('p')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.printMode) + " ends on " + std::to_string(c.keys.back().ch));
        GraphWorld w;
        w.shell.printMode = printerModelOfLetter(c.printMode);
        StartGraphics(w.graph);
        for (Key k : c.keys) w.display.key(k);
        w.display.keys("\r");  // left over: the wait must end before it
        w.state.chart = chartOf({1, 2});
        DrawLetterChart(w.graph);
        EXPECT_EQ(w.display.scriptLeft(), 1u);
        EXPECT_EQ(w.lpt1.bytes.size(), c.prints ? (c.printMode == 'E' ? 38890u : 38895u) : 0u);
        if (c.prints) {
            EXPECT_EQ(w.lpt1.bytes[1], 'A');
            // Compares two truths: byte 3 must be 27 (escape) for 'I' and must be something else
            // for 'E'.
            EXPECT_EQ(w.lpt1.bytes[3] == 27, c.printMode == 'I');
            EXPECT_EQ(w.state.kernel.viewport(), (Viewport{0, 0, 639, 479, true})) << "printing takes the whole screen";
        } else {
            EXPECT_EQ(w.state.kernel.viewport(), (Viewport{41, 23, 618, 456, true})) << "the plot area stays";
        }
        // ASSERT stops at the first leftover pixel instead of reporting up to 307200 of them on a
        // 640 by 480 screen.
        for (std::uint8_t p : w.state.kernel.framebuffer().pixels()) ASSERT_EQ(p, 0) << "cleared after the wait";
    }
}

TEST(ChartPresenters, KernelPresenterDrawsRecordingPresenterKeeps) {
    GraphWorld w;
    KernelChartPresenter real(w.graph);
    real.startGraphics();
    real.showNotice("Sorting....Please Wait");
    // Size 2, colour 15, left-top at (8, 26).
    const Glyph8x8& s = builtinFont8x8()['S'];
    // Each font pixel covers a 2 by 2 block, so halving x and y leads back to the glyph's column
    // and row, with 0x80 as the leftmost bit. Screen pixel (13, 29) has x = 5 and y = 3, so it
    // tests row 1 with 0x80 >> 2 = 0x20.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(w.state.kernel.framebuffer().at(8 + x, 26 + y),
                      (s[static_cast<std::size_t>(y / 2)] & (0x80 >> (x / 2))) ? 15 : 0);
    ChartInput in = chartOf({4, 1});
    w.display.keys("\r");
    real.drawChart(in);
    EXPECT_EQ(w.state.chart, in);
    EXPECT_EQ(w.display.graphicsWaits().size(), 1u);
    real.closeGraphics();
    EXPECT_FALSE(w.console.inGraphics());

    RecordingChartPresenter rec;
    // The calls go through the base interface, as a report makes them; the counts are then read
    // from rec itself.
    ChartPresenter& p = rec;
    p.startGraphics();
    p.drawChart(in);
    in.title = "Overall Summary";
    p.drawChart(in);
    p.closeGraphics();
    EXPECT_EQ(rec.starts, 1);
    EXPECT_EQ(rec.closes, 1);
    ASSERT_EQ(rec.charts.size(), 2u);
    EXPECT_EQ(rec.charts[1].title, "Overall Summary");
}

}  // namespace
}  // namespace mrl
