#include "platform/toolkit/help_file.h"

#include <fstream>
#include <map>
#include <new>
#include <system_error>

#include "platform/toolkit/status.h"

namespace mrl::tk {
namespace {

constexpr char kRefOpen = 0x01, kRefText = 0x02, kRefClose = 0x03;
// A help file larger than this is refused as more than the window can hold.
constexpr std::uintmax_t kMaxHelpFileSize = 4u << 20;

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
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
            if (raw.size() - i < 4 || raw[i + 3] != kRefText) return false;
            const int topic = static_cast<std::uint8_t>(raw[i + 1]) | (static_cast<std::uint8_t>(raw[i + 2]) << 8);
            if (topic >= topicCount) return false;
            i += 4;
            HelpRef ref{static_cast<int>(line.text.size()), 0, topic};
            while (i < raw.size() && raw[i] != kRefClose) {
                if (raw[i] == kRefOpen || raw[i] == kRefText) return false;
                line.text.push_back(raw[i++]);
            }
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

std::uint16_t decodeHelpFile(std::string_view bytes, HelpDocument& out) {
    out.topics.clear();
    Reader r(bytes);
    std::string_view sig;
    if (!r.take(kHelpSignature.size(), sig) || sig != kHelpSignature) return status::NotAHelpFile;
    int count = 0;
    if (!r.u16(count) || count < 1) return status::NotAHelpFile;
    // Every topic takes at least three bytes: a topic count beyond that is damage.
    if (static_cast<std::size_t>(count) * 3 > bytes.size()) return status::NotAHelpFile;
    HelpDocument doc;
    doc.topics.resize(static_cast<std::size_t>(count));
    for (HelpTopic& topic : doc.topics) {
        int nameLen = 0, lines = 0;
        std::string_view name;
        if (!r.u8(nameLen) || !r.take(static_cast<std::size_t>(nameLen), name) || !r.u16(lines))
            return status::NotAHelpFile;
        topic.name = std::string(name);
        for (int i = 0; i < lines; ++i) {
            int len = 0;
            std::string_view raw;
            if (!r.u8(len) || !r.take(static_cast<std::size_t>(len), raw)) return status::NotAHelpFile;
            HelpLine line;
            if (!decodeLine(raw, count, line)) return status::NotAHelpFile;
            topic.lines.push_back(std::move(line));
        }
    }
    if (!r.atEnd()) return status::NotAHelpFile;
    out = std::move(doc);
    return status::Ok;
}

std::uint16_t readHelpFile(const std::filesystem::path& file, HelpDocument& out) {
    std::error_code ec;
    const auto kind = std::filesystem::status(file, ec).type();
    if (kind == std::filesystem::file_type::not_found) return status::FileNotFound;
    if (ec || kind == std::filesystem::file_type::directory) return status::AccessDenied;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return status::AccessDenied;
    if (size > kMaxHelpFileSize) return status::OutOfMemory;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return status::AccessDenied;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return status::AccessDenied;
        return decodeHelpFile(bytes, out);
    } catch (const std::bad_alloc&) {
        return status::OutOfMemory;
    }
}

std::string encodeHelpFile(const HelpDocument& doc) {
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
                raw += line.text.substr(at, static_cast<std::size_t>(ref.start) - at);
                raw.push_back(kRefOpen);
                putU16(raw, ref.topic);
                raw.push_back(kRefText);
                raw += line.text.substr(static_cast<std::size_t>(ref.start), static_cast<std::size_t>(ref.length));
                raw.push_back(kRefClose);
                at = static_cast<std::size_t>(ref.start + ref.length);
            }
            raw += line.text.substr(std::min(at, line.text.size()));
            raw.resize(std::min<std::size_t>(raw.size(), 255));
            out.push_back(static_cast<char>(raw.size()));
            out += raw;
        }
    }
    return out;
}

