#pragma once
// A BIOS for tests: the equipment word and printer statuses are what the test sets.
#include <array>

#include "platform/bios/bios.h"

namespace mrl {

class FakeBios : public Bios {
public:
    // One printer, every port ready.
    FakeBios() = default;
    FakeBios(int printers, std::uint8_t status) {
        setPrinters(printers);
        statuses.fill(status);
    }

    void setPrinters(int printers) {
        equipment = static_cast<std::uint16_t>((equipment & 0x3FFF) | ((printers & 3) << 14));
    }
    std::uint16_t equipmentWord() override { return equipment; }
    std::uint8_t printerStatus(int port) override {
        ++statusQueries;
        if (port < 0 || port > 2) return printerStatus::TimeOut | printerStatus::IoError;
        return statuses[static_cast<std::size_t>(port)];
    }

    std::uint16_t equipment = 1u << 14;
    std::array<std::uint8_t, 3> statuses{0x90, 0x90, 0x90};  // not busy, selected
    int statusQueries = 0;
};

}  // namespace mrl
