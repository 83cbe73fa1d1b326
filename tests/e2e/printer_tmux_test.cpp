// Printing from the graph program on a real terminal (tmux), with printer
// commands and devices that fail: the run-time error report after the
// terminal is given back, the command's own message on standard error, the
// report's exit code; a command that cannot be found is "not ready" at the
// set-up; a command that collects every chart gets each dump byte for byte.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"
#include "tests/support/required_tool.h"
#include "platform/termgfx/png_snapshot.h"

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
            return fs::exists(shots / snapshotFileName(n)) ||
                   testing::joinScreen(rows).find("Main Menu") != std::string::npos;
        }) && fs::exists(shots / snapshotFileName(n));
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

// A file of /proc/PID; empty when the process has gone meanwhile.
std::string procFile(const fs::path& file) {
    std::string text;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// The processes whose command line is `commandLine` (its words each ended
// by a NUL) and whose environment holds `marker`. A process that has ended
// but is not yet reaped has neither, so it is not among them.
std::vector<pid_t> processesWith(const std::string& commandLine, const std::string& marker) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string words = procFile(entry.path() / "cmdline"), variables = procFile(entry.path() / "environ");
        if (words == commandLine && variables.find(marker) != std::string::npos) found.push_back(std::stoi(name));
    }
    return found;
}

// Polls until `done` holds or `deadline` has passed; whether it held.
bool within(std::chrono::milliseconds deadline, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

enum class Ending { Term, Hangup, ClosedPane };

class PrintCommandAtTheEnd : public ::testing::TestWithParam<Ending> {};

// The program ended while a printout's command still runs: the command's
// process group goes with it, within the printer time-out, instead of
// running on under init.
TEST_P(PrintCommandAtTheEnd, IsEndedWithTheProgram) {
    ASSERT_TRUE(testing::toolInstalled("tmux", "tmux"));
    PrintingRun r("|sleep 100");
    const std::string marker = "MRL_SNAPSHOT_DIR=" + r.shots.string();  // this run's environment only
    const std::string sleepLine(
        "sleep\0"
        "100\0",
        10);
    const std::string mrlgraphLine = (fs::path(MRL_BIN_DIR) / "mrlgraph").string() + '\0' + demoDirectory() + '\0';
    r.chooseEpsonPrinting();
    r.waitFor({"After the display of a graph on the screen, press \"P\" to print it, or"});
    r.tmux->key("Enter");
    r.askPeriodOne();
    ASSERT_TRUE(r.chart(1)) << r.tmux->screen();
    r.tmux->type("p");
    // The dump fits the pipe; the program waits for the command to end.
    ASSERT_TRUE(within(std::chrono::seconds(4), [&] { return !processesWith(sleepLine, marker).empty(); }));
    const std::vector<pid_t> program = processesWith(mrlgraphLine, marker);
    ASSERT_EQ(program.size(), 1u);
    switch (GetParam()) {
        case Ending::Term: ::kill(program[0], SIGTERM); break;
        case Ending::Hangup: ::kill(program[0], SIGHUP); break;
        case Ending::ClosedPane: r.tmux->closePane(); break;
    }
    // The printer time-out is 5 seconds; the command is not left to end on its own.
    EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return processesWith(sleepLine, marker).empty(); }));
    for (pid_t left : processesWith(sleepLine, marker)) ::kill(left, SIGKILL);  // none is left behind by the test
    EXPECT_TRUE(within(std::chrono::seconds(5), [&] { return processesWith(mrlgraphLine, marker).empty(); }));
    if (GetParam() != Ending::ClosedPane) {
        EXPECT_EQ(r.tmux->paneFlag("alternate_on"), "0") << "the terminal is given back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Printers, PrintCommandAtTheEnd, ::testing::Values(Ending::Term, Ending::Hangup, Ending::ClosedPane),
    [](const ::testing::TestParamInfo<Ending>& e) {
        return std::string(e.param == Ending::Term ? "SIGTERM" : e.param == Ending::Hangup ? "SIGHUP" : "ClosedPane");
    });

}  // namespace
}  // namespace mrl
