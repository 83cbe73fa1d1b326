#pragma once
// A tool a test runs (tmux, groff, lp, ...) that scripts/install-deps.sh
// installs: where it is missing the test fails, naming the package, rather
// than passing without having checked anything.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace mrl::testing {

inline ::testing::AssertionResult toolInstalled(const std::string& command, const std::string& package) {
    if (std::system(("command -v " + command + " >/dev/null 2>&1").c_str()) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << command << " is not installed (Debian package " << package
                                         << "; scripts/install-deps.sh installs it)";
}

}  // namespace mrl::testing
