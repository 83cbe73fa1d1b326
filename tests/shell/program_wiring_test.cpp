// The menu's entries lead into the real reports through the program context.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/program_exit.h"
#include "shell_fixture.h"
#include "formats/data_files.h"

namespace mrl {
namespace {

using testing::Machine;

bool shows(const TextScreen& s, const std::string& text) {
    for (int r = 1; r <= TextScreen::kHeight; ++r)
        if (s.rowText(r).find(text) != std::string::npos) return true;
    return false;
}

TEST(ProgramWiring, AReportWithNothingToReadSaysSoOnceAndReturnsToTheMenu) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& data)> prepare;
        std::string box;   // the box of C and Y
        std::string boxP;  // the box of P, which chooses no classes
    };
    const std::vector<Case> cases = {
        {"no scoring index", [](const std::filesystem::path&) {},
         "No scoring index Scoring.!!! in C:\\DATA", "No scoring index Scoring.!!! in C:\\DATA"},
        {"a scoring index of the wrong size",
         [](const std::filesystem::path& data) {  // one record short
             datafiles::writeScoringIndex(data / "Scoring.!!!", datafiles::ScoringIndex{});
             std::filesystem::resize_file(data / "Scoring.!!!", 15 * 201);
         },
         "Scoring.!!! in C:\\DATA is not a whole scoring index", "Scoring.!!! in C:\\DATA is not a whole scoring index"},
        {"no used class slot",
         [](const std::filesystem::path& data) { datafiles::writeScoringIndex(data / "Scoring.!!!", datafiles::ScoringIndex{}); },
         "Scoring.!!! in C:\\DATA names no class grading file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        c.prepare(m.tmp.root() / "DATA");
        std::vector<std::string> boxes;
        m.display.onWait = [&](const HeadlessDisplay& d) { boxes.push_back(d.lastText().rowText(12)); };
        // C, P and Y each, a key for each box there is, then Escape ends the program.
        const bool periodHasBox = !c.boxP.empty();
        m.display.keys("c").key(keys::Space).keys("p");
        if (periodHasBox) m.display.key(keys::Space);
        m.display.keys("y").key(keys::Space).key(keys::Escape);
        ProgramContext& ctx = m.start();
        if (!periodHasBox) ctx.reports[1].run = {};  // its own messages are its own
        EXPECT_EQ(runMrlgraph(ctx, {"C:\\DATA"}), 0);
        EXPECT_EQ(m.display.scriptLeft(), 0u);
        const std::vector<std::string> want = periodHasBox
            ? std::vector<std::string>{"", c.box, "", c.boxP, "", c.box, ""}
            : std::vector<std::string>{"", c.box, "", "", c.box, ""};
        ASSERT_EQ(boxes.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            if (want[i].empty()) {
                EXPECT_EQ(boxes[i].find("Scoring.!!!"), std::string::npos) << i << ": " << boxes[i];
            } else {
                EXPECT_NE(boxes[i].find(want[i]), std::string::npos) << i << ": " << boxes[i];
            }
        }
        EXPECT_EQ(m.display.bells(), periodHasBox ? 3 : 2);
    }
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
