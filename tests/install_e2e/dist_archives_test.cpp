// The distribution's archives are real LHA archives: an independent LHA
// tool (lhasa) extracts every one of them, and what comes out is what the
// build made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "base/text.h"
#include "tests/support/distribution_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/required_tool.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

// The files below a folder by their upper-cased path from it (lhasa writes
// names stored in capitals in small letters).
std::map<std::string, fs::path> filesBelow(const fs::path& root) {
    std::map<std::string, fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[upperCase(fs::relative(e.path(), root).generic_string())] = e.path();
    return files;
}

TEST(DistributionArchives, AnIndependentLhaToolExtractsThemAll) {
    const fs::path& dist = kDistributionFolder;
    ASSERT_TRUE(testing::toolInstalled("lhasa", "lhasa"));
    ASSERT_TRUE(testing::distributionFolderBuilt());

    const std::map<std::string, std::vector<std::string>> expected = {
        {"MRL.LZH", {"READ.ME", "DEMO/SCORING.!!!", "DEMO/YEAREND.!01"}},
        {"MRLGRAPH.LZH", {"MRLGRAPH", "MRLGRAPH.HLP", "EGAVGA.BGI", "CGA.BGI"}},
        {"MRLINFO.LZH", {}},
        {"MRL2DIFF.LZH", {}},
        {"MRLDOC.LZH", {"MRL.DOC"}},
    };
    TempFolder tmp{"mrl-lhasa"};
    for (const auto& [archive, names] : expected) {
        SCOPED_TRACE(archive);
        const fs::path out = tmp.dir(archive);
        const std::string command =
            "lhasa -xqw='" + out.string() + "' '" + (dist / archive).string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const auto files = filesBelow(out);
        EXPECT_FALSE(files.empty());
        for (const auto& name : names) EXPECT_TRUE(files.count(name)) << name;
        if (archive == "MRLGRAPH.LZH") {
            // The program goes in as built, stripped of symbols and debug
            // information by the strip of the build's tool chain.
            const fs::path bin = MRL_BIN_DIR;
            const fs::path stripped = tmp.root() / "mrlgraph.stripped";
            std::string strip = MRL_STRIP;
            strip.append(" --strip-all -o '").append(stripped.string()).append("' '");
            strip.append((bin / "mrlgraph").string()).append("'");
            ASSERT_EQ(std::system(strip.c_str()), 0);
            EXPECT_EQ(readFile(files.at("MRLGRAPH")), readFile(stripped));
            EXPECT_EQ(readFile(files.at("MRLGRAPH.HLP")), readFile(bin / "MRLGRAPH.HLP"));
        }
    }
}

}  // namespace
}  // namespace mrl::testing
