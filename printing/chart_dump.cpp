#include "printing/chart_dump.h"

#include <vector>

#include "base/program_exit.h"

namespace mrl {

namespace {

// Every write is checked as soon as it is made; the first failure ends the
// program with the port's error number.
void send(PrinterPort& port, const std::vector<std::uint8_t>& bytes) {
    if (int error = port.write(bytes.data(), bytes.size()); error != 0) raiseRuntimeError(error, port.failureReport());
}

}  // namespace

void PrintGraph(const GraphicsKernel& kernel, PrinterPort& port, PrinterModel model) {
    const bool spacingWaitsForEsc2 = modelInfo(model).spacingWaitsForEsc2;
    constexpr std::uint8_t ESC = 27, CR = 13, LF = 10, FF = 12;
    const int maxX = kernel.maxX(), maxY = kernel.maxY();
    const int background = kernel.backgroundColor();

    std::vector<std::uint8_t> lead{ESC, 'A', 8};
    if (spacingWaitsForEsc2) lead.insert(lead.end(), {ESC, '2'});
    lead.insert(lead.end(), {CR, LF});
    send(port, lead);

    const int n = maxY + 1;
    const int lastBand = maxX / 8;
    std::vector<std::uint8_t> band;
    for (int b = lastBand; b >= 0; --b) {
        band.assign({ESC, 'K', static_cast<std::uint8_t>(n % 256), static_cast<std::uint8_t>(n / 256)});
        const int topBit = b == lastBand ? maxX % 8 : 7;
        for (int y = 0; y <= maxY; ++y) {
            unsigned byte = 0;
            for (int k = topBit; k >= 0; --k)
                if (kernel.getPixel(8 * b + k, y) != background) byte |= 1u << k;
            band.push_back(static_cast<std::uint8_t>(byte));
        }
        band.insert(band.end(), {CR, LF});
        send(port, band);
    }
    // Where ESC 2 puts the spacing of the last ESC A into effect (IBM), the
    // dump's 8/72 inch would stay for every later printout, so it ends by
    // setting 12/72 inch (1/6, the printer's own) first. An Epson takes ESC 2
    // alone as 1/6 inch.
    if (spacingWaitsForEsc2) send(port, {ESC, 'A', 12});
    send(port, {ESC, '2', FF, CR, LF});
    if (int error = port.endJob(); error != 0) raiseRuntimeError(error, port.failureReport());
}

}  // namespace mrl
