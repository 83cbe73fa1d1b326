// mrl_demodata DESCRIPTION DIR: writes the demo data folder described by
// DESCRIPTION (tools/demodata/demo.txt) into DIR.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/demodata/demo_description.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mrl_demodata DESCRIPTION DIR\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "mrl_demodata: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    // An empty file leaves the text empty, which the parser then reports as having no class.
    text << in.rdbuf();
    try {
        // Parsing finishes before writeDemo() starts, so a bad description leaves the target
        // folder untouched.
        mrl::demodata::writeDemo(mrl::demodata::parseDescription(text.str()), argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "mrl_demodata: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
