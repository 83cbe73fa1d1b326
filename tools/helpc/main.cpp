// mrl_helpc: the suite's help compiler.
//
//   mrl_helpc SOURCE OUTPUT
//       compiles help source text into a help file;
//   mrl_helpc --man NAME SECTION --source TEXT --date DATE [--help HELP] SOURCE OUTPUT
//       writes the manual page of program NAME from man source SOURCE (its
//       topics are the page's sections) and, with --help, the program's help
//       source HELP (its topics become the subsections of DESCRIPTION).
//
// Faults in a source are listed as "SOURCE:LINE: message" and nothing is
// written; the output is replaced only when the whole file was written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/helpc/help_source.h"
#include "tools/helpc/man_page.h"

namespace {

int usage() {
    std::cerr << "usage: mrl_helpc SOURCE OUTPUT\n"
                 "       mrl_helpc --man NAME SECTION --source TEXT --date DATE [--help HELP] SOURCE OUTPUT\n";
    return 2;
}

// The compiled document of a source file, or nothing (its faults listed).
std::optional<mrl::tk::HelpDocument> compileFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path.string() << ": cannot be read\n";
        return std::nullopt;
    }
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<mrl::tk::HelpSourceError> errors;
    mrl::tk::HelpDocument doc = mrl::tk::compileHelpSource(source, errors);
    for (const auto& e : errors) std::cerr << path.string() << ":" << e.line << ": " << e.message << "\n";
    if (!errors.empty()) return std::nullopt;
    return doc;
}

// Writes through a temporary name beside the output, so a reader never sees
// half a file.
bool writeWhole(const std::filesystem::path& outputPath, const std::string& bytes) {
    std::filesystem::path temp = outputPath;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << temp.string() << ": cannot be written\n";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, outputPath, ec);
    if (ec) {
        std::cerr << outputPath.string() << ": " << ec.message() << "\n";
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

int compileHelp(const std::filesystem::path& sourcePath, const std::filesystem::path& outputPath) {
    const auto doc = compileFile(sourcePath);
    if (!doc || !writeWhole(outputPath, mrl::tk::encodeHelpFile(*doc))) return 1;
    std::cout << outputPath.string() << ": " << doc->topics.size() << " topics\n";
    return 0;
}

int writeManPage(std::vector<std::string> args) {
    mrl::tk::ManPageTitle title;
    title.manual = "Marklore Manual";
    if (args.size() < 2) return usage();
    title.name = args[0];
    title.section = args[1];
    args.erase(args.begin(), args.begin() + 2);
    std::optional<std::filesystem::path> helpPath;
    while (args.size() > 2 && args[0].rfind("--", 0) == 0) {
        if (args.size() < 4) return usage();
        if (args[0] == "--source") title.source = args[1];
        else if (args[0] == "--date") title.date = args[1];
        else if (args[0] == "--help") helpPath = args[1];
        else return usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2) return usage();
    const auto manSource = compileFile(args[0]);
    if (!manSource) return 1;
    std::optional<mrl::tk::HelpDocument> help;
    if (helpPath && !(help = compileFile(*helpPath))) return 1;
    const std::string page = mrl::tk::renderManPage(title, *manSource, help ? &*help : nullptr);
    return writeWhole(args[1], page) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--man") return writeManPage({args.begin() + 1, args.end()});
    if (args.size() != 2) return usage();
    return compileHelp(args[0], args[1]);
}
