#pragma once
// A text of fixed capacity N: one length byte and N character bytes in every
// file record. Characters are code page 437 bytes held in a std::string.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/gcc_restrict.h"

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
        MRL_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
        text_.assign(text.substr(0, std::min(text.size(), N)));
        MRL_GCC12_RESTRICT_FALSE_POSITIVE_END
    }
    CountedString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    [[nodiscard]] const std::string& str() const { return text_; }
    [[nodiscard]] std::string_view view() const { return text_; }
    [[nodiscard]] std::size_t size() const { return text_.size(); }
    [[nodiscard]] bool empty() const { return text_.empty(); }
    char operator[](std::size_t i) const { return text_[i]; }
    void clear() { text_.clear(); }

    // Reads a file image: a length above N is taken as N.
    static CountedString fromImage(const std::uint8_t* image) {
        CountedString s;
        std::size_t len = std::min<std::size_t>(image[0], N);
        MRL_GCC12_RESTRICT_FALSE_POSITIVE_BEGIN
        s.text_.assign(reinterpret_cast<const char*>(image + 1), len);
        MRL_GCC12_RESTRICT_FALSE_POSITIVE_END
        return s;
    }
    // Writes the N + 1 byte image; bytes beyond the length are zero.
    void toImage(std::uint8_t* image) const {
        image[0] = static_cast<std::uint8_t>(text_.size());
        std::memcpy(image + 1, text_.data(), text_.size());
        std::memset(image + 1 + text_.size(), 0, N - text_.size());
    }

    friend bool operator==(const CountedString& a, const CountedString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CountedString& a, std::string_view b) { return a.view() == b; }

private:
    std::string text_;
};

}  // namespace mrl
