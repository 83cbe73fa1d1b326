// The set-up screen of every report: scoring index, class choice, print mode.
#include "shell/report_setup.h"

#include <gtest/gtest.h>

#include <memory>

#include "formats/data_files.h"
#include "reports/report_context.h"
#include "reports/teacher_report_dialogs.h"

#include "shell/command_line.h"
#include "shell_fixture.h"

namespace mrl {
namespace {

using testing::Machine;

// Thirty characters long; the column check in the title test depends on that length.
constexpr std::string_view kTitle = "Current Grade Average Graphics";

// The teacher's screens, counting the class choices and the missing index
// instead of showing the pick list and the index's message box.
struct CountingDialogs : TeacherReportDialogs {
    using TeacherReportDialogs::TeacherReportDialogs;
    int selections = 0;
    int missingIndex = 0;
    // The answer chooseClasses gives; false plays a teacher who abandons the choice.
    bool classesChosen = true;
    // Returns without waiting for a key, so the scripted keys go to the print question and what
    // follows it.
    bool chooseClasses() override {
        ++selections;
        return classesChosen;
    }
    void scoringIndexNotLoaded() override { ++missingIndex; }
};

// One set-up on a machine of its own. Script the keys and change the flags, BIOS or port first,
// then call run(). The dialogs are declared after the machine and so are destroyed before it,
// which matters because they are built on its shell and class data.
struct SetupRun {
    Machine m;
    std::unique_ptr<CountingDialogs> dialogs;
    bool indexLoads = true;

