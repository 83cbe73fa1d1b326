/*
 * Converts between the bytes of a help file and a HelpDocument. Decoding checks the signature and
 * topic count, then walks the topics with a bounds-checked Reader and hands each line to
 * decodeLine, which separates the inline reference markers from the visible text. Encoding goes
 * the other way and weaves the markers back in at the columns stored with each reference. Decoding
 * is strict: the first malformed piece ends it with false.
 */
#include "formats/help_file_format.h"

#include <algorithm>
#include <cstdint>

namespace mrl::formats::help {
namespace {

constexpr char kRefOpen = 0x01, kRefText = 0x02, kRefClose = 0x03;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    // Comparing with the bytes left, not pos_ + n with the size, cannot overflow, since pos_ never
    // passes the end. A failed take leaves the position and `out` unchanged.
    bool take(std::size_t n, std::string_view& out) {
        if (bytes_.size() - pos_ < n) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool u8(int& out) {
        std::string_view b;
        if (!take(1, b)) return false;
        out = static_cast<std::uint8_t>(b[0]);
        return true;
    }
    bool u16(int& out) {
        std::string_view b;
        if (!take(2, b)) return false;
        // The casts keep bytes from 0x80 up from being sign-extended where char is signed. Bytes
        // 2C 01 give 0x2C + 0x100 = 300.
        out = static_cast<std::uint8_t>(b[0]) | (static_cast<std::uint8_t>(b[1]) << 8);
        return true;
    }
    [[nodiscard]] bool atEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

void putU16(std::string& out, int v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Splits an encoded line into its visible text and cross-references.
bool decodeLine(std::string_view raw, int topicCount, HelpLine& line) {
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == kRefOpen) {
            // The topic bytes are taken by position because they may equal a marker: topic 3 is
            // stored as 03 00.
            if (raw.size() - i < 4 || raw[i + 3] != kRefText) return false;
            const int topic = static_cast<std::uint8_t>(raw[i + 1]) | (static_cast<std::uint8_t>(raw[i + 2]) << 8);
            if (topic >= topicCount) return false;
            i += 4;
            // The start counts visible characters, not raw bytes. "See ", 01 02 00 02, "Menu", 03
            // decodes to "See Menu" with start 4, length 4, topic 2.
            HelpRef ref{static_cast<int>(line.text.size()), 0, topic};
            while (i < raw.size() && raw[i] != kRefClose) {
                if (raw[i] == kRefOpen || raw[i] == kRefText) return false;
                line.text.push_back(raw[i++]);
            }
            // The line ended before the closing marker.
            if (i == raw.size()) return false;
            ++i;
            ref.length = static_cast<int>(line.text.size()) - ref.start;
            if (ref.length == 0) return false;
            line.refs.push_back(ref);
        } else if (c == kRefText || c == kRefClose) {
            return false;
        } else {
            line.text.push_back(c);
            ++i;
        }
    }
    return true;
}

}  // namespace

bool decode(std::string_view bytes, HelpDocument& out) {
    out.topics.clear();
    Reader r(bytes);
    std::string_view sig;
    if (!r.take(kHelpSignature.size(), sig) || sig != kHelpSignature) return false;
    int count = 0;
    if (!r.u16(count) || count < 1) return false;
    // Every topic takes at least three bytes: a topic count beyond that is damage.
    if (static_cast<std::size_t>(count) * 3 > bytes.size()) return false;
    // Filled apart from `out`, so a failure halfway leaves `out` empty, not partly decoded.
    HelpDocument doc;
    doc.topics.resize(static_cast<std::size_t>(count));
    for (HelpTopic& topic : doc.topics) {
        int nameLen = 0, lines = 0;
        std::string_view name;
        if (!r.u8(nameLen) || !r.take(static_cast<std::size_t>(nameLen), name) || !r.u16(lines)) return false;
        topic.name = std::string(name);
        for (int i = 0; i < lines; ++i) {
            int len = 0;
            std::string_view raw;
            if (!r.u8(len) || !r.take(static_cast<std::size_t>(len), raw)) return false;
            HelpLine line;
            // Passing the full count lets a line refer to a topic that comes later in the file.
            if (!decodeLine(raw, count, line)) return false;
            topic.lines.push_back(std::move(line));
        }
    }
    // Bytes left over after the last topic make the file invalid.
    if (!r.atEnd()) return false;
    out = std::move(doc);
    return true;
}

std::string encode(const HelpDocument& doc) {
    std::string out(kHelpSignature);
    putU16(out, static_cast<int>(doc.topics.size()));
    for (const HelpTopic& topic : doc.topics) {
        const std::string name = topic.name.substr(0, 255);
        out.push_back(static_cast<char>(name.size()));
        out += name;
        putU16(out, static_cast<int>(topic.lines.size()));
        for (const HelpLine& line : topic.lines) {
            std::string raw;
            std::size_t at = 0;
            for (const HelpRef& ref : line.refs) {
                // `at` is the end of the previous reference, so references must be sorted by start
                // and must not overlap; otherwise the unsigned subtraction wraps.
                raw += line.text.substr(at, static_cast<std::size_t>(ref.start) - at);
                raw.push_back(kRefOpen);
                putU16(raw, ref.topic);
                raw.push_back(kRefText);
                raw += line.text.substr(static_cast<std::size_t>(ref.start), static_cast<std::size_t>(ref.length));
                raw.push_back(kRefClose);
                at = static_cast<std::size_t>(ref.start + ref.length);
            }
            // The min keeps substr from throwing when the last reference's length runs past the
            // text.
            raw += line.text.substr(std::min(at, line.text.size()));
            raw.resize(std::min<std::size_t>(raw.size(), 255));
            out.push_back(static_cast<char>(raw.size()));
            out += raw;
        }
    }
    return out;
}

}  // namespace mrl::formats::help
