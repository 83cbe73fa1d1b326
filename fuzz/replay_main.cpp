// Runs a fuzz target's entry over saved inputs, without libFuzzer: every
// file of the folders (or the files) named on the command line, in name
// order. The first is the target's seed corpus, which must be a folder with
// at least one file (a target whose seeds went missing would test nothing);
// the folders after it (the inputs of findings) may be missing. The test suite runs each target over its seeds and the inputs of
// earlier findings this way; a fault there fails the test (or is reported by
// the sanitizers of the ASan build).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    // Paths made absolute first: a target may change the working directory.
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const fs::path arg = fs::absolute(argv[i]);
        const std::size_t before = inputs.size();
        if (fs::is_directory(arg, ec)) {
            for (const auto& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else if (fs::is_regular_file(arg, ec)) {
            inputs.push_back(arg);
        }
        if (i == 1 && inputs.size() == before) {
            std::fprintf(stderr, "replay: %s: no seed corpus (a folder with at least one input)\n", arg.c_str());
            return 1;
        }
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: replay CORPUS [FINDINGS]...\n");
        return 2;
    }
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replay: %zu inputs\n", inputs.size());
    return 0;
}
