#pragma once
// The printer ports over the host, and an in-memory port for tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/printer/lpt_settings.h"
#include "platform/printer/printer_port.h"

namespace mrl {

// Run-time error numbers of a failed printer write.
namespace lpterr {
constexpr int DiskWriteError = 101, DeviceWriteFault = 160;
}

// The port 0..2 (LPT1..LPT3): a file, device or FIFO (fd_port.h), a pipe
// command (pipe_port.h). A failed write to a file gives 101, to a device, a
// FIFO, a pipe or a port that is not set 160; the port's failureReport()
// then tells what happened, where there is more to tell.
std::unique_ptr<PrinterPort> makeLptPort(int port, const LptSettings& settings);

// Keeps what is written; can be told to fail once a number of bytes is in.
class CapturePort : public PrinterPort {
public:
    CapturePort() = default;
    // Writing beyond failAfter bytes keeps the bytes up to it and fails with failure.
    CapturePort(std::size_t failAfter, int failure) : failAfter_(failAfter), failure_(failure) {}

    int write(const std::uint8_t* data, std::size_t size) override;

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

private:
    std::vector<std::uint8_t> bytes_;
    std::optional<std::size_t> failAfter_;
    int failure_ = lpterr::DeviceWriteFault;
};

}  // namespace mrl