    SetupRun() {
        m.start();
        // Names the folder in which run() puts the scoring index.
        ReadCommandLine(m.shell(), {"C:\\DATA"});
        m.shell().printMode = PrinterModel::IbmGraphics;  // what a failed set-up leaves
        dialogs = std::make_unique<CountingDialogs>(m.shell(), m.program->classData);
    }
    // Writes a one-class index unless indexLoads is false, and does so before ReportSetup, which
    // looks for it. The result is what ReportSetup returns: false ends the report, true lets it go
    // on, with or without printing.
    bool run(bool skipClassSelection = false) {
        if (indexLoads) {
            datafiles::ScoringIndex index;
            index.slots.push_back({"MATH1", {{"TESTS", 100}}});
            datafiles::writeScoringIndex(m.tmp.root() / "DATA" / "Scoring.!!!", index);
        }
        ProgramContext& p = *m.program;
        ReportContext ctx(p.shell, p.classData, p.reportState, p.graph.chart, p.charts, *dialogs);
        return ReportSetup(ctx, kTitle, skipClassSelection);
    }
    HeadlessDisplay& display() { return m.display; }
    // The PrintMode as its letter: E, I, or x for no printing.
    char mode() { return m.shell().printMode ? modelInfo(*m.shell().printMode).letter : 'x'; }
    int selections() const { return dialogs->selections; }
};

// Without an index the set-up returns false before the class choice and the print question,
// leaving the title on the screen and the print mode as it was.
TEST(ReportSetup, TitleScreenAndMissingIndex) {
    SetupRun r;
    r.indexLoads = false;
    EXPECT_FALSE(r.run());
    EXPECT_EQ(r.mode(), 'I');  // unchanged
    EXPECT_EQ(r.dialogs->missingIndex, 1);
    EXPECT_EQ(r.selections(), 0);
    const TextScreen& s = r.m.program->console.screen();
    // substr counts from 0 and at() from 1, so offset 29 here is column 30 below. Checking column
    // 29 as well pins the left edge of the highlight.
    EXPECT_EQ(s.rowText(1).substr(29, 8), "Marklore");
    EXPECT_EQ(s.at(30, 1).attr, 0x4F);
    EXPECT_EQ(s.at(29, 1).attr, 0x1E);
    // (82 - 30) div 2 = column 26.
    EXPECT_EQ(s.rowText(2).substr(25, kTitle.size()), kTitle);
    EXPECT_EQ(s.at(26, 2).attr, 0x4F);
    EXPECT_EQ(s.at(25, 2).attr, 0x1E);
    EXPECT_EQ(s.at(80, 25).attr, 0x1E);
    // The counter stands in for the message box, so no key is waited for and no script is needed.
    EXPECT_EQ(r.display().waits(), 0);
}

TEST(ReportSetup, ClassSelection) {
    {
        SetupRun r;  // abandoned
        // An abandoned choice must make the whole set-up fail, after asking once.
        r.dialogs->classesChosen = false;
        EXPECT_FALSE(r.run());
        EXPECT_EQ(r.selections(), 1);
    }
    {
        SetupRun r;  // skipped: only the index is loaded, then the print question
        // Were the choice asked for in spite of the skip, this false would fail the run.
        r.dialogs->classesChosen = false;
        r.display().keys("n");
        EXPECT_TRUE(r.run(true));
        EXPECT_EQ(r.selections(), 0);
        EXPECT_EQ(r.dialogs->missingIndex, 0);
        EXPECT_EQ(r.mode(), 'x');
    }
    {
        SetupRun r;  // skipped, index missing
        // Skipping the class choice does not skip the index: its absence still ends the set-up.
        r.indexLoads = false;
        EXPECT_FALSE(r.run(true));
        EXPECT_EQ(r.dialogs->missingIndex, 1);
    }
}

// In each case the run succeeds, because printing is optional. The last case shows the retry: q
// and 5 are each refused after Enter, i is taken, and k answers the wait after the closing lines.
// An empty script at the end proves that the number of waits is right.
TEST(ReportSetup, PrintQuestionAndPrinterType) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        char mode;
        bool closingLines;
    } cases[] = {
        {"no", {keys::ch('n')}, 'x', false},
        {"Escape", {keys::Escape}, 'x', false},
        {"yes, e", {keys::ch('y'), keys::ch('e'), keys::Enter, keys::ch(' ')}, 'E', true},
        {"Enter (default yes), I", {keys::Enter, keys::ch('I'), keys::Enter, keys::Enter}, 'I', true},
        {"yes, Enter on the empty field", {keys::ch('y'), keys::Enter}, 'x', false},
        {"yes, Escape in the field", {keys::ch('y'), keys::Escape}, 'x', false},
        {"yes, other letters retried", {keys::ch('Y'), keys::ch('q'), keys::Enter, keys::ch('5'), keys::Enter,
                                        keys::ch('i'), keys::Enter, keys::ch('k')},
         'I', true},
    };
    for (const Case& c : cases) {
        SetupRun r;
        for (Key k : c.keys) r.display().key(k);
        EXPECT_TRUE(r.run()) << c.name;
        EXPECT_EQ(r.mode(), c.mode) << c.name;
        EXPECT_EQ(r.display().scriptLeft(), 0u) << c.name;
        const TextScreen& s = r.m.program->console.screen();
        EXPECT_EQ(s.rowText(16).starts_with("After the display of a graph"), c.closingLines) << c.name;
        // Row 15 is where the not-ready tests below find the way-out hint; with a ready printer it
        // must stay away.
        EXPECT_EQ(s.rowText(15).find("ESCAPE"), std::string::npos) << c.name;
    }
}

