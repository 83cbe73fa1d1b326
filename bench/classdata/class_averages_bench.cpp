// The averages of fifteen full classes (60 records, 45 students, 42 scored
// assignments in twelve categories with drops) read from their files, as the
// current-average report computes them: per run, the scoring index loaded and
// every class file read and averaged, by either grading method.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "classdata/class_averages.h"
#include "classdata/scoring_index.h"
#include "tests/support/temp_folder.h"
#include "formats/data_files.h"

namespace {

namespace df = mrl::datafiles;

// A prefix and a number as one text, built by appending (GCC 12 at -O3
// warns falsely of an overlap in "literal" + std::string).
std::string numbered(std::string_view prefix, int n) { return std::string(prefix).append(std::to_string(n)); }

class FullClasses {
public:
    explicit FullClasses(const char* method) {
        df::ScoringIndex index;
        for (int s = 0; s < 15; ++s) {
            df::ScoringSlot slot{numbered("CLASS", s), {}};
            for (int k = 0; k < 12; ++k)
                slot.categories.push_back({numbered("CAT", k), static_cast<std::int16_t>(k < 4 ? 10 : 7),
                                           static_cast<char>('0' + k % 4)});
            index.slots.push_back(slot);

            df::ClassFile file;
            file.recordCount = 60;
            file.subject = numbered("Subject ", s);
            file.period = std::to_string(s % 8 + 1);
            file.gradingMethod = method;
            for (int c = 0; c < 42; ++c)
                file.assignments.push_back({numbered("A", c), c == 41 ? "+B" : numbered("CAT", c % 12),
                                            c % 10 == 9 ? "++" : "", static_cast<std::int16_t>(20 + 10 * (c % 9))});
            for (int n = 0; n < 45; ++n) {
                df::Student student{numbered("Student ", n), {}};
                for (int c = 0; c < 42; ++c)
                    student.scores.push_back(static_cast<std::int16_t>((n * 7 + c * 13 + s) % 23 == 0 ? -1 : 10 + (n * 31 + c * 17 + s) % 170));
                file.students.push_back(student);
            }
            df::writeClassFile(dir_ / numbered("CLASS", s), file);
        }
        df::writeScoringIndex(dir_ / "Scoring.!!!", index);
        mrl::HostDosOptions options;
        options.drives = std::string("C=").append(dir_.string());
        options.currentDirectory = dir_;
        dos_ = mrl::makeHostDos(options);
    }
    mrl::Dos& dos() { return *dos_; }

private:
    mrl::testing::TempFolder folder_{"mrl-bench-classdata"};
    std::filesystem::path dir_ = folder_.root();
    std::unique_ptr<mrl::Dos> dos_;
};

void averagesOfFifteenClasses(benchmark::State& state, const char* method) {
    FullClasses classes(method);
    mrl::ClassData data;
    for (auto _ : state) {
        if (!mrl::LoadScoringIndex(classes.dos(), data, mrl::CountedString<79>("C:\\"))) {
            state.SkipWithError("scoring index did not load");
            break;
        }
        long sum = 0;
        for (int slot = 0; slot < mrl::kClassSlots; ++slot) {
            mrl::LoadClassAverages(classes.dos(), data, slot);
            for (int i = 0; i < data.students.studentCount; ++i) sum += data.students.average[static_cast<std::size_t>(i)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 15 * 45);  // students averaged
}

BENCHMARK_CAPTURE(averagesOfFifteenClasses, weighted, "G")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(averagesOfFifteenClasses, points, "P")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
