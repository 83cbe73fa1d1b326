#pragma once
// A file of bytes of no pattern, the same each run (a seeded generator): in
// place of a data file it holds a record that looks like a start every few
// hundred bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace mrl::testing {

inline void writeRandomBytes(const std::filesystem::path& file, std::size_t size) {
    // Written a piece at a time: the writer's own memory stays small (a
    // spawned child's peak resident set starts from its parent's).
    std::mt19937_64 bits(21);
    std::ofstream out(file, std::ios::binary);
    std::string piece(std::size_t{1} << 20, '\0');
    for (std::size_t done = 0; done < size; done += piece.size()) {
        for (std::size_t i = 0; i + 8 <= piece.size(); i += 8) {
            const std::uint64_t word = bits();
            std::memcpy(piece.data() + i, &word, 8);
        }
        out.write(piece.data(), static_cast<std::streamsize>(std::min(piece.size(), size - done)));
    }
}

}  // namespace mrl::testing
