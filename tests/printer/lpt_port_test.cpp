/*
 * Runs the printer ports against real files, devices, FIFOs and shell commands in a temporary
 * folder, and checks the error numbers and failure texts that come back. A test names its targets
 * in a made-up environment, settings turns that into LptSettings, makeLptPort builds the port, and
 * send writes to it. Writing and ending a job both give 0 or a run-time error number; a pipe
 * command's failure may show only when the job ends. The PipeCommand tests at the end need no
 * port: they check how a command line is read to find its program.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/printer/lpt_port.h"
#include "platform/printer/pipe_command.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::readFile;
using testing::TempFolder;

// Sends the text by its length, so NUL bytes inside it go out too, and hands back the port's error
// number, 0 for success.
int send(PrinterPort& port, const std::string& text) {
    return port.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Builds the settings from a local map instead of the process environment, so the tests do not
// depend on the machine's own variables. ports[0] becomes MRL_LPT1 and so on; an empty string is
// left out of the map and looks like a variable that is not set.
LptSettings settings(const TempFolder& dir, std::array<std::string, 3> ports) {
    std::map<std::string, std::string> env;
    for (int i = 0; i < 3; ++i)
        if (!ports[static_cast<std::size_t>(i)].empty()) env["MRL_LPT" + std::to_string(i + 1)] = ports[static_cast<std::size_t>(i)];
    // The lookup refers to the local env, so it may be called only until this function returns.
    return lptSettingsFrom(
        [&](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        },
        dir.root());
}

// Ports count from 0. With nothing set, the first port falls back to LPT1.PRN in the folder while
// the second is Unset, and index 3 is past the last port. A pipe target loses its leading bar, and
// a relative path is joined to the folder.
TEST(LptSettings, KindsOfTarget) {
    TempFolder dir{"mrl-lpt"};
    auto s = settings(dir, {"", "|lp -d fx80 -o raw", "/dev/null"});
    auto lpt1 = lptTarget(s, 0);
    EXPECT_EQ(lpt1.kind, LptKind::File);
    EXPECT_EQ(lpt1.path, dir.root() / "LPT1.PRN");
    auto lpt2 = lptTarget(s, 1);
    EXPECT_EQ(lpt2.kind, LptKind::Pipe);
    EXPECT_EQ(lpt2.command, "lp -d fx80 -o raw");
    EXPECT_EQ(lptTarget(s, 2).kind, LptKind::Device);
    EXPECT_EQ(lptTarget(settings(dir, {"out/print.bin", "", ""}), 0).path, dir.root() / "out/print.bin");
    EXPECT_EQ(lptTarget(s, 3).kind, LptKind::Unset);
    EXPECT_EQ(lptTarget(settings(dir, {"", "", ""}), 1).kind, LptKind::Unset);
}

// Neither making the port nor writing zero bytes may create the file. The file put there
// afterwards shows that the first real write appends and does not truncate.
TEST(LptPort, AFileIsOpenedForAppendingAtTheFirstByte) {
    TempFolder dir{"mrl-lpt"};
    auto s = settings(dir, {"", "", ""});
    auto file = dir.root() / "LPT1.PRN";
    auto port = makeLptPort(0, s);
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing written, nothing opened
    EXPECT_EQ(port->write(nullptr, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary) << "earlier\n";
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // \x1b escape.
    ASSERT_EQ(send(*port, std::string("\x1b" "A\x08\r\n", 5)), 0);
    ASSERT_EQ(send(*port, "more"), 0);
    port.reset();
    EXPECT_EQ(readFile(file), std::string("earlier\n\x1b" "A\x08\r\nmore"));
}

// A path that cannot be opened as a file gives DiskWriteError; a device, a pipe or a port that is
// not set gives DeviceWriteFault. On Linux /dev/full refuses every write as if the disk were full.
TEST(LptPort, FailedWritesGiveTheRunTimeErrorNumber) {
    TempFolder dir{"mrl-lpt"};
    std::filesystem::create_directory(dir.root() / "folder");
    struct Case {
        std::array<std::string, 3> ports;
        int port;
        int error;
    };
    const Case cases[] = {
        {{"missing/dir/LPT1.PRN", "", ""}, 0, lpterr::DiskWriteError},
        {{"folder", "", ""}, 0, lpterr::DiskWriteError},
        {{"", "", ""}, 1, lpterr::DeviceWriteFault},  // not set
        {{"", "", ""}, 7, lpterr::DeviceWriteFault},
        {{"/dev/full", "", ""}, 0, lpterr::DeviceWriteFault},
        {{"|exit 0", "", ""}, 0, lpterr::DeviceWriteFault},  // the reader is gone
    };
    for (const auto& c : cases) {
        auto port = makeLptPort(c.port, settings(dir, c.ports));
        int result = 0;
        // A pipe whose reader has gone fails once the pipe buffer is full at the latest.
        std::string block(65536, 'x');
        // Eight blocks make 512 KiB, well over the 64 KiB a Linux pipe holds by default. The loop
        // stops at the first error so that result keeps it.
        for (int i = 0; i < 8 && result == 0; ++i) result = send(*port, block);
        EXPECT_EQ(result, c.error) << c.ports[0] << " port " << c.port;
    }
}

TEST(LptPort, APipeCommandReceivesTheBytes) {
    TempFolder dir{"mrl-lpt"};
    auto out = dir.root() / "piped.bin";
    auto port = makeLptPort(1, settings(dir, {"", "|cat > '" + out.string() + "'", ""}));
    // The length is given because of the NUL in the middle: without it the string would end after
    // four bytes.
    std::string bytes("\x1b" "K\xe0\x01\x00\xff\r\n", 8);
    ASSERT_EQ(send(*port, bytes), 0);
    port.reset();  // ends the command's input and waits for it
    EXPECT_EQ(readFile(out), bytes);
}

// The file is read right after endJob with the port still alive, so endJob must not return before
// the command has finished. The command appends with >> so that a second run keeps the first
// printout.
TEST(LptPort, EachPrintoutReachesThePipeCommandWhenItEnds) {
    TempFolder dir{"mrl-lpt"};
    auto out = dir.root() / "jobs.bin";
    auto port = makeLptPort(0, settings(dir, {"|cat >> '" + out.string() + "'", "", ""}));
    ASSERT_EQ(send(*port, "first"), 0);
    ASSERT_EQ(port->endJob(), 0);
    EXPECT_EQ(readFile(out), "first");  // while the program still runs
    ASSERT_EQ(send(*port, "second"), 0);
    ASSERT_EQ(port->endJob(), 0);
    EXPECT_EQ(readFile(out), "firstsecond");
    EXPECT_EQ(port->endJob(), 0);  // nothing printed since: nothing to end
}

// With a limit of 4, the write of "de" keeps the d that still fits and then fails; the write after
// it keeps nothing and fails again.
TEST(CapturePort, KeepsBytesAndFailsAfterTheLimit) {
    CapturePort all;
    EXPECT_EQ(send(all, "abc"), 0);
    EXPECT_EQ(send(all, "de"), 0);
    EXPECT_EQ(std::string(all.bytes().begin(), all.bytes().end()), "abcde");

    CapturePort limited(4, lpterr::DeviceWriteFault);
    EXPECT_EQ(send(limited, "abc"), 0);
    EXPECT_EQ(send(limited, "de"), lpterr::DeviceWriteFault);
    EXPECT_EQ(send(limited, "f"), lpterr::DeviceWriteFault);
    EXPECT_EQ(std::string(limited.bytes().begin(), limited.bytes().end()), "abcd");
}


// A port with a short time-out, so the cases that wait for it end quickly.
std::unique_ptr<PrinterPort> shortPort(const TempFolder& dir, const std::string& setting) {
    auto s = settings(dir, {setting, "", ""});
    // The time-out reports checked below quote this figure as "300 ms", so the two must change
    // together.
    s.timeout = std::chrono::milliseconds(300);
    return makeLptPort(0, s);
}

// The report must name the exit status or signal and carry what the command wrote to either
// output. Status 127 is the shell's answer for a command it cannot find.
TEST(LptPort, AFailingPipeCommandFailsTheJobAndTellsWhy) {
    TempFolder dir{"mrl-lpt"};
    struct Case {
        std::string setting;
        std::vector<std::string> told;  // in the failure report
    };
    const Case cases[] = {
        {"|exit 3", {"Printer command \"exit 3\": ", "exit status 3"}},
        {"|false", {"exit status 1"}},
        {"|cat >/dev/null; echo 'no such queue' >&2; exit 1", {"exit status 1", "Its output:\nno such queue\n"}},
        {"|echo to-stdout; exit 2", {"exit status 2", "to-stdout"}},
        {"|cat >/dev/null; kill -9 $$", {"signal 9"}},
        {"|no_such_command_xyz", {"exit status 127", "not found"}},
        {"|sleep 100", {"had not ended after its input was closed and was stopped"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        auto port = shortPort(dir, c.setting);
        int result = send(*port, "a small printout");
        // A command that quits early may already break the write or be noticed only at the end of
        // the job, depending on timing. Both ways must give the same number.
        if (result == 0) result = port->endJob();
        EXPECT_EQ(result, lpterr::DeviceWriteFault);
        const std::string report = port->failureReport();
        for (const auto& text : c.told) EXPECT_NE(report.find(text), std::string::npos) << report;
        EXPECT_EQ(report.back(), '\n');
        EXPECT_EQ(send(*port, "more"), lpterr::DeviceWriteFault) << "a failed port stays failed";
    }
}

// Here the write itself times out: the pipe fills up and sleep never empties it. The small
// printout sent to the same command above fits into the pipe, so there the wait comes at the end
// of the job.
TEST(LptPort, APipeCommandThatReadsNothingTimesOut) {
    TempFolder dir{"mrl-lpt"};
    auto port = shortPort(dir, "|sleep 100");
    const std::string block(1 << 20, 'x');  // more than any pipe holds
    EXPECT_EQ(send(*port, block), lpterr::DeviceWriteFault);
    EXPECT_NE(port->failureReport().find("took nothing of the printout for 300 ms"), std::string::npos)
        << port->failureReport();
}

// seq writes 588,895 bytes, far beyond what the report may hold. The 200 bytes over 4096 leave
// room for the message around the kept output, and "..." marks the cut.
TEST(LptPort, APipeCommandsOutputIsKeptToItsLastFewKilobytes) {
    TempFolder dir{"mrl-lpt"};
    auto port = shortPort(dir, "|cat >/dev/null; seq 1 100000 >&2; exit 4");
    ASSERT_EQ(send(*port, "x"), 0);
    EXPECT_EQ(port->endJob(), lpterr::DeviceWriteFault);
    const std::string report = port->failureReport();
    EXPECT_LT(report.size(), 4096u + 200u);
    EXPECT_NE(report.find("exit status 4"), std::string::npos);
    EXPECT_NE(report.find("...\n"), std::string::npos);
    EXPECT_NE(report.find("\n100000\n"), std::string::npos) << "the last lines are kept";
}

// The command's output serves to explain a failure, so after exit status 0 the report stays empty.
TEST(LptPort, ASucceedingPipeCommandsOutputIsNotReported) {
    TempFolder dir{"mrl-lpt"};
    auto port = shortPort(dir, "|cat >/dev/null; echo fine");
    ASSERT_EQ(send(*port, "x"), 0);
    EXPECT_EQ(port->endJob(), 0);
    EXPECT_EQ(port->failureReport(), "");
}

// Opening a FIFO for writing normally blocks until someone reads it; the port has to give up after
// its time-out instead of hanging.
TEST(LptPort, AFifoWithoutAReaderTimesOut) {
    TempFolder dir{"mrl-lpt"};
    auto fifo = dir.root() / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(lptTarget(settings(dir, {fifo.string(), "", ""}), 0).kind, LptKind::Fifo);
    auto port = shortPort(dir, fifo.string());
    EXPECT_EQ(send(*port, "x"), lpterr::DeviceWriteFault);
    EXPECT_NE(port->failureReport().find("nothing read the printout for 300 ms"), std::string::npos)
        << port->failureReport();
}

TEST(LptPort, AFifoWithAReaderTakesTheBytes) {
    TempFolder dir{"mrl-lpt"};
    auto fifo = dir.root() / "printer.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK opens the reading end at once. A blocking open would wait for a writer, and the
    // writer is the port this same thread makes below.
    int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto port = shortPort(dir, fifo.string());
    EXPECT_EQ(send(*port, "dump"), 0);
    char buffer[8] = {};
    // The buffer is larger than the text, so surplus bytes would show in the count.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "dump");
    ::close(reader);
}

// The default target for the first port is this very file, so the write meets a file it may not
// change and must report that, leaving the content alone.
TEST(LptPort, AReadOnlyCaptureFileIsNotWritten) {
    TempFolder dir{"mrl-lpt"};
    auto file = dir.readOnlyFile("LPT1.PRN", "kept");
    auto port = makeLptPort(0, settings(dir, {"", "", ""}));
    EXPECT_EQ(send(*port, "dump"), lpterr::DiskWriteError);
    EXPECT_EQ(readFile(file), "kept");
}

// Three outcomes: the word with its quotes and backslashes resolved, an empty string when the line
// holds no command, as with blanks or A=1 alone, and nullopt where the word is not plain text, as
// with a subshell, a variable or a leading redirection.
TEST(PipeCommand, TheCommandWordIsReadAsTheShellReadsIt) {
    struct Case {
        std::string line;
        std::optional<std::string> word;
    };
    const Case cases[] = {
        {"lp -d fx80 -o raw", "lp"},
        {"  cat >> out.prn", "cat"},
        {"cat>>out.prn", "cat"},
        {"LANG=C FOO='a b' lp -d q", "lp"},
        {"'my printer' -x", "my printer"},
        {"\"/opt/x y/print\"", "/opt/x y/print"},
        {"mrl\\ print", "mrl print"},
        {"exit 3", "exit"},
        {"", ""},
        {"   ", ""},
        {"A=1", ""},
        {"(cat)", std::nullopt},
        {"$PRINTER -o raw", std::nullopt},
        {">out cat", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(commandWord(c.line), c.word) << c.line;
}

// A line whose command word cannot be told, such as (cat), counts as found, while an empty one
// does not. exit is built into the shell, so searching PATH alone would not be enough.
TEST(PipeCommand, FoundAsTheShellWouldFindIt) {
    struct Case {
        std::string line;
        bool found;
    };
    const Case cases[] = {
        {"cat >> out.prn", true},     {"exit 3", true},        {"false", true},
        {"FOO=1 cat", true},          {"/bin/sh -c true", true}, {"(cat)", true},
        {"no_such_command_xyz", false}, {"FOO=1 no_such_command_xyz -x", false},
        {"/no/such/program", false},  {"", false},             {"  ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pipeCommandFound(c.line), c.found) << c.line;
}
}  // namespace
}  // namespace mrl
