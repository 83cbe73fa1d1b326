/*
 * Takes the storage for a run and copies records in and out of it. The copying calls rest on the
 * in-place ones, which check the phase and the bounds, so both kinds share one count and one read
 * position and can be mixed within a step.
 */
#include "platform/sort/sort_engine.h"

#include <cstring>
#include <limits>
#include <new>

namespace mrl {

SortEngine::SortEngine(std::size_t maxRecords, std::size_t recordLength) : max_(maxRecords), length_(recordLength) {}

bool SortEngine::takeStorage() {
    // For 30-byte records the limit of 268435456 bytes allows 8947848 records.
    if (length_ == 0 || max_ > std::numeric_limits<std::uint32_t>::max() || max_ > MaxStorage / length_) return false;
    try {
        storage_.reset(new std::uint8_t[max_ * length_]);
        order_.clear();
        order_.reserve(max_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    count_ = 0;
    next_ = 0;
    return true;
}

bool SortEngine::release(const void* record) {
    if (record == nullptr) return false;
    const std::size_t length = length_;
    return releaseInPlace([record, length](std::uint8_t* slot) { std::memcpy(slot, record, length); });
}

bool SortEngine::retrieve(void* record) {
    // Checked before retrieveInPlace, which moves next_ on: a null destination must not use up a
    // record.
    if (record == nullptr) return false;
    const std::uint8_t* next = retrieveInPlace();
    if (next == nullptr) return false;
    std::memcpy(record, next, length_);
    return true;
}

const std::uint8_t* SortEngine::retrieveInPlace() {
    if (phase_ != Phase::Output || next_ >= order_.size()) return nullptr;
    return storage_.get() + order_[next_++];
}

}  // namespace mrl
