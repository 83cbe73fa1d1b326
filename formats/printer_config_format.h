#pragma once
// The printer configuration "PRINTER.MRL" of the program directory: 51
// words of 16 bits, low byte first (102 bytes).
//     0  control group g      g = 0..6, 14 bytes each at 14g: a count word,
//                             then six code words (65535: no code)
//    98  option word
//   100  printer port         signed: 0 LPT1, 1 LPT2, 2 LPT3
// A shorter file is read as far as it holds whole words: a missing group
// word reads as 65535, a missing option word or port as 0. Bytes past the
// 51 words are not read.
#include <cstdint>
#include <string_view>

#include "formats/field.h"

namespace mrl::formats::printer {

inline constexpr std::string_view kFileName = "PRINTER.MRL";
inline constexpr std::size_t kWordSize = 2;
inline constexpr std::size_t kWords = 51;
inline constexpr std::size_t kSize = kWords * kWordSize;

// A control group, read as a record of its own.
inline constexpr std::size_t kGroups = 7;
inline constexpr std::size_t kCodesPerGroup = 6;
inline constexpr std::size_t kGroupSize = (1 + kCodesPerGroup) * kWordSize;
inline constexpr UInt16 groupCount{"count", 0};
inline constexpr Repeated<UInt16> groupCode{{"codes", kWordSize}, kCodesPerGroup, kWordSize};

inline constexpr FieldInfo kGroupFields[] = {describe(groupCount), describe(groupCode)};
static_assert(laidOut(kGroupFields, kGroupSize));

// The words after the groups, at their offsets in the file.
inline constexpr UInt16 optionWord{"optionWord", kGroups * kGroupSize};
inline constexpr Int16 port{"port", optionWord.offset + kWordSize};

inline constexpr FieldInfo kTailFields[] = {describe(optionWord), describe(port)};
static_assert(laidOut(kTailFields, kSize) && port.offset + kWordSize == kSize);

inline constexpr std::uint16_t kNoCode = 65535;
inline constexpr std::uint16_t kMissingGroupWord = kNoCode;
inline constexpr std::uint16_t kMissingWord = 0;
inline constexpr int kLastPort = 2;

// The file's bytes as far as the loader reads them: whole words, at most 51.
struct ConfigBytes {
    const std::uint8_t* bytes;
    std::size_t size;

    [[nodiscard]] constexpr bool holds(std::size_t offset, std::size_t width) const {
        return offset + width <= size;
    }
};

constexpr std::size_t groupOffset(std::size_t g) { return g * kGroupSize; }

// Each word as the loader takes it: the stored word, or its stand-in past the end of the file.
[[nodiscard]] inline std::uint16_t groupCountRead(ConfigBytes file, std::size_t g) {
    const std::uint8_t* group = file.bytes + groupOffset(g);
    return file.holds(groupOffset(g) + groupCount.offset, UInt16::width) ? groupCount.read(group) : kMissingGroupWord;
}

[[nodiscard]] inline std::uint16_t groupCodeRead(ConfigBytes file, std::size_t g, std::size_t c) {
    const std::uint8_t* group = file.bytes + groupOffset(g);
    return file.holds(groupOffset(g) + groupCode[c].offset, UInt16::width) ? groupCode[c].read(group)
                                                                            : kMissingGroupWord;
}

[[nodiscard]] inline std::uint16_t optionWordRead(ConfigBytes file) {
    return file.holds(optionWord.offset, UInt16::width) ? optionWord.read(file.bytes) : kMissingWord;
}

[[nodiscard]] inline std::int16_t portRead(ConfigBytes file) {
    return file.holds(port.offset, Int16::width) ? port.read(file.bytes) : std::int16_t{kMissingWord};
}

// The whole words the file holds, at most kWords.
constexpr std::size_t wordsRead(std::size_t fileSize) {
    return fileSize / kWordSize < kWords ? fileSize / kWordSize : kWords;
}

}  // namespace mrl::formats::printer
