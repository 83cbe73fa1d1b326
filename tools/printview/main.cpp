// mrl_printview: turns a captured printer stream (what a chart printout sent
// to LPT1) into PNG pictures of the printed pages.
//
//   mrl_printview [-E | -I] stream.prn page.png
//
// The first page goes to page.png, further pages to page-2.png, page-3.png...
// -E and -I name the printer's command set (Epson FX, IBM Graphics/Proprinter);
// without them it is told from the stream.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/printview/page_png.h"
#include "tools/printview/print_stream.h"

namespace {

int usage() {
    std::fputs("usage: mrl_printview [-E | -I] stream.prn page.png\n", stderr);
    return 2;
}

std::filesystem::path pageFile(const std::filesystem::path& first, std::size_t index) {
    if (index == 0) return first;
    std::filesystem::path p = first;
    p.replace_filename(first.stem().string() + "-" + std::to_string(index + 1) + first.extension().string());
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    mrl::CommandSet set = mrl::CommandSet::Auto;
    if (!args.empty() && (args[0] == "-E" || args[0] == "-I")) {
        set = args[0] == "-E" ? mrl::CommandSet::Epson : mrl::CommandSet::Ibm;
        args.erase(args.begin());
    }
    if (args.size() != 2) return usage();

    std::ifstream in(args[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mrl_printview: cannot read %s\n", args[0].c_str());
        return 1;
    }
    const std::string stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<mrl::PrintedPage> pages = mrl::renderPrintStream(stream, set);
    if (pages.empty()) {
        std::fprintf(stderr, "mrl_printview: nothing printed in %s\n", args[0].c_str());
        return 1;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::filesystem::path out = pageFile(args[1], i);
        if (std::string error = mrl::writePagePng(pages[i], out); !error.empty()) {
            std::fprintf(stderr, "mrl_printview: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
