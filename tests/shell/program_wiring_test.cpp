// The menu's entries lead into the real reports through the program context.
#include <gtest/gtest.h>

#include "base/program_exit.h"
#include "shell_fixture.h"
#include "tools/datafiles/data_files.h"

namespace mrl {
namespace {

using testing::Machine;

bool shows(const TextScreen& s, const std::string& text) {
    for (int r = 1; r <= TextScreen::kHeight; ++r)
        if (s.rowText(r).find(text) != std::string::npos) return true;
    return false;
}

TEST(ProgramWiring, WithoutAScoringIndexEveryReportReturnsToTheMenuSilently) {
    Machine m;
    m.display.keys("cpy").key(keys::Escape);
    EXPECT_EQ(runMrlgraph(m.start(), {"C:\\DATA"}), 0);
    const auto& waits = m.display.textWaits();
    ASSERT_EQ(waits.size(), 4u);
    // The menu is back each time (the highlight stays on the entry picked).
    for (const TextScreen& s : waits)
        for (int r = 5; r <= TextScreen::kHeight; ++r) EXPECT_EQ(s.rowText(r), waits[0].rowText(r)) << r;
    EXPECT_EQ(m.display.bells(), 0);
}

TEST(ProgramWiring, CurrentReportOpensTheClassChoiceWithHelp) {
    Machine m;
    datafiles::ScoringIndex index;
    index.slots.push_back({"ALGEBRA1", {{"TESTS", 100}}});
    datafiles::writeScoringIndex(m.tmp.root() / "DATA" / "Scoring.!!!", index);
    std::vector<bool> pickList, help;
    m.display.onWait = [&](const HeadlessDisplay& d) {
        pickList.push_back(shows(d.lastText(), "ALGEBRA1"));
        help.push_back(shows(d.lastText(), " HELP Topic Index "));
    };
    // c: the class choice; F1 there opens the run's help, Escape closes it;
    // Escape abandons the choice (the report ends); Escape ends the program.
    m.display.keys("c").key(keys::F1).key(keys::Escape).key(keys::Escape).key(keys::Escape);
    EXPECT_EQ(runMrlgraph(m.start(), {"C:\\DATA"}), 0);
    ASSERT_EQ(pickList.size(), 5u);
    EXPECT_FALSE(pickList[0]);
    EXPECT_TRUE(pickList[1]);
    EXPECT_TRUE(pickList[3]);  // back from help
    EXPECT_FALSE(pickList[4]);
    EXPECT_EQ(help, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(m.currentDirectory(), "C:\\START");
}

}  // namespace
}  // namespace mrl
