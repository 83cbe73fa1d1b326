#pragma once
// Status codes of toolkit object construction (0 is success). The numbers
// are what a fatal error report shows.
#include <cstdint>

namespace mrl::tk::status {

constexpr std::uint16_t Ok = 0;
// The rectangle, item geometry or other construction argument cannot work:
// a framed window that does not fit on the screen, an empty list, items wider
// than the interior.
constexpr std::uint16_t BadGeometry = 1;
constexpr std::uint16_t FileNotFound = 2;   // the help file does not exist
constexpr std::uint16_t AccessDenied = 5;   // the help file cannot be read
constexpr std::uint16_t OutOfMemory = 8;    // also: a help file too large to hold
constexpr std::uint16_t NotAHelpFile = 11;  // missing signature or damaged contents

}  // namespace mrl::tk::status