// The hook sees the screen at each wait, before the key is handed over. The four keys y, e, Enter
// and space therefore give the question, the empty field, the field with its letter, and the
// closing lines.
TEST(ReportSetup, PrinterTypeScreen) {
    SetupRun r;
    std::vector<TextScreen> screens;
    r.display().onWait = [&](const HeadlessDisplay& d) { screens.push_back(d.lastText()); };
    r.display().keys("ye").key(keys::Enter).keys(" ");
    ASSERT_TRUE(r.run());
    // Stops the test here on a wrong count, since the checks below index up to screens[3].
    ASSERT_EQ(screens.size(), 4u);
    // The question in the middle of the cleared screen.
    EXPECT_NE(screens[0].rowText(12).find("Do you want to be able to print selected graphics? [Y] "), std::string::npos);
    const TextScreen& field = screens[1];
    EXPECT_EQ(field.rowText(8), "You can only print graphics if your printer is compatible with the Epson FX,    ");
    EXPECT_EQ(field.rowText(9).substr(0, 63), "IBM Graphics, or IBM Proprinter 9-pin dot matrix graphics mode.");
    EXPECT_EQ(field.rowText(11).substr(0, 22), "Enter \"E\" for Epson FX");
    EXPECT_EQ(field.rowText(12).substr(6, 31), "\"I\" for IBM Graphics/Proprinter");
    EXPECT_EQ(field.rowText(13).substr(6, 44), "or press ENTER to skip graphics printing ==>");
    EXPECT_EQ(field.at(9, 8).attr, 0x1E);
    // The typed letter shows upper-cased in the field at column 52.
    EXPECT_EQ(screens[2].at(52, 13).ch, 'E');
    const TextScreen& last = screens[3];
    const std::string closing = "After the display of a graph on the screen, press \"P\" to print it, or";
    EXPECT_EQ(last.rowText(16), closing + std::string(80 - closing.size(), ' '));
    EXPECT_EQ(last.rowText(17).substr(0, 53), "press ENTER to go to the next graph without printing.");
    EXPECT_EQ(last.at(1, 17).attr, 0x1E);
}

// The keys a and b each dismiss a not-ready box, and the space answers the closing lines. The
// printer recovers while the second box is up, so the check after b succeeds and no third box or
// bell follows.
TEST(ReportSetup, PrinterNotReadyUntilItIs) {
    SetupRun r;
    r.m.bios.statuses[0] = printerStatus::OutOfPaper;
    int boxes = 0;
    r.display().onWait = [&](const HeadlessDisplay& d) {
        // The question, the letter field and the closing lines wait too; those waits are passed
        // over.
        if (d.row(12).find("Printer is not ready.  Press any key...") == std::string::npos) return;
        EXPECT_EQ(d.row(15).substr(0, kPrinterWayOut.size()), kPrinterWayOut);
        // Changed during the wait and before its key is delivered, so the next readiness check
        // already sees the new status.
        if (++boxes == 2) r.m.bios.statuses[0] = 0x90;
    };
    r.display().keys("ye").key(keys::Enter).keys("ab").keys(" ");
    EXPECT_TRUE(r.run());
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(r.mode(), 'E');
    EXPECT_EQ(r.display().bells(), 2);
    EXPECT_EQ(r.display().scriptLeft(), 0u);
    const TextScreen& s = r.m.program->console.screen();
    EXPECT_TRUE(s.rowText(16).starts_with("After the display"));
    // The hint about the message goes with the message.
    EXPECT_EQ(s.rowText(15), std::string(80, ' '));
    EXPECT_EQ(s.at(1, 15).attr, 0x1E);
}

TEST(ReportSetup, EscapeAtTheNotReadyBoxGoesOnWithoutPrinting) {
    struct Case {
        int printers;
        std::int16_t port;
        std::uint8_t status;
    } cases[] = {{1, 0, printerStatus::TimeOut}, {1, 0, printerStatus::IoError}, {1, 1, 0x90}, {0, 0, 0x90}};
    for (const Case& c : cases) {
        SetupRun r;
        r.m.bios = FakeBios(c.printers, c.status);
        r.m.shell().printer.port = c.port;
        r.display().keys("yi").key(keys::Enter).keys("a").key(keys::Escape);
        EXPECT_TRUE(r.run());
        EXPECT_EQ(r.mode(), 'x');
        EXPECT_EQ(r.display().scriptLeft(), 0u);
        EXPECT_EQ(r.display().bells(), 2);
        const TextScreen& s = r.m.program->console.screen();
        // After Escape the hint stays on row 15, whereas a printer that becomes ready has the row
        // cleared.
        EXPECT_EQ(s.rowText(15).substr(0, kPrinterWayOut.size()), kPrinterWayOut);
        EXPECT_FALSE(s.rowText(16).starts_with("After the display"));
        EXPECT_EQ(s.rowText(12).find("Printer is not ready"), std::string::npos);  // the box is closed
    }
}

}  // namespace
}  // namespace mrl
