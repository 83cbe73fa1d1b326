#pragma once
// The in-memory record sort engine. One run takes fixed-length records from
// an input step, orders them with an ordering test and hands them to an
// output step:
//   SortEngine engine(4000, 30);
//   int status = engine.run(input, before, output);
// The input step calls release() once per record, the output step calls
// retrieve() until it answers false. Records are copied whole (or written
// and read where the engine keeps them, with releaseInPlace() and
// retrieveInPlace()); all of them are held in memory at once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/sort/natural_merge_sort.h"

namespace mrl {

namespace sortstatus {
constexpr int Ok = 0;
constexpr int NoStorage = 8;  // working storage cannot be had
}  // namespace sortstatus

class SortEngine {
public:
    using Step = std::function<void(SortEngine&)>;

    // Working storage larger than this is not taken.
    static constexpr std::size_t MaxStorage = std::size_t{256} << 20;

    SortEngine(std::size_t maxRecords, std::size_t recordLength);

    // 0 once input, ordering and output have run; NoStorage (and no step run)
    // when the storage for maxRecords records cannot be had. `before(a, b)`
    // is the ordering test on two records in place (const void*): whether a
    // comes before b. It is a template parameter so that the test is
    // compiled into the sort's loops; it runs some 30,000 times for 4000
    // records.
    template <typename Before>
    int run(const Step& input, const Before& before, const Step& output);

    // Input step: copies one record in; false when the engine is full or
    // not taking records.
    bool release(const void* record);
    // Input step, the record written in place: `write(slot)` fills the
    // recordLength bytes at slot, the room the record takes in the engine's
    // storage. The same answer as release, and `write` is not called when
    // the record is refused.
    template <typename Write>
    bool releaseInPlace(const Write& write);
    // Output step: copies the next record in order out; false when none is left.
    bool retrieve(void* record);
    // The same, the record left where the engine holds it: its bytes, valid
    // until the run ends, or nullptr when none is left.
    const std::uint8_t* retrieveInPlace();

    [[nodiscard]] std::size_t recordCount() const { return count_; }
    [[nodiscard]] std::size_t recordLength() const { return length_; }

private:
    enum class Phase { Idle, Input, Output };
    // The phase goes back to idle however a step leaves (a step may end the program).
    struct BackToIdle {
        Phase& phase;
        ~BackToIdle() { phase = Phase::Idle; }
    };

    bool takeStorage();

    std::size_t max_;
    std::size_t length_;
    // Room for maxRecords records, taken whole at the start of a run and
    // not cleared: only records handed in are ever read.
    std::unique_ptr<std::uint8_t[]> storage_;
    // Where each record starts in the storage, as a byte offset (storage is
    // at most MaxStorage, well inside 32 bits), in input order and then in
    // sorted order: the ordering test reaches a record with one addition.
    std::vector<std::uint32_t> order_;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    Phase phase_ = Phase::Idle;
};

static_assert(SortEngine::MaxStorage <= std::numeric_limits<std::uint32_t>::max(),
              "every record's offset in the storage fits the order list");

template <typename Before>
int SortEngine::run(const Step& input, const Before& before, const Step& output) {
    if (!takeStorage()) return sortstatus::NoStorage;
    BackToIdle idle{phase_};
    phase_ = Phase::Input;
    if (input) input(*this);

    const std::uint8_t* base = storage_.get();
    sortdetail::naturalMergeSort(order_, [base, &before](std::uint32_t a, std::uint32_t b) {
        return before(static_cast<const void*>(base + a), static_cast<const void*>(base + b));
    });

    phase_ = Phase::Output;
    if (output) output(*this);
    return sortstatus::Ok;
}

template <typename Write>
bool SortEngine::releaseInPlace(const Write& write) {
    if (phase_ != Phase::Input || count_ >= max_) return false;
    write(storage_.get() + count_ * length_);
    order_.push_back(static_cast<std::uint32_t>(count_ * length_));
    ++count_;
    return true;
}

// One engine run: the toolkit's single call.
template <typename Before>
int sortRecords(std::size_t maxRecords, std::size_t recordLength, const SortEngine::Step& input, const Before& before,
                const SortEngine::Step& output) {
    SortEngine engine(maxRecords, recordLength);
    return engine.run(input, before, output);
}

}  // namespace mrl
