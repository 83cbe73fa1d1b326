// mrl_year_data DIR: writes the 4000-record year-to-date data folder into
// DIR, for whole-process measurements of mrlgraph (timings, strace counts).
#include <exception>
#include <iostream>

#include "bench/reports/year_data.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mrl_year_data DIR\n";
        return 2;
    }
    try {
        mrl::bench::writeYearData(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "mrl_year_data: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
