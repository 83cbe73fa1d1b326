#pragma once
// The demo data as the build writes it, from its readable description
// tools/demodata/demo.txt, for tests that want it in a folder of their own.
// (The target links mrl_demodescription.)
#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tools/demodata/demo_description.h"

namespace mrl::testing {

inline demodata::Demo demoDescription() {
    return demodata::parseDescription(readFile(std::filesystem::path(MRL_SOURCE_DIR) / "tools/demodata/demo.txt"));
}

inline void writeDemoData(const std::filesystem::path& dir) { demodata::writeDemo(demoDescription(), dir); }

}  // namespace mrl::testing
