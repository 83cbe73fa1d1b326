#pragma once
// Names with a number, such as "C7", for test data. Built by appending: GCC
// 12 at -O3 misreads `"C" + std::to_string(7)` as an overlapping copy.
#include <string>
#include <string_view>

namespace mrl::testing {

inline std::string numbered(std::string_view prefix, long long number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

}  // namespace mrl::testing
