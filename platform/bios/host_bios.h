#pragma once
// The BIOS over the host: the printer ports are those of the LPT settings.
#include <memory>

#include "platform/bios/bios.h"
#include "platform/printer/lpt_settings.h"

namespace mrl {

class HostBios : public Bios {
public:
    explicit HostBios(LptSettings settings) : settings_(std::move(settings)) {}
    // Bits 14-15: the number of printer ports that are set (LPT1 always is).
    std::uint16_t equipmentWord() override;
    // A port that is not set, or whose file or device cannot be written,
    // reports an I/O error (with a time-out when not set); so does a pipe
    // whose command the shell would not find, and a read-only file. A
    // printer device tells of paper out and its error line itself.
    std::uint8_t printerStatus(int port) override;

private:
    LptSettings settings_;
};

std::unique_ptr<Bios> makeHostBios(const LptSettings& settings);

}  // namespace mrl
