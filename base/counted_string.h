#pragma once
// A text of fixed capacity N: one length byte and N character bytes in every
// file record. Characters are code page 437 bytes, held in place as in the
// record (no heap), so records copy and compare as plain bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace mrl {

template <std::size_t N>
class CountedString {
    static_assert(N <= 255, "a counted string holds at most 255 characters");

public:
    static constexpr std::size_t capacity = N;
    static constexpr std::size_t imageSize = N + 1;

    CountedString() = default;
    CountedString(std::string_view text) { assign(text); }  // NOLINT: texts convert freely

    // Assigning a longer text keeps its first N characters.
    void assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        // memmove: the text may be a view of this string's own characters.
        if (length_ != 0) std::memmove(chars_.data(), text.data(), length_);
    }
    CountedString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    [[nodiscard]] std::string str() const { return std::string(view()); }
    [[nodiscard]] std::string_view view() const { return {chars_.data(), length_}; }
    [[nodiscard]] std::size_t size() const { return length_; }
    [[nodiscard]] bool empty() const { return length_ == 0; }
    char operator[](std::size_t i) const { return chars_[i]; }
    void clear() { length_ = 0; }

    // Reads a file image: a length above N is taken as N.
    static CountedString fromImage(const std::uint8_t* image) {
        CountedString s;
        s.readImage(image);
        return s;
    }
    // The same, into this string where it lies (records decoded field by
    // field in place are not copied through a temporary).
    void readImage(const std::uint8_t* image) {
        length_ = static_cast<std::uint8_t>(std::min<std::size_t>(image[0], N));
        // The image always holds N character bytes: one copy of fixed size.
        std::memcpy(chars_.data(), image + 1, N);
    }
    // Writes the N + 1 byte image; bytes beyond the length are zero.
    void toImage(std::uint8_t* image) const {
        image[0] = length_;
        std::memcpy(image + 1, chars_.data(), N);
        std::memset(image + 1 + length_, 0, N - length_);
    }

    friend bool operator==(const CountedString& a, const CountedString& b) { return a.view() == b.view(); }
    friend bool operator==(const CountedString& a, std::string_view b) { return a.view() == b; }

private:
    std::uint8_t length_ = 0;
    std::array<char, N> chars_{};  // characters past the length are left over, never read
};

}  // namespace mrl
