#include <gtest/gtest.h>

#include <fstream>

#include "platform/printer/lpt_port.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

using testing::readFile;
using testing::TempFolder;

int send(PrinterPort& port, const std::string& text) {
    return port.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

LptSettings settings(const TempFolder& dir, std::array<std::string, 3> ports) {
    std::map<std::string, std::string> env;
    for (int i = 0; i < 3; ++i)
        if (!ports[static_cast<std::size_t>(i)].empty()) env["MRL_LPT" + std::to_string(i + 1)] = ports[static_cast<std::size_t>(i)];
    return lptSettingsFrom(
        [&](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            if (it == env.end()) return std::nullopt;
            return it->second;
        },
        dir.root());
}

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

TEST(LptPort, AFileIsOpenedForAppendingAtTheFirstByte) {
    TempFolder dir{"mrl-lpt"};
    auto s = settings(dir, {"", "", ""});
    auto file = dir.root() / "LPT1.PRN";
    auto port = makeLptPort(0, s);
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing written, nothing opened
    EXPECT_EQ(port->write(nullptr, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::binary) << "earlier\n";
    ASSERT_EQ(send(*port, std::string("\x1b" "A\x08\r\n", 5)), 0);
    ASSERT_EQ(send(*port, "more"), 0);
    port.reset();
    EXPECT_EQ(readFile(file), std::string("earlier\n\x1b" "A\x08\r\nmore"));
}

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
        for (int i = 0; i < 8 && result == 0; ++i) result = send(*port, block);
        EXPECT_EQ(result, c.error) << c.ports[0] << " port " << c.port;
    }
}

TEST(LptPort, APipeCommandReceivesTheBytes) {
    TempFolder dir{"mrl-lpt"};
    auto out = dir.root() / "piped.bin";
    auto port = makeLptPort(1, settings(dir, {"", "|cat > '" + out.string() + "'", ""}));
    std::string bytes("\x1b" "K\xe0\x01\x00\xff\r\n", 8);
    ASSERT_EQ(send(*port, bytes), 0);
    port.reset();  // ends the command's input and waits for it
    EXPECT_EQ(readFile(out), bytes);
}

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

}  // namespace
}  // namespace mrl
