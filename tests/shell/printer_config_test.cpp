// PRINTER.MRL and the readiness test.
#include "shell/printer_config.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"

namespace mrl {
namespace {

using testing::Machine;

// Words 1..n of a printer file, word i holding 1000 + i, the port word (51) holding `port`.
std::string printerFile(std::size_t bytes, std::uint16_t port) {
    std::string out;
    // Each pass adds two bytes, so an odd size is overshot by one and the resize below trims it.
    // For 101 bytes the loop writes 51 words, 102 bytes, and the cut leaves half of the port word.
    for (std::size_t w = 1; out.size() < bytes; ++w) {
        const std::uint16_t v = w == 51 ? port : static_cast<std::uint16_t>(1000 + w);
        // Low byte first: word 1 holds 1001, 0x03E9, and goes out as E9 then 03.
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    out.resize(bytes);
    return out;
}

// A null pointer means that no printer file is written; an empty string still makes a file, of
// zero bytes. The two cases end differently, as the tests below show.
PrinterConfig loadWith(const std::string* content) {
    Machine m;
    if (content) m.tmp.file("PROG/printer.mrl", *content);
    m.start();
    m.shell().settings.programDirectory = "C:\\PROG";
    // No expected result in these tests is 7, so a loader that left the port alone would be
    // caught, even where the answer is the default 0.
    m.shell().printer.port = 7;
    LoadPrinterConfig(m.shell());
    return m.shell().printer;
}

TEST(PrinterConfig, MissingFileGivesTheDefaults) {
    const PrinterConfig c = loadWith(nullptr);
    const std::uint16_t expectedCounts[7] = {0, 3, 2, 3, 3, 3, 0};
    for (std::size_t g = 0; g < 7; ++g) EXPECT_EQ(c.controlGroup[g].count, expectedCounts[g]) << g;
    EXPECT_EQ(c.controlGroup[1].codes, (std::array<std::uint16_t, 6>{27, 67, 66, kNoCode, kNoCode, kNoCode}));
    EXPECT_EQ(c.controlGroup[2].codes, (std::array<std::uint16_t, 6>{27, 80, kNoCode, kNoCode, kNoCode, kNoCode}));
    EXPECT_EQ(c.controlGroup[3].codes, (std::array<std::uint16_t, 6>{27, 108, 0, kNoCode, kNoCode, kNoCode}));
    EXPECT_EQ(c.controlGroup[4].codes, (std::array<std::uint16_t, 6>{27, 81, 80, kNoCode, kNoCode, kNoCode}));
    EXPECT_EQ(c.controlGroup[5].codes, (std::array<std::uint16_t, 6>{27, 65, 12, kNoCode, kNoCode, kNoCode}));
    EXPECT_EQ(c.controlGroup[0].codes[0], kNoCode);
    EXPECT_EQ(c.optionWord, 0);
    EXPECT_EQ(c.port, 0);
}

// Whole words count, half words do not. 30 bytes fill words 1 to 15, which is groups 0 and 1 and
// the count of group 2. 100 bytes reach the option word, 1050. 101 bytes hold half of word 51, so
// the port is 0 until 102. At 140 the extra bytes change nothing.
TEST(PrinterConfig, FileSizes) {
    struct Case {
        std::size_t bytes;
        std::size_t wordsRead;  // of the 49 group words
        std::uint16_t optionWord;
        std::int16_t port;
    } cases[] = {
        {0, 0, 0, 0},       {1, 0, 0, 0},           {30, 15, 0, 0},          {98, 49, 0, 0},
        {100, 49, 1050, 0}, {101, 49, 1050, 0},     {102, 49, 1050, 2},      {140, 49, 1050, 2},
    };
    for (const Case& c : cases) {
        const std::string content = printerFile(c.bytes, 2);
        const PrinterConfig p = loadWith(&content);
        for (std::size_t g = 0; g < 7; ++g) {
            for (std::size_t w = 0; w < 7; ++w) {
                // A group takes seven words, its count and then six codes. Group 2 with w = 0
                // gives 14, the file's word 15, which holds 1015 and is the last one read from 30
                // bytes. Words past the end read kNoCode, the counts too, unlike the counts a
                // missing file gives.
                const std::size_t word = g * 7 + w;  // 0-based
                const std::uint16_t got = w == 0 ? p.controlGroup[g].count : p.controlGroup[g].codes[w - 1];
                const std::uint16_t want = word < c.wordsRead ? static_cast<std::uint16_t>(1001 + word) : kNoCode;
                EXPECT_EQ(got, want) << c.bytes << " bytes, word " << word + 1;
            }
        }
        EXPECT_EQ(p.optionWord, c.optionWord) << c.bytes;
        EXPECT_EQ(p.port, c.port) << c.bytes;
    }
}

// The root already ends in a backslash, unlike C:\PROG. Port 1 differs from the missing file's 0,
// so it shows that the file was found.
TEST(PrinterConfig, ProgramDirectoryAtADriveRoot) {
    Machine m;
    m.tmp.file("PRINTER.MRL", printerFile(102, 1));
    m.start();
    m.shell().settings.programDirectory = "C:\\";
    LoadPrinterConfig(m.shell());
    EXPECT_EQ(m.shell().printer.port, 1);
}

// The port counts from 0 and must lie below the number of printers: with three, port 2 is ready
// while 3 and -1 are not. After that, one of the bits 0x01, 0x08 or 0x20 is enough to refuse.
TEST(PrinterReady, EquipmentWordAndStatusBits) {
    struct Case {
        int printers;
        std::int16_t port;
        std::uint8_t status;
        bool ready;
    } cases[] = {
        {1, 0, 0x90, true},
        {1, 0, 0x00, true},   // busy, acknowledge and selected are not looked at
        {1, 0, 0xD0, true},
        {1, 0, 0x01, false},  // time-out
        {1, 0, 0x08, false},  // I/O error
        {1, 0, 0x20, false},  // out of paper
        {1, 1, 0x90, false},  // port beyond the installed printers
        {2, 1, 0x90, true},
        {0, 0, 0x90, false},
        {3, 2, 0x90, true},
        {3, 3, 0x90, false},
        {3, -1, 0x90, false},
    };
    for (const Case& c : cases) {
        Machine m;
        m.bios = FakeBios(c.printers, c.status);
        m.start();
        m.shell().printer.port = c.port;
        EXPECT_EQ(PrinterReady(m.shell()), c.ready)
            << c.printers << " printers, port " << c.port << ", status " << int(c.status);
    }
}

}  // namespace
}  // namespace mrl
