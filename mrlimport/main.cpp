// mrlimport: a teacher's gradebook from a spreadsheet or a learning
// platform's CSV export into the suite's data files.
#include <iostream>
#include <string>
#include <vector>

#include "mrlimport/program.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return mrl::import::runMrlimport(args, std::cout, std::cerr);
}
