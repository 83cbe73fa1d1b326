#pragma once
// The build's distribution folder (the target dist, built before the tests
// that need it when jlha is installed), checked whole before a test uses it.
#include <gtest/gtest.h>

#include <filesystem>

namespace mrl::testing {

inline const std::filesystem::path kDistributionFolder = std::filesystem::path(MRL_BUILD_DIR) / "dist";

inline ::testing::AssertionResult distributionFolderBuilt() {
    for (const char* name :
         {"install", "LHARC.EXE", "MRL.LZH", "MRLGRAPH.LZH", "MRLINFO.LZH", "MRL2DIFF.LZH", "MRLDOC.LZH"})
        if (!std::filesystem::exists(kDistributionFolder / name))
            return ::testing::AssertionFailure()
                   << kDistributionFolder << " lacks " << name
                   << ": the build makes the folder when jlha (Debian package jlha-utils) is installed";
    return ::testing::AssertionSuccess();
}

}  // namespace mrl::testing
