#pragma once
// A printer port (LPT1..LPT3): where the bytes of a printout go.
#include <cstddef>
#include <cstdint>

namespace mrl {

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Writes the bytes; 0 on success, otherwise the run time's error number
    // of the failure (160 device write fault, 101 disk write error).
    virtual int write(const std::uint8_t* data, std::size_t size) = 0;
};

}  // namespace mrl
