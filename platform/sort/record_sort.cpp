#include "platform/sort/record_sort.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace mrl {

SortEngine::SortEngine(std::size_t maxRecords, std::size_t recordLength) : max_(maxRecords), length_(recordLength) {}

int SortEngine::run(const Step& input, const Before& before, const Step& output) {
    if (length_ == 0 || max_ > std::numeric_limits<std::uint32_t>::max() || max_ > MaxStorage / length_)
        return sortstatus::NoStorage;
    try {
        storage_.assign(max_ * length_, 0);
        order_.clear();
        order_.reserve(max_);
    } catch (const std::bad_alloc&) {
        return sortstatus::NoStorage;
    }
    count_ = 0;
    next_ = 0;

    // The phase goes back to idle however a step leaves (a step may end the program).
    struct Idle {
        Phase& phase;
        ~Idle() { phase = Phase::Idle; }
    } idle{phase_};

    phase_ = Phase::Input;
    if (input) input(*this);

    // A merge sort: it never reads outside the records, even when the
    // ordering test is not consistent.
    const std::uint8_t* base = storage_.data();
    std::size_t len = length_;
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return before && before(base + std::size_t{a} * len, base + std::size_t{b} * len);
    });

    phase_ = Phase::Output;
    if (output) output(*this);
    return sortstatus::Ok;
}

bool SortEngine::release(const void* record) {
    if (phase_ != Phase::Input || count_ >= max_ || record == nullptr) return false;
    std::memcpy(storage_.data() + count_ * length_, record, length_);
    order_.push_back(static_cast<std::uint32_t>(count_));
    ++count_;
    return true;
}

bool SortEngine::retrieve(void* record) {
    if (phase_ != Phase::Output || next_ >= order_.size() || record == nullptr) return false;
    std::memcpy(record, storage_.data() + std::size_t{order_[next_]} * length_, length_);
    ++next_;
    return true;
}

int sortRecords(std::size_t maxRecords, std::size_t recordLength, const SortEngine::Step& input,
                const SortEngine::Before& before, const SortEngine::Step& output) {
    SortEngine engine(maxRecords, recordLength);
    return engine.run(input, before, output);
}

}  // namespace mrl
