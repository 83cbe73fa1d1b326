#pragma once
// The printer ports that write to a host file: a plain capture file, a
// printer device, or a FIFO that another program reads.
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/printer/lpt_settings.h"
#include "platform/printer/printer_port.h"

namespace mrl {

// Nothing is opened before the first byte. A plain file is then opened for
// appending (created if need be); a file without its owner's write
// permission is read-only and is not written, whoever runs the program. A
// device or FIFO that takes nothing for `patience` (a FIFO that nobody
// reads, a printer that is off line) fails the write. Errors: 101 for a
// file, 160 for a device or FIFO.
std::unique_ptr<PrinterPort> makeFdPort(std::filesystem::path path, LptKind kind, std::chrono::milliseconds patience);

}  // namespace mrl
