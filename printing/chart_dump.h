#pragma once
// The dump of the graphics screen to a 9-pin printer in 8-dot single-density
// bit-image mode: 8-pixel vertical strips, right-most first, one printed line
// each, so the chart comes out a quarter turn counter-clockwise.
#include "platform/graphics/graphics_kernel.h"
#include "platform/printer/printer_port.h"
#include "printing/printer_model.h"

namespace mrl {

// The kernel's viewport must be the whole screen. A failed write or job ends
// the program with the run time's error report for the port's error number
// and what the port tells of the failure.
void PrintGraph(const GraphicsKernel& kernel, PrinterPort& port, PrinterModel model);

}  // namespace mrl
