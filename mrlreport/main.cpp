// mrlreport over the real host: the program directory is the folder of the
// running executable (symbolic links resolved), where the graphics driver
// files lie beside mrlgraph.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "mrlreport/program.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::ios::sync_with_stdio(false);
    try {
        return mrl::report::runMrlreport(args, std::cout, std::cerr, ec ? std::filesystem::path() : program.parent_path());
    } catch (const std::exception& e) {
        std::cerr << "mrlreport: " << e.what() << "\n";
        return 1;
    }
}
