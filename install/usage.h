#pragma once
// What `install --help` and `install --version` print.
#include <string>

namespace mrl {

std::string installerUsage();
std::string installerVersion();

}  // namespace mrl
