// Printing from the graph program on a real terminal (tmux), with printer
// commands and devices that fail: the run-time error report after the
// terminal is given back, the command's own message on standard error, the
// report's exit code; a command that cannot be found is "not ready" at the
// set-up; a command that collects every chart gets each dump byte for byte.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"
#include "tests/support/required_tool.h"

namespace mrl {
namespace {

using testing::readFile;
using testing::shellQuote;
using testing::TempFolder;
using testing::TmuxSession;

namespace fs = std::filesystem;

// The demo data as a DOS path on drive C (the host's root).
std::string demoDirectory() {
    std::string dos = "C:" + std::string(MRL_DEMO_DIR);
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

std::string snapshotName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "chart-%04d.png", n);
    return name;
}

// mrlgraph on the demo data with LPT1 set as given; its standard error and
// exit code land in files of the temp folder.
struct PrintingRun {
    TempFolder folder{"mrl-print-e2e"};
    fs::path shots = folder.root() / "shots", errors = folder.root() / "stderr", exitFile = folder.root() / "exit-code";
    std::unique_ptr<TmuxSession> tmux;

    explicit PrintingRun(const std::string& lpt1) {
        const fs::path program = fs::path(MRL_BIN_DIR) / "mrlgraph";
        const std::string command = "cd " + shellQuote(folder.root().string()) +
                                    " && env TERM=xterm-256color MRL_GRAPHICS=blocks MRL_DRIVES=C=/ MRL_LPT1=" +
                                    shellQuote(lpt1) + " MRL_SNAPSHOT_DIR=" + shellQuote(shots.string()) + " " +
                                    shellQuote(program.string()) + " " + shellQuote(demoDirectory()) + " 2> " +
                                    shellQuote(errors.string());
        tmux = std::make_unique<TmuxSession>(testing::recordingExitCode(command, exitFile));
    }

