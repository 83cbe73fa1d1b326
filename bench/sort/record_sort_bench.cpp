// Sorting a full year of student records: 4000 records of 30 bytes, ordered
// by class, counted name and period as the year-to-date report orders them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/sort/sort_engine.h"

namespace {

using Record = std::array<std::uint8_t, 30>;

// The fixed seed gives the same records on each run, so timings compare. A name is at most
// "Student 699", 11 bytes, so it ends at byte 13 and never reaches the grade at 23.
std::vector<Record> yearRecords(std::size_t count) {
    std::mt19937 random(1991);
    std::vector<Record> records(count);
    for (auto& r : records) {
        r.fill(0);
        r[0] = static_cast<std::uint8_t>(1 + random() % 15);  // class
        r[1] = static_cast<std::uint8_t>(1 + random() % 6);   // period
        std::string name = "Student " + std::to_string(random() % 700);
        r[2] = static_cast<std::uint8_t>(name.size());
        std::memcpy(r.data() + 3, name.data(), name.size());
        r[23] = static_cast<std::uint8_t>(random() % 101);  // grade
    }
    return records;
}

bool yearBefore(const void* a, const void* b) {
    auto* x = static_cast<const std::uint8_t*>(a);
    auto* y = static_cast<const std::uint8_t*>(b);
    if (x[0] != y[0]) return x[0] < y[0];
    // Compares only the shared length of the counted names; when that ties, the shorter name comes
    // first. "Student 7" (9 bytes) and "Student 70" (10) agree over 9 bytes, so 9 < 10 decides,
    // and the padding after a name never counts.
    int c = std::memcmp(x + 3, y + 3, std::min(x[2], y[2]));
    if (c != 0) return c < 0;
    if (x[2] != y[2]) return x[2] < y[2];
    return x[1] < y[1];
}

void SortYearRecords(benchmark::State& state) {
    auto records = yearRecords(static_cast<std::size_t>(state.range(0)));
    std::uint64_t checksum = 0;
    for (auto _ : state) {
        int status = mrl::sortRecords(
            4000, 30,
            [&](mrl::SortEngine& e) {
                // The source records are only read, so each iteration sorts the same unsorted
                // input.
                for (const auto& r : records) e.release(r.data());
            },
            yearBefore,
            [&](mrl::SortEngine& e) {
                // Retrieving until the engine has no more records makes the output pass part of
                // the measured time; the checksum uses a byte of each record.
                Record r;
                while (e.retrieve(r.data())) checksum += r[23];
            });
        benchmark::DoNotOptimize(status);
    }
    benchmark::DoNotOptimize(checksum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(SortYearRecords)->Arg(4000)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
