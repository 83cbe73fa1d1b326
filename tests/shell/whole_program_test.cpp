// Whole runs of the graph program in-process: menu, set-up, class choice,
// charts on the graphics screen, printing, and back to the menu.
#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "formats/data_files.h"

namespace mrl {
namespace {

using testing::Machine;

constexpr std::size_t kDumpBytes = 38890;  // one 640x480 screen in Epson mode

// Two classes, a summary file, and the graphics driver files beside the program.
void writeTwoClasses(const Machine& m) {
    for (const char* driver : {"EGAVGA.BGI", "CGA.BGI"})
        std::filesystem::copy_file(std::filesystem::path(MRL_BIN_DIR) / driver, m.tmp.root() / "PROG" / driver);
    const auto data = m.tmp.root() / "DATA";
    datafiles::ScoringIndex index;
    index.slots.push_back({"ALGEBRA1", {{"TESTS", 100}}});
    index.slots.push_back({"BIOLOGY", {{"TESTS", 100}}});
    datafiles::writeScoringIndex(data / "Scoring.!!!", index);
    for (const char* name : {"ALGEBRA1", "BIOLOGY"}) {
        datafiles::ClassFile cls;
        cls.subject = name;
        cls.period = "2";
        cls.assignments = {{"Test 1", "TESTS"}};
        cls.students = {{"Ann", {95}}, {"Bo", {81}}, {"Cy", {40}}};
        datafiles::writeClassFile(data / name, cls);
    }
    datafiles::writePeriodSummary(data / "YearEnd.!01", {{"ALGEBRA1", "2", {{"Ann", 90}, {"Bo", 70}}}});
}

TEST(WholeProgram, PrintingAChartSendsItsDumpAndTheReportGoesOn) {
    Machine m;
    writeTwoClasses(m);
    // c; mark both classes; Enter; yes to printing; E; the key after the
    // printing notes; on the first chart an ignored key, then P; Enter on the
    // second and the overall chart; Escape at the menu.
    m.display.keys("c").key(keys::Space).key(keys::Down).key(keys::Space).key(keys::Enter);
    m.display.key(keys::Enter).keys("e\r").key(keys::Enter);
    m.display.keys("xP\r\r").key(keys::Escape);
    EXPECT_EQ(runMrlgraph(m.start(), {"C:\\DATA"}), 0);
    // The first chart waits twice (x is ignored), then the second and the overall chart.
    EXPECT_EQ(m.display.graphicsWaits().size(), 4u);
    EXPECT_EQ(m.lpt1.bytes().size(), kDumpBytes);
    ASSERT_GE(m.lpt1.bytes().size(), 5u);
    EXPECT_EQ(std::vector<std::uint8_t>(m.lpt1.bytes().begin(), m.lpt1.bytes().begin() + 5),
              (std::vector<std::uint8_t>{27, 65, 8, 13, 10}));
    EXPECT_FALSE(m.display.lastWasGraphics());
    EXPECT_EQ(m.currentDirectory(), "C:\\START");
}

TEST(WholeProgram, EveryReportRunsToItsLastChartAndBackToTheMenu) {
    Machine m;
    writeTwoClasses(m);
    // Current: Ctrl+Enter marks both, no printing: 3 charts.
    m.display.keys("c").key(keys::CtrlEnter).key(keys::Enter).keys("n").keys("\r\r\r");
    // Breakdown of period 1: one class and the overall chart.
    m.display.keys("p").keys("n").keys("1\r").keys("\r\r");
    // Year to date: both classes chosen, only ALGEBRA1 has records: 2 charts.
    m.display.keys("y").key(keys::CtrlEnter).key(keys::Enter).keys("n").keys("\r\r");
    m.display.key(keys::Escape);
    EXPECT_EQ(runMrlgraph(m.start(), {"C:\\DATA"}), 0);
    EXPECT_EQ(m.display.graphicsWaits().size(), 7u);
    EXPECT_TRUE(m.lpt1.bytes().empty());
    EXPECT_EQ(m.display.scriptLeft(), 0u);
    EXPECT_NE(m.display.row(1).find("MRL Graph -- Main Menu"), std::string::npos);
}

}  // namespace
}  // namespace mrl
