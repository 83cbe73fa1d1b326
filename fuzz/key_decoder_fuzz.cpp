// The key decoder over any bytes a terminal line can carry: pushed in pieces
// of the sizes the input's first byte picks, with a clock that now and then
// passes the Escape time-out. Every event must be a key or a mouse event on
// a cell of the screen.
#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/term/key_decoder.h"

using namespace mrl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    KeyDecoder decoder;
    KeyDecoder::TimePoint now{};
    auto drain = [&] {
        for (;;) {
            const KeyDecoder::Result r = decoder.next(now);
            if (r.status != KeyDecoder::Result::Status::Event) return r.status;
            if (r.event.kind == InputEvent::Kind::Mouse &&
                (r.event.mouse.col < 1 || r.event.mouse.row < 1 || r.event.mouse.col > 9999 || r.event.mouse.row > 9999))
                __builtin_trap();
        }
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::string_view part = bytes.substr(at, piece);
        // A piece starting with a byte of 0xF0 and up comes after a pause.
        now += std::chrono::milliseconds(static_cast<std::uint8_t>(part[0]) >= 0xF0 ? 500 : 1);
        drain();
        decoder.push(part, now);
        drain();
    }
    now += std::chrono::seconds(1);
    if (drain() != KeyDecoder::Result::Status::Empty) __builtin_trap();  // nothing is held for ever
    return 0;
}