namespace {

struct PendingRef {
    int topic;      // the topic whose line holds it
    int lineIndex;  // within that topic
    int refIndex;   // within that line
    std::string target;
    int sourceLine;
};

std::string_view stripCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string trimBlanks(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

HelpDocument compileHelpSource(std::string_view source, std::vector<HelpSourceError>& errors) {
    HelpDocument doc;
    std::map<std::string, int> byName;
    std::vector<PendingRef> pending;
    auto error = [&](int line, std::string message) { errors.push_back(HelpSourceError{line, std::move(message)}); };

    int lineNo = 0;
    std::size_t at = 0;
    while (at <= source.size()) {
        std::size_t nl = source.find('\n', at);
        if (nl == std::string_view::npos) nl = source.size();
        std::string_view raw = stripCr(source.substr(at, nl - at));
        const bool last = nl == source.size();
        at = nl + 1;
        if (last && raw.empty()) break;
        ++lineNo;
        if (!raw.empty() && raw[0] == ';') continue;
        if (raw.substr(0, 6) == "@topic") {
            std::string name = trimBlanks(raw.substr(6));
            if (name.empty()) error(lineNo, "topic without a name");
            else if (name.size() > 255) error(lineNo, "topic name longer than 255 characters");
            else if (byName.count(name) != 0) error(lineNo, "topic \"" + name + "\" defined twice");
            byName.emplace(name, static_cast<int>(doc.topics.size()));
            doc.topics.push_back(HelpTopic{name, {}});
            continue;
        }
        if (doc.topics.empty()) {
            if (!trimBlanks(raw).empty()) error(lineNo, "text before the first @topic");
            continue;
        }
        HelpTopic& topic = doc.topics.back();
        HelpLine line;
        bool ok = true;
        for (std::size_t i = 0; i < raw.size() && ok; ++i) {
            const char c = raw[i];
            if ((c == '{' || c == '}') && i + 1 < raw.size() && raw[i + 1] == c) {
                line.text.push_back(c);
                ++i;
            } else if (c == '{') {
                const std::size_t close = raw.find('}', i + 1);
                if (close == std::string_view::npos) {
                    error(lineNo, "cross-reference without its closing brace");
                    ok = false;
                    break;
                }
                std::string_view inner = raw.substr(i + 1, close - i - 1);
                const std::size_t bar = inner.find('|');
                std::string shown = std::string(bar == std::string_view::npos ? inner : inner.substr(0, bar));
                std::string target = trimBlanks(bar == std::string_view::npos ? inner : inner.substr(bar + 1));
                if (shown.empty() || target.empty() || shown.find('{') != std::string::npos) {
                    error(lineNo, "empty or nested cross-reference");
                    ok = false;
                    break;
                }
                pending.push_back(PendingRef{static_cast<int>(doc.topics.size()) - 1,
                                             static_cast<int>(topic.lines.size()), static_cast<int>(line.refs.size()),
                                             target, lineNo});
                line.refs.push_back(HelpRef{static_cast<int>(line.text.size()), static_cast<int>(shown.size()), 0});
                line.text += shown;
                i = close;
            } else if (c == '}') {
                error(lineNo, "closing brace without its opening brace");
                ok = false;
            } else if (c == '\t' || (static_cast<unsigned char>(c) < ' ')) {
                error(lineNo, "control character in the text");
                ok = false;
            } else {
                line.text.push_back(c);
            }
        }
        if (static_cast<int>(line.text.size()) > kHelpLineWidth)
            error(lineNo, "line wider than " + std::to_string(kHelpLineWidth) + " characters");
        topic.lines.push_back(std::move(line));
    }
    if (doc.topics.empty()) error(lineNo, "no @topic in the source");
    if (doc.topics.size() > 65535) error(lineNo, "more than 65535 topics");
    for (const PendingRef& p : pending) {
        auto it = byName.find(p.target);
        if (it == byName.end()) {
            error(p.sourceLine, "cross-reference to unknown topic \"" + p.target + "\"");
            continue;
        }
        doc.topics[static_cast<std::size_t>(p.topic)]
            .lines[static_cast<std::size_t>(p.lineIndex)]
            .refs[static_cast<std::size_t>(p.refIndex)]
            .topic = it->second;
    }
    // Trailing blank lines of a topic are dropped.
    for (HelpTopic& t : doc.topics)
        while (!t.lines.empty() && t.lines.back().text.find_first_not_of(' ') == std::string::npos &&
               t.lines.back().refs.empty())
            t.lines.pop_back();
    return doc;
}

}  // namespace mrl::tk
