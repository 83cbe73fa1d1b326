#pragma once
// Turns the bytes a terminal of the xterm family sends into PC keys and mouse
// events. Bytes are pushed in as they arrive; decoded events are taken out one
// at a time. A lone Escape byte could be the start of a key sequence, so it is
// held until more bytes come or the time-out passes; the caller's clock is
// passed in, which keeps the decoder pure and testable.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/input/events.h"

namespace mrl {

class KeyDecoder {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    struct Result {
        enum class Status : std::uint8_t {
            Event,       // `event` holds the next key or mouse event
            Incomplete,  // bytes wait for the rest of a sequence (see deadline())
            Empty,       // nothing left to decode
        } status = Status::Empty;
        InputEvent event;
    };

    explicit KeyDecoder(std::chrono::milliseconds escapeTimeout = std::chrono::milliseconds(100))
        : escapeTimeout_(escapeTimeout) {}

    // Bytes read from the terminal at time `now`.
    void push(std::string_view bytes, TimePoint now);
    // The next event. Held bytes that have waited the whole time-out by `now`
    // are taken as they stand: a lone Escape byte becomes the Escape key.
    Result next(TimePoint now);
    // Where the screen's cell 1,1 sits on the terminal, less one: mouse
    // reports are taken back to screen cells (and kept inside the screen).
    void setMouseOrigin(int colOffset, int rowOffset) {
        mouseColOffset_ = colOffset;
        mouseRowOffset_ = rowOffset;
    }
    // When the held bytes time out; only meaningful after an Incomplete answer.
    [[nodiscard]] TimePoint deadline() const { return lastInput_ + escapeTimeout_; }

private:
    struct Parsed {
        std::size_t used = 0;     // bytes consumed (0 with incomplete)
        bool incomplete = false;  // more bytes are needed
    };
    Parsed parseOne(std::string_view s);
    Parsed parseEscape(std::string_view s);
    Parsed parseCsi(std::string_view s);
    Parsed parseSs3(std::string_view s);
    Parsed parseString(std::string_view s);
    Parsed parseUtf8(std::string_view s);
    void csiKey(std::string_view params, char final);
    void sgrMouse(std::string_view params, bool press);
    void mouseButton(int code, bool press, int col, int row);
    void codePointKey(char32_t cp, int modifiers);
    void emit(Key k) { ready_.push_back(InputEvent::of(k)); }
    void timeOut();

    std::chrono::milliseconds escapeTimeout_;
    std::string pending_;
    std::deque<InputEvent> ready_;
    TimePoint lastInput_{};
    bool discardingCsi_ = false;  // inside an overlong control sequence, dropped up to its final byte
    int mouseColOffset_ = 0, mouseRowOffset_ = 0;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
};

}  // namespace mrl
