/*
 * Walks the text byte by byte and copies it, writing a control character as the hex digits of its
 * two nibbles instead. All other bytes pass unchanged, including a backslash already in the text
 * and the bytes of longer UTF-8 characters.
 */
#include "base/escaped_text.h"

namespace mrl {
namespace {

void appendHex(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
}

}  // namespace

std::string escapeControls(std::string_view text, LineEnds lineEnds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n' && lineEnds == LineEnds::Kept) {
            out.push_back('\n');
        } else if (byte < 0x20 || byte == 0x7F) {
            appendHex(out, byte);
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // The ++i below consumes the second byte, so U+009B (C2 9B) becomes \xc2\x9b.
            appendHex(out, byte);
            appendHex(out, static_cast<unsigned char>(text[++i]));
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace mrl
