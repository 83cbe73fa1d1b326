#pragma once
// The PC BIOS services the programs ask for: the equipment word (which
// counts the printer ports in bits 14-15) and the printer status byte.
#include <cstdint>
#include <memory>

namespace mrl {

namespace printerStatus {
constexpr std::uint8_t TimeOut = 0x01, IoError = 0x08, Selected = 0x10, OutOfPaper = 0x20, Acknowledge = 0x40,
                       NotBusy = 0x80;
}

class Bios {
public:
    virtual ~Bios() = default;
    [[nodiscard]] virtual std::uint16_t equipmentWord() = 0;
    // Status of printer port 0..2 (LPT1..LPT3).
    [[nodiscard]] virtual std::uint8_t printerStatus(int port) = 0;
};

}  // namespace mrl
