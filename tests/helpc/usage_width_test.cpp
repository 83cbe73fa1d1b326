// The programs' --help texts fit a terminal of 80 columns, so a teacher on
// the console reads them without wrapped lines.
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace mrl::tk {
namespace {

// Characters, not bytes: a UTF-8 character's continuation bytes take no column.
std::size_t columns(const std::string& line) {
    std::size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    return n;
}

TEST(UsageText, EveryProgramsHelpFitsEightyColumns) {
    for (const char* program : {"mrlgraph", "mrlreport", "mrlimport", "mrl_printview", "install"}) {
        SCOPED_TRACE(program);
        const testing::ProgramResult usage =
            testing::runProgram(std::filesystem::path(MRL_BIN_DIR) / program, {"--help"}, MRL_BUILD_DIR, {});
        ASSERT_EQ(usage.exitCode, 0) << usage.output;
        ASSERT_FALSE(usage.output.empty());
        std::istringstream lines(usage.output);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(columns(line), 80u) << line;
    }
}

}  // namespace
}  // namespace mrl::tk
