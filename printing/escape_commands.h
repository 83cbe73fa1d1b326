#pragma once
// The escape commands of the two command sets, by the bytes that follow them,
// so a stream from any program is stepped through command by command.
#include "printing/print_stream.h"

namespace mrl {

enum class EscapeKind {
    Unknown,     // not a command of this set: ESC and the letter are unknown bytes
    Plain,       // `arguments` bytes follow
    Image,       // bit image: n1 n2 (after `arguments` - 2 bytes such as m), then n1 + 256 n2 columns
    NineBitImage,  // as Image, two bytes per column (Epson ESC ^)
    UntilNul,    // bytes up to and including a NUL (tab stops)
    TextBytes,   // n1 n2, then n1 + 256 n2 bytes printed as characters (IBM ESC \\)
    SkipCount,   // n1 n2 (after `arguments` - 2 bytes), then n1 + 256 n2 bytes with no effect here
    Download,    // Epson ESC & 0 n m, then 12 bytes for each character n..m
};

struct EscapeShape {
    EscapeKind kind = EscapeKind::Unknown;
    int arguments = 0;  // bytes after the letter, before any data
};

// The shape of ESC `letter` in the model's command set.
EscapeShape escapeShape(PrinterModel model, unsigned char letter);

// Dots per inch across of ESC * m (Epson); 0 for an m without a density.
int imageDensity(int m);

}  // namespace mrl
