#pragma once
// A minimal LHA writer for tests: stored (-lh0-) entries with level-0
// headers, so archives can hold names that the real archiver would not
// store ("../X", "/tmp/X").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mrl::testing {

struct LhaEntry {
    std::string name;
    std::string data;
    // The original size the header declares, when it is not the data's.
    std::optional<std::uint32_t> declaredSize = std::nullopt;
};

// The CRC-16 that LHA keeps for each file's data (polynomial 0xA001, reflected).
inline std::uint16_t lhaCrc16(const std::string& data) {
    std::uint16_t crc = 0;
    for (unsigned char c : data) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

inline void putLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Level-0 header: size, checksum, method, packed and original sizes, DOS
// time and date, attribute, level, name length, name, data CRC; then the data.
inline std::string lh0Archive(const std::vector<LhaEntry>& entries) {
    std::string archive;
    for (const auto& entry : entries) {
        std::string header = "-lh0-";
        putLe(header, static_cast<std::uint32_t>(entry.data.size()), 4);
        putLe(header, entry.declaredSize.value_or(static_cast<std::uint32_t>(entry.data.size())), 4);
        putLe(header, 0, 2);                                         // time 00:00:00
        putLe(header, ((1991 - 1980) << 9) | (1 << 5) | 1, 2);       // 1 January 1991
        header += static_cast<char>(0x20);                           // archive attribute
        header += static_cast<char>(0);                              // header level 0
        header += static_cast<char>(entry.name.size());
        header += entry.name;
        putLe(header, lhaCrc16(entry.data), 2);
        std::uint8_t sum = 0;
        for (unsigned char c : header) sum = static_cast<std::uint8_t>(sum + c);
        archive += static_cast<char>(header.size());
        archive += static_cast<char>(sum);
        archive += header;
        archive += entry.data;
    }
    archive += '\0';
    return archive;
}

}  // namespace mrl::testing
