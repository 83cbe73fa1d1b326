// mrl_helpc SOURCE OUTPUT: compiles help source text into a help file.
// Faults in the source are listed as "SOURCE:LINE: message" and nothing is
// written; the output is replaced only when the whole file was written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/toolkit/help_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mrl_helpc SOURCE OUTPUT\n";
        return 2;
    }
    const std::filesystem::path sourcePath = argv[1], outputPath = argv[2];
    std::ifstream in(sourcePath, std::ios::binary);
    if (!in) {
        std::cerr << sourcePath.string() << ": cannot be read\n";
        return 1;
    }
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<mrl::tk::HelpSourceError> errors;
    const mrl::tk::HelpDocument doc = mrl::tk::compileHelpSource(source, errors);
    for (const auto& e : errors) std::cerr << sourcePath.string() << ":" << e.line << ": " << e.message << "\n";
    if (!errors.empty()) return 1;

    const std::string bytes = mrl::tk::encodeHelpFile(doc);
    std::filesystem::path temp = outputPath;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << temp.string() << ": cannot be written\n";
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, outputPath, ec);
    if (ec) {
        std::cerr << outputPath.string() << ": " << ec.message() << "\n";
        std::filesystem::remove(temp, ec);
        return 1;
    }
    std::cout << outputPath.string() << ": " << doc.topics.size() << " topics\n";
    return 0;
}
