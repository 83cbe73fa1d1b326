#pragma once
// The kinds of field a data file record holds, each named once with its
// offset: a counted string (a length byte and its characters), a 16-bit
// number low byte first (signed, or an unsigned word), a single byte, and a
// field repeated at a fixed stride. A format header declares its fields as constexpr values of these
// and lists them in a FieldInfo table; readers and the writer go through the
// fields, dump and check walk the table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/counted_string.h"
#include "base/text.h"

namespace mrl::formats {

enum class FieldType : std::uint8_t { Text, Int16, UInt16, Byte };

// A counted string of capacity N: N + 1 bytes from `offset`.
template <std::size_t N>
struct Text {
    static constexpr FieldType type = FieldType::Text;
    static constexpr std::size_t capacity = N;
    static constexpr std::size_t width = N + 1;
    std::string_view name;
    std::size_t offset;

    [[nodiscard]] CountedString<N> read(const std::uint8_t* record) const {
        return CountedString<N>::fromImage(record + offset);
    }
    void readInto(const std::uint8_t* record, CountedString<N>& into) const { into.readImage(record + offset); }
    // The length byte as stored; a reader takes at most N characters.
    [[nodiscard]] std::uint8_t storedLength(const std::uint8_t* record) const { return record[offset]; }
    // A longer text is cut to N characters.
    void write(std::uint8_t* record, std::string_view text) const { CountedString<N>(text).toImage(record + offset); }
    void write(std::uint8_t* record, const CountedString<N>& text) const { text.toImage(record + offset); }
    // Sets the length to 0, leaving the character bytes as they are.
    void empty(std::uint8_t* record) const { record[offset] = 0; }
};

// A signed 16-bit number, low byte first.
struct Int16 {
    static constexpr FieldType type = FieldType::Int16;
    static constexpr std::size_t capacity = 0;
    static constexpr std::size_t width = 2;
    std::string_view name;
    std::size_t offset;

    [[nodiscard]] std::int16_t read(const std::uint8_t* record) const { return readInt16(record + offset); }
    void write(std::uint8_t* record, std::int16_t value) const { writeInt16(record + offset, value); }
};

// An unsigned 16-bit word, low byte first.
struct UInt16 {
    static constexpr FieldType type = FieldType::UInt16;
    static constexpr std::size_t capacity = 0;
    static constexpr std::size_t width = 2;
    std::string_view name;
    std::size_t offset;

    [[nodiscard]] std::uint16_t read(const std::uint8_t* record) const {
        return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
    }
    void write(std::uint8_t* record, std::uint16_t value) const {
        record[offset] = static_cast<std::uint8_t>(value & 0xFF);
        record[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
};

struct Byte {
    static constexpr FieldType type = FieldType::Byte;
    static constexpr std::size_t capacity = 0;
    static constexpr std::size_t width = 1;
    std::string_view name;
    std::size_t offset;

    [[nodiscard]] std::uint8_t read(const std::uint8_t* record) const { return record[offset]; }
    void write(std::uint8_t* record, std::uint8_t value) const { record[offset] = value; }
};

// `count` fields of one kind, entry i at first.offset + i * stride.
template <typename F>
struct Repeated {
    F first;
    std::size_t count;
    std::size_t stride;

    [[nodiscard]] constexpr F operator[](std::size_t i) const {
        F entry = first;
        entry.offset += i * stride;
        return entry;
    }
};

// One row of a record's field table: what the tools that walk a whole record
// (dump, check, the layout tests) need to know of a field.
struct FieldInfo {
    std::string_view name;
    std::size_t offset;
    FieldType type;
    std::size_t capacity;  // characters of a text; 0 otherwise
    std::size_t count;     // entries of a repeated field; 1 otherwise
    std::size_t stride;    // bytes from one entry to the next; 0 for a single field
    std::size_t width;     // bytes of one entry

    [[nodiscard]] constexpr std::size_t offsetOf(std::size_t entry) const { return offset + entry * stride; }
    // One past the last byte of the last entry.
    [[nodiscard]] constexpr std::size_t end() const { return offsetOf(count - 1) + width; }

    // An entry read as its type says, for the tools that walk a table: a
    // text's length byte as stored and its characters cut to the capacity,
    // a number's value.
    [[nodiscard]] std::uint8_t storedLengthAt(const std::uint8_t* record, std::size_t entry) const {
        return record[offsetOf(entry)];
    }
    [[nodiscard]] std::string_view textAt(const std::uint8_t* record, std::size_t entry) const {
        const std::uint8_t* at = record + offsetOf(entry);
        const std::size_t length = at[0] < capacity ? at[0] : capacity;
        return {reinterpret_cast<const char*>(at + 1), length};
    }
    [[nodiscard]] std::int32_t numberAt(const std::uint8_t* record, std::size_t entry) const {
        const std::uint8_t* at = record + offsetOf(entry);
        switch (type) {
            case FieldType::Int16: return readInt16(at);
            case FieldType::UInt16: return at[0] | (at[1] << 8);
            case FieldType::Byte: return at[0];
            case FieldType::Text: break;
        }
        return at[0];
    }
};

template <typename F>
constexpr FieldInfo describe(const F& f) {
    return {f.name, f.offset, F::type, F::capacity, 1, 0, F::width};
}

template <typename F>
constexpr FieldInfo describe(const Repeated<F>& r) {
    return {r.first.name, r.first.offset, F::type, F::capacity, r.count, r.stride, F::width};
}

// True when every entry of every field of the table lies inside a record of
// `recordSize` bytes and no two entries share a byte: each format header
// checks its tables with it at compile time.
template <std::size_t N>
constexpr bool laidOut(const FieldInfo (&table)[N], std::size_t recordSize) {
    for (std::size_t f = 0; f < N; ++f) {
        const FieldInfo& a = table[f];
        if (a.count == 0 || a.end() > recordSize || (a.count > 1 && a.stride < a.width)) return false;
        for (std::size_t g = f + 1; g < N; ++g)
            for (std::size_t i = 0; i < a.count; ++i)
                for (std::size_t j = 0; j < table[g].count; ++j) {
                    const std::size_t aStart = a.offsetOf(i), bStart = table[g].offsetOf(j);
                    if (aStart < bStart + table[g].width && bStart < aStart + a.width) return false;
                }
    }
    return true;
}

}  // namespace mrl::formats
