#pragma once
// Running mrlimport in-process on a data folder of its own, and reading the
// folder back the way the reports read it.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "classdata/class_averages.h"
#include "base/text.h"
#include "classdata/scoring_index.h"
#include "mrlimport/csv_reader.h"
#include "mrlimport/program.h"
#include "mrlreport/program.h"
#include "platform/datafolder/folder_lock.h"
#include "platform/dos/dos.h"
#include "tests/support/temp_folder.h"

namespace mrl::testing {

struct ImportRun {
    int code = -1;
    std::string out, err;
};

inline ImportRun runImport(std::vector<std::string> args) {
    args.insert(args.begin(), "mrlimport");
    std::ostringstream out, err;
    ImportRun run;
    run.code = import::runMrlimport(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline std::filesystem::path demoSource(const std::string& name) {
    return std::filesystem::path(MRL_SOURCE_DIR) / "tools/demodata" / name;
}

inline std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of a folder (temporary ones too) with a hash of its bytes; the
// writer's lock file, which any import may make, aside.
inline std::map<std::string, std::size_t> folderHashes(const std::filesystem::path& dir) {
    std::map<std::string, std::size_t> hashes;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename() != datafolder::kLockFileName)
            hashes[entry.path().filename().string()] = std::hash<std::string>{}(fileText(entry.path()));
    return hashes;
}

inline std::unique_ptr<Dos> dosOn(const std::filesystem::path& dir) {
    HostDosOptions options;
    options.drives = "C=" + dir.string();
    options.currentDirectory = dir;
    return makeHostDos(options);
}

// Letter counts of one class as the current-average report counts them:
// position 1.. of the letter set.
using Tally = std::vector<int>;

struct ClassTally {
    std::string subject;
    std::string period;
    Tally counts;
    std::vector<std::pair<std::string, int>> averages;  // name, average
};

// Every used slot of the folder's index, in slot order.
inline std::vector<ClassTally> currentTallies(const std::filesystem::path& dir) {
    auto dos = dosOn(dir);
    ClassData data;
    std::vector<ClassTally> tallies;
    if (!LoadScoringIndex(*dos, data, CountedString<79>("C:\\"))) return tallies;
    for (int slot = 0; slot < kClassSlots; ++slot) {
        if (!data.slots[static_cast<std::size_t>(slot)].used()) continue;
        ClassTally t;
        t.counts.assign(data.scale.letterSet.size(), 0);
        if (!LoadClassAverages(*dos, data, slot)) {
            t.subject = "(unreadable)";
            tallies.push_back(t);
            continue;
        }
        t.subject = data.header.subject.str();
        t.period = data.header.period.str();
        for (int i = 0; i < data.students.studentCount; ++i) {
            const auto n = static_cast<std::size_t>(i);
            t.averages.emplace_back(data.students.studentName[n].str(), data.students.average[n]);
            int p = LetterPositionOfScore(data.scale, data.students.average[n]);
            if (p > 0) ++t.counts[static_cast<std::size_t>(p - 1)];
        }
        tallies.push_back(t);
    }
    return tallies;
}

// The charts of an mrlreport run, as its CSV output gives them: one row per
// chart and letter, the title upper-cased (the breakdown report shows the
// summary file's subject upper-cased).
struct ChartCount {
    std::string title;
    std::string letter;
    int count = 0;
    friend bool operator==(const ChartCount&, const ChartCount&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ChartCount& c) {
        return out << c.title << " " << c.letter << "=" << c.count;
    }
};

inline std::vector<ChartCount> reportCharts(std::vector<std::string> args, std::string* error = nullptr) {
    args.insert(args.end(), {"--format", "csv"});
    std::ostringstream out, err;
    int code = report::runMrlreport(args, out, err, MRL_BIN_DIR);
    if (error) *error = err.str();
    std::vector<ChartCount> charts;
    if (code != 0) return charts;
    import::CsvTable table = import::readCsv(out.str());
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        if (row.size() < 6) continue;
        charts.push_back({upperCase(row[2]), row[4], std::stoi(row[5])});
    }
    return charts;
}

}  // namespace mrl::testing
