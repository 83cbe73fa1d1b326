// The files mrlreport writes for the demo data (CSV, the screen's PNG and the
// printer's prn of all three reports, and the CGA screen with the IBM printer
// mode) are compared with a manifest taken from a known-good build. Changes
// to the readers, the chart, the PNG writer or the print encoder that are
// meant to keep their output must keep every byte of these files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data_sets.h"
#include "run_mrlreport.h"
#include "tests/support/temp_folder.h"

namespace mrl::testing {
namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits: enough to tell a changed file from an unchanged one.
std::uint64_t fingerprint(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "case/file size fingerprint" a line, sorted by name.
std::string manifestOf(const fs::path& root) {
    std::map<std::string, std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = readFile(entry.path());
        std::ostringstream line;
        line << fs::relative(entry.path(), root).generic_string() << ' ' << bytes.size() << ' ' << std::hex
             << fingerprint(bytes);
        lines[fs::relative(entry.path(), root).generic_string()] = line.str();
    }
    std::string text;
    for (const auto& [name, line] : lines) text += line + "\n";
    return text;
}

struct OutputCase {
    std::string name;
    std::vector<std::string> args;
};

TEST(ReferenceOutputs, DemoDataChartsKeepEveryByte) {
    TempFolder dir;
    const fs::path data = dir.root() / "demo";
    writeDemoData(data);
    const fs::path out = dir.root() / "out";
    const std::vector<OutputCase> cases = {
        {"current", {"current"}},
        {"period_1", {"period", "1"}},
        {"period_2", {"period", "2"}},
        {"period_3", {"period", "3"}},
        {"year", {"year"}},
        {"current_cga_ibm", {"current", "--adapter", "cga", "--print-mode", "I"}},
    };
    for (const OutputCase& c : cases) {
        std::vector<std::string> args = c.args;
        for (const std::string& a :
             {std::string("--data"), data.string(), std::string("--out"), (out / c.name).string(),
              std::string("--format"), std::string("csv,png,prn")})
            args.push_back(a);
        const ReportRun run = runReportProgram(args);
        ASSERT_EQ(run.code, 0) << c.name << ": " << run.err;
    }
    const std::string expected = readFile(fs::path(MRL_SOURCE_DIR) / "tests/mrlreport/reference_outputs.txt");
    ASSERT_FALSE(expected.empty()) << "the reference manifest is missing";
    EXPECT_EQ(manifestOf(out), expected);
}

}  // namespace
}  // namespace mrl::testing
