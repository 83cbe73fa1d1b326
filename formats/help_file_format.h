#pragma once
// The help file "MRLGRAPH.HLP": topics with names and lines of text, in
// which cross-references point at other topics.
//
// File layout (integers little-endian):
//   signature  "MRLHELP" 0x1A, format version byte 1
//   u16        topic count (at least 1)
//   per topic: u8 name length, name bytes; u16 line count;
//              per line: u8 byte count, bytes
// Inside a line, byte 0x01, a u16 topic number (0-based) and byte 0x02 open
// a cross-reference; byte 0x03 closes it. All other bytes are code page 437
// text. The help compiler (tools/helpc) writes such files from help source,
// the help window (platform/toolkit/help_window.h) reads them.
#include <string>
#include <string_view>
#include <vector>

namespace mrl::formats::help {

inline constexpr std::string_view kFileName = "MRLGRAPH.HLP";
inline constexpr std::string_view kHelpSignature{"MRLHELP\x1a\x01", 9};
// The longest visible text line the help window shows without cutting.
inline constexpr int kHelpLineWidth = 65;
// A help file larger than this is refused as more than the window can hold.
inline constexpr std::size_t kMaxHelpFileSize = 4u << 20;

struct HelpRef {
    int start = 0;   // 0-based column of the first character in the line's text
    int length = 0;  // visible characters
    int topic = 0;   // 0-based topic number
};

struct HelpLine {
    std::string text;  // visible characters only
    std::vector<HelpRef> refs;
};

struct HelpTopic {
    std::string name;
    std::vector<HelpLine> lines;
};

struct HelpDocument {
    std::vector<HelpTopic> topics;
};

// Decodes a help file's bytes into `out`; false (and `out` cleared) when
// they are not a help file.
bool decode(std::string_view bytes, HelpDocument& out);
// The bytes of a help file holding the document.
std::string encode(const HelpDocument& doc);

}  // namespace mrl::formats::help
