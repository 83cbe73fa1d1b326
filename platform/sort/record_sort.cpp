/*
 * Keeps fixed-length records back to back in one block and hands them out through a list of record
 * numbers. release fills the block and the list during the input phase, and retrieve follows the
 * list during the output phase.
 */
#include "platform/sort/record_sort.h"

#include <cstring>
#include <limits>
#include <new>

namespace mrl {

SortEngine::SortEngine(std::size_t maxRecords, std::size_t recordLength) : max_(maxRecords), length_(recordLength) {}

bool SortEngine::takeStorage() {
    // Zero length is ruled out before the division, and dividing instead of multiplying keeps the
    // size check from overflowing.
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
    if (phase_ != Phase::Input || count_ >= max_ || record == nullptr) return false;
    std::memcpy(storage_.get() + count_ * length_, record, length_);
    order_.push_back(static_cast<std::uint32_t>(count_));
    ++count_;
    return true;
}

bool SortEngine::retrieve(void* record) {
    if (phase_ != Phase::Output || next_ >= order_.size() || record == nullptr) return false;
    // Entries are record numbers, scaled here: with 30-byte records, entry 2 reads bytes 60 to 89.
    std::memcpy(record, storage_.get() + std::size_t{order_[next_]} * length_, length_);
    ++next_;
    return true;
}

}  // namespace mrl
