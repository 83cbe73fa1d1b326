/*
 * Checks the printer side of the BIOS interface: the host version, whose ports are files, devices
 * or "|" commands, and the fake, which answers what a test has set.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/bios/fake_bios.h"
#include "platform/bios/host_bios.h"
#include "tests/support/temp_folder.h"

namespace mrl {
namespace {

// One of these bits is enough to make a port unusable. Masking with them keeps other status bits
// out of the comparisons.
constexpr std::uint8_t NotReady = printerStatus::TimeOut | printerStatus::IoError | printerStatus::OutOfPaper;

class HostBiosTest : public ::testing::Test {
protected:
    HostBios bios(std::array<std::string, 3> ports) {
        LptSettings s{ports, dir};
        // Port 0 is therefore set in every case, even where the table leaves it empty.
        if (s.ports[0].empty()) s.ports[0] = "LPT1.PRN";
        return HostBios(s);
    }
    testing::TempFolder folder{"mrl-bios"};
    // Initialised from folder, so it must be declared after it.
    const std::filesystem::path dir = folder.root();
};

TEST_F(HostBiosTest, TheEquipmentWordCountsThePortsThatAreSet) {
    struct Case {
        std::array<std::string, 3> ports;
        std::uint16_t word;
    };
    // The count sits in the top two bits. A gap does not end it: ports 0 and 2 without port 1 give
    // 2.
    const Case cases[] = {
        {{"", "", ""}, 1u << 14},
        {{"", "|lp", ""}, 2u << 14},
        {{"/dev/null", "a.prn", "|lp"}, 3u << 14},
        {{"", "", "|lp"}, 2u << 14},
    };
    for (const auto& c : cases) EXPECT_EQ(bios(c.ports).equipmentWord(), c.word) << c.ports[1] << c.ports[2];
}

TEST_F(HostBiosTest, StatusTellsWhetherThePortCanBeWritten) {
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "existing.prn") << "x";
    struct Case {
        std::string setting;
        bool ready;
    };
    // A missing file is fine, but a missing parent folder is not. For a command, the query depends
    // on whether it can be started, not on its exit code.
    const Case cases[] = {
        {"LPT1.PRN", true},  // not there yet: created at the first byte
        {"existing.prn", true},
        {"folder", false},
        {"missing/LPT1.PRN", false},
        {"|cat >> out.prn", true},
        {"|exit 3", true},  // fails when it runs, not at the test
        {"|no_such_command_xyz", false},
        {"|", false},
        {"/dev/null", true},  // a device that is not a printer
    };
    for (const auto& c : cases) {
        auto status = bios({c.setting, "", ""}).printerStatus(0);
        EXPECT_EQ((status & NotReady) == 0, c.ready) << c.setting << " status " << int(status);
        if (!c.ready) {
            EXPECT_TRUE(status & printerStatus::IoError) << c.setting;
        }
    }
    // Read-only is the owner's write permission, whoever runs the program.
    folder.readOnlyFile("readonly.prn");
    EXPECT_TRUE(bios({"readonly.prn", "", ""}).printerStatus(0) & printerStatus::IoError);
    // An unset port lacks the OutOfPaper bit. Numbers outside 0 to 2 must also come back as not
    // ready.
    EXPECT_EQ(bios({"", "", ""}).printerStatus(1) & NotReady, printerStatus::TimeOut | printerStatus::IoError);
    EXPECT_NE(bios({"", "", ""}).printerStatus(3) & NotReady, 0);
    EXPECT_NE(bios({"", "", ""}).printerStatus(-1) & NotReady, 0);
}

TEST(FakeBios, AnswersWhatTheTestSets) {
    FakeBios bios(2, printerStatus::OutOfPaper);
    EXPECT_EQ(bios.equipmentWord() >> 14, 2);
    EXPECT_EQ(bios.printerStatus(1), printerStatus::OutOfPaper);
    bios.statuses[1] = 0x90;
    EXPECT_EQ(bios.printerStatus(1), 0x90);
    // Only the two status calls count, not the equipment word.
    EXPECT_EQ(bios.statusQueries, 2);
}

}  // namespace
}  // namespace mrl
