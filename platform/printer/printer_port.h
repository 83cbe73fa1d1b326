#pragma once
// A printer port (LPT1..LPT3): where the bytes of a printout go.
#include <cstddef>
#include <cstdint>
#include <string>

namespace mrl {

class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    // Writes the bytes; 0 on success, otherwise the run time's error number
    // of the failure (160 device write fault, 101 disk write error).
    virtual int write(const std::uint8_t* data, std::size_t size) = 0;
    // One printout is complete. A port that hands printouts to a command ends
    // the command's input here, so the printout goes to the printer at once
    // and not when the program ends; the next write starts a new command.
    // 0 on success, otherwise an error number as for write.
    virtual int endJob() { return 0; }
    // After a failed write or job: what the port knows beyond the error
    // number (a command's exit status and last output, a time-out), as
    // whole lines for standard error; empty when there is nothing more.
    [[nodiscard]] virtual std::string failureReport() const { return {}; }
};

}  // namespace mrl
