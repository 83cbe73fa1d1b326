// mrl_largest_data DIR: writes the largest data folder into DIR (made
// beforehand), for whole-process measurements of mrlreport.
#include <cstdio>
#include <exception>

#include "bench/mrlreport/largest_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: mrl_largest_data DIR\n", stderr);
        return 2;
    }
    try {
        mrl::bench::writeLargestData(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mrl_largest_data: %s\n", e.what());
        return 1;
    }
    return 0;
}
