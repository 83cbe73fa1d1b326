/*
 * Turns a port number and the settings into the port object that does the writing, and implements
 * the in-memory port.
 */
#include "platform/printer/lpt_port.h"

#include <algorithm>

#include "platform/printer/fd_port.h"
#include "platform/printer/pipe_port.h"

namespace mrl {
namespace {

class UnsetPort final : public PrinterPort {
public:
    int write(const std::uint8_t*, std::size_t size) override { return size == 0 ? 0 : lpterr::DeviceWriteFault; }
};

}  // namespace

std::unique_ptr<PrinterPort> makeLptPort(int port, const LptSettings& settings) {
    auto target = lptTarget(settings, port);
    switch (target.kind) {
        case LptKind::Device:
        case LptKind::Fifo:
        case LptKind::File: return makeFdPort(target.path, target.kind, settings.timeout);
        case LptKind::Pipe: return makePipePort(target.command, settings.timeout);
        case LptKind::Unset: break;
    }
    return std::make_unique<UnsetPort>();
}

int CapturePort::write(const std::uint8_t* data, std::size_t size) {
    if (failAfter_ && bytes_.size() + size > *failAfter_) {
        // Keeps only what still fits: with a limit of 10, 8 bytes held and 5 offered, 2 are kept
        // and the write fails. The min keeps the unsigned subtraction from wrapping below zero.
        bytes_.insert(bytes_.end(), data, data + (*failAfter_ - std::min(*failAfter_, bytes_.size())));
        return failure_;
    }
    bytes_.insert(bytes_.end(), data, data + size);
    return 0;
}

}  // namespace mrl
