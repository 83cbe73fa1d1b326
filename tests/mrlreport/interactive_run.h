#pragma once
// The graph program run in-process over the headless display, the way a
// teacher runs a report with printing on: every chart it waits on is kept
// with the ChartInput it drew, the screen it showed and the printer bytes
// that P sent for it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"

namespace mrl::testing {

struct ShownChart {
    ChartInput input;
    std::string letterSet;
    Framebuffer frame;
    std::vector<std::uint8_t> printout;
};

enum class Report { Current, Period, Year };

// Runs one report on the data folder `data` (its files are copied into the
// machine's C:\DATA) with print mode E, every class chosen and P pressed at
// every chart; then Escape at the menu.
inline std::vector<ShownChart> runInteractiveReport(const std::filesystem::path& data, Report report, int period = 0) {
    Machine m;
    for (const char* driver : {"EGAVGA.BGI", "CGA.BGI"})
        std::filesystem::copy_file(std::filesystem::path(MRL_BIN_DIR) / driver, m.tmp.root() / "PROG" / driver);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        std::filesystem::copy_file(entry.path(), m.tmp.root() / "DATA" / entry.path().filename());

    // The set-up: the report's letter, every class marked (Ctrl+Enter), yes
    // to printing, Epson, the key after the printing notes.
    HeadlessDisplay& d = m.display;
    if (report == Report::Current) d.keys("c").key(keys::CtrlEnter).key(keys::Enter);
    if (report == Report::Period) d.keys("p");
    if (report == Report::Year) d.keys("y").key(keys::CtrlEnter).key(keys::Enter);
    d.keys("y").keys("e\r").key(keys::Enter);
    if (report == Report::Period) d.keys(std::to_string(period) + "\r");

    std::vector<ShownChart> charts;
    std::vector<std::size_t> printedBefore;  // printer bytes before each chart's P
    bool done = false;
    d.onWait = [&](const HeadlessDisplay& shown) {
        if (d.scriptLeft() > 0) return;
        if (shown.lastWasGraphics()) {
            ShownChart c;
            c.input = m.program->graph.chart;
            c.letterSet = m.program->classData.scale.letterSet.str();
            c.frame = shown.graphicsWaits().back();
            charts.push_back(std::move(c));
            printedBefore.push_back(m.lpt1.bytes().size());
            d.keys("P");
        } else if (!done) {
            done = true;  // back at the menu
            d.key(keys::Escape);
        }
    };
    EXPECT_EQ(runMrlgraph(m.start(), {"C:\\DATA"}), 0);
    printedBefore.push_back(m.lpt1.bytes().size());
    for (std::size_t i = 0; i < charts.size(); ++i)
        charts[i].printout.assign(m.lpt1.bytes().begin() + static_cast<std::ptrdiff_t>(printedBefore[i]),
                                  m.lpt1.bytes().begin() + static_cast<std::ptrdiff_t>(printedBefore[i + 1]));
    return charts;
}

}  // namespace mrl::testing