    void waitFor(std::initializer_list<std::string> texts) {
        if (!tmux->waitFor(texts)) throw std::runtime_error("waited in vain for \"" + *texts.begin() + "\":\n" + tmux->screen());
    }
    // The breakdown report of period 1, with printing chosen in mode E, up
    // to the printer readiness test.
    void chooseEpsonPrinting() {
        waitFor({"MRL Graph -- Main Menu"});
        tmux->type("p");
        waitFor({"Do you want to be able to print selected graphics?"});
        tmux->key("Enter");
        waitFor({"or press ENTER to skip graphics printing ==>"});
        tmux->type("e");
        tmux->key("Enter");
    }
    void askPeriodOne() {
        waitFor({"Enter the Grading Period Number for your graph:"});
        tmux->type("1");
        tmux->key("Enter");
    }
    // Waits for chart n to be on the screen (its snapshot written), or the menu.
    bool chart(int n) {
        return tmux->waitFor([&](const std::vector<std::string>& rows) {
            return fs::exists(shots / snapshotName(n)) || testing::joinScreen(rows).find("Main Menu") != std::string::npos;
        }) && fs::exists(shots / snapshotName(n));
    }
};

struct FailingPrinter {
    const char* name;
    std::string setting;  // "FIFO": a FIFO in the temp folder that nobody reads
    std::string told;     // on standard error, after the run-time error report
};

void PrintTo(const FailingPrinter& printer, std::ostream* out) { *out << printer.setting; }

class PrintingFailsInTmux : public ::testing::TestWithParam<FailingPrinter> {};

TEST_P(PrintingFailsInTmux, EndsWithTheRunTimeErrorReportAndTheCommandsMessage) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    const FailingPrinter& c = GetParam();
    if (c.setting.rfind("|lp ", 0) == 0) {
        ASSERT_TRUE(testing::toolInstalled("lp", "cups-client"));
    }
    TempFolder fifoFolder{"mrl-print-fifo"};
    std::string setting = c.setting;
    if (setting == "FIFO") {
        setting = (fifoFolder.root() / "printer").string();
        ASSERT_EQ(::mkfifo(setting.c_str(), 0600), 0);
    }
    PrintingRun r(setting);
    r.chooseEpsonPrinting();
    r.waitFor({"After the display of a graph on the screen, press \"P\" to print it, or"});
    r.tmux->key("Enter");
    r.askPeriodOne();
    ASSERT_TRUE(r.chart(1)) << r.tmux->screen();
    const auto pressed = std::chrono::steady_clock::now();
    r.tmux->type("p");
    const auto code = testing::waitForExitCode(r.exitFile);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    ::testing::Test::RecordProperty("seconds_to_the_report", std::to_string(seconds));
    EXPECT_EQ(code, 160) << r.tmux->screen();
    const std::string err = readFile(r.errors);
    EXPECT_EQ(err.rfind("Runtime error 160: Device write fault\n", 0), 0u) << err;
    EXPECT_NE(err.find("Printer "), std::string::npos) << err;
    EXPECT_NE(err.find(c.told), std::string::npos) << err;
    // The terminal was given back before the report was written.
    EXPECT_EQ(r.tmux->paneFlag("alternate_on"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrintingFailsInTmux,
    ::testing::Values(FailingPrinter{"false", "|false", "it ended with exit status 1."},
                      FailingPrinter{"exit3", "|exit 3", "it ended with exit status 3."},
                      FailingPrinter{"lp", "|lp -d nosuchqueue -o raw", "it ended with exit status 1. Its output:\nlp: "},
                      FailingPrinter{"sleep", "|sleep 100", "it had not ended after its input was closed and was stopped"},
                      FailingPrinter{"fifo", "FIFO", "nothing read the printout for 5 seconds"}),
    [](const ::testing::TestParamInfo<FailingPrinter>& printer) { return std::string(printer.param.name); });

TEST(PrintingInTmux, ACommandThatCannotBeFoundIsNotReadyAndEscapeGoesOnWithoutPrinting) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    PrintingRun r("|no_such_command_xyz");
    r.chooseEpsonPrinting();
    r.waitFor({"Printer is not ready", "Press ESCAPE at the message to go on without printing."});
    r.tmux->key("Escape");
    r.askPeriodOne();
    ASSERT_TRUE(r.chart(1)) << r.tmux->screen();
    r.tmux->type("p");  // no printing in this report: P does nothing
    r.tmux->key("Enter");
    ASSERT_TRUE(r.chart(2)) << r.tmux->screen();
    r.tmux->key("Escape");
    for (int n = 3; r.chart(n); ++n) r.tmux->key("Enter");
    r.waitFor({"MRL Graph -- Main Menu"});
    r.tmux->key("Escape");
    EXPECT_EQ(testing::waitForExitCode(r.exitFile), 0) << r.tmux->screen();
    EXPECT_EQ(readFile(r.errors), "");
}

// Prints every chart of the report; the number of charts.
int printEveryChart(PrintingRun& r) {
    r.chooseEpsonPrinting();
    r.waitFor({"After the display of a graph on the screen, press \"P\" to print it, or"});
    r.tmux->key("Enter");
    r.askPeriodOne();
    int n = 1;
    for (; r.chart(n); ++n) r.tmux->type("p");
    r.waitFor({"MRL Graph -- Main Menu"});
    r.tmux->key("Escape");
    EXPECT_EQ(testing::waitForExitCode(r.exitFile), 0) << r.tmux->screen();
    return n - 1;
}

TEST(PrintingInTmux, ACommandThatAppendsCollectsEveryChartsDump) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    TempFolder out{"mrl-print-out"};
    const fs::path collected = out.root() / "charts.prn", captured = out.root() / "capture.prn";
    PrintingRun piped("|cat >> " + shellQuote(collected.string()));
    const int charts = printEveryChart(piped);
    PrintingRun plain(captured.string());  // the capture file, for the bytes to compare
    EXPECT_EQ(printEveryChart(plain), charts);
    ASSERT_GT(charts, 1);
    const std::string bytes = readFile(collected);
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(charts) * 38890u);
    EXPECT_EQ(bytes, readFile(captured));
}

}  // namespace
}  // namespace mrl
