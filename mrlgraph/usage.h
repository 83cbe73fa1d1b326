#pragma once
// What `mrlgraph --help` and `mrlgraph --version` print.
#include <string>

namespace mrl {

std::string mrlgraphUsage();
std::string mrlgraphVersion();

}  // namespace mrl
