#pragma once
// A seeded stand-in for a person at a terminal: it types what a terminal of
// the xterm family sends (letters, Enter and Escape, cursor and function
// keys in their CSI and SS3 forms, Ctrl+Enter in each encoding, SGR mouse
// reports, UTF-8 text) mixed with what a broken or hostile line sends (bad
// UTF-8, control bytes, cut and garbled escape sequences, lone Escapes that
// time out). The bytes go through the key decoder, as the real terminal
// front end's do, and come out as key and mouse events.
#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/events.h"
#include "platform/term/key_decoder.h"

namespace mrl::testing {

class RandomTerminal {
public:
    // `favoured`: keys typed more often than the rest (a quarter of all
    // keys), so that a run gets further into a program's questions.
    explicit RandomTerminal(std::uint32_t seed, std::vector<std::string> favoured = {})
        : random_(seed), favoured_(std::move(favoured)) {}

    // The next event the decoder makes of the random bytes.
    InputEvent next();

    [[nodiscard]] std::size_t bytesSent() const { return bytesSent_; }
    [[nodiscard]] std::size_t mouseEvents() const { return mouseEvents_; }

private:
    std::string token();
    int below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    void decode();

    std::mt19937 random_;
    std::vector<std::string> favoured_;
    KeyDecoder decoder_;
    KeyDecoder::TimePoint now_{};
    std::deque<InputEvent> ready_;
    std::size_t bytesSent_ = 0;
    std::size_t mouseEvents_ = 0;
};

}  // namespace mrl::testing
