/*
 * Tells a stream reader how many bytes belong to an escape command, from the letter after ESC. The
 * model picks one of two tables, since the same letter can differ between them: ESC ^ is a
 * two-byte-per-column image for epson but takes a single argument for ibm.
 */
#include "printing/escape_commands.h"

#include <string_view>

namespace mrl {
namespace {

bool among(std::string_view letters, unsigned char c) { return c != 0 && letters.find(static_cast<char>(c)) != std::string_view::npos; }

EscapeShape epson(unsigned char c) {
    // The two arguments are the column count, low byte first: 224 and 1 announce 224 + 256 = 480
    // columns.
    if (among("KLYZ", c)) return {EscapeKind::Image, 2};
    if (c == '*') return {EscapeKind::Image, 3};
    if (c == '^') return {EscapeKind::NineBitImage, 3};
    if (among("DB", c)) return {EscapeKind::UntilNul, 0};
    if (c == 'b') return {EscapeKind::UntilNul, 1};
    if (c == '&') return {EscapeKind::Download, 3};
    if (among("@012456789<=>#EFGHMOPTgn", c)) return {EscapeKind::Plain, 0};
    if (among("A3JjCNQl-WSxp!Rkts/UiamIrqw ", c)) return {EscapeKind::Plain, 1};
    if (among("ef%?$\\", c)) return {EscapeKind::Plain, 2};
    if (c == ':') return {EscapeKind::Plain, 3};
    // A letter in no list, NUL included, comes back as Unknown with no arguments.
    return {};
}

EscapeShape ibm(unsigned char c) {
    if (among("KLYZ", c)) return {EscapeKind::Image, 2};
    if (among("DB", c)) return {EscapeKind::UntilNul, 0};
    if (c == '\\') return {EscapeKind::TextBytes, 2};
    if (c == '[') return {EscapeKind::SkipCount, 3};  // ESC [ letter n1 n2 data
    if (c == '=') return {EscapeKind::SkipCount, 2};  // character download
    if (among("0124678:9<EFGHOPRT", c)) return {EscapeKind::Plain, 0};
    if (among("A3JCN5W-SU_^Q", c)) return {EscapeKind::Plain, 1};
    if (c == 'X') return {EscapeKind::Plain, 2};
    return {};
}

}  // namespace

EscapeShape escapeShape(PrinterModel model, unsigned char letter) {
    return model == PrinterModel::IbmGraphics ? ibm(letter) : epson(letter);
}

int imageDensity(int m) {
    // Indexed by m, so m = 4 gives 80; the range test keeps other values out of the array.
    constexpr int densities[] = {60, 120, 120, 240, 80, 72, 90, 144};
    return m >= 0 && m < 8 ? densities[m] : 0;
}

}  // namespace mrl
