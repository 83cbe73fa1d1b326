/*
 * Compiles help text into topics, lines and cross-references, gathering errors instead of stopping
 * at the first. One pass over the source builds the topics and notes each reference by position
 * and target name; a second step turns the names into topic indexes, because a reference may point
 * to a topic defined further down. Trailing blank lines are then removed from each topic. A
 * document is returned even when errors were found, so the caller must look at the errors before
 * using it.
 */
#include "tools/helpc/help_source.h"

#include <map>

namespace mrl::tk {

namespace {

// Holds indexes and not pointers, because the vectors of topics, lines and references may move
// their elements while the source is still being read.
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

// Control characters count as blanks too. The casts at both ends keep bytes above 127 from
// comparing as negative and being trimmed.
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
        // A final newline does not start another line: "@topic a" and a newline count as one line.
        // An empty source leaves lineNo at 0.
        if (last && raw.empty()) break;
        ++lineNo;
        if (!raw.empty() && raw[0] == ';') continue;
        if (raw.substr(0, 6) == "@topic") {
            std::string name = trimBlanks(raw.substr(6));
            if (name.empty()) error(lineNo, "topic without a name");
            else if (name.size() > 255) error(lineNo, "topic name longer than 255 characters");
            else if (byName.count(name) != 0) error(lineNo, "topic \"" + name + "\" defined twice");
            // emplace() keeps the first entry, so references to a doubled name go to its first
            // definition. The topic is added even after an error, so the lines below it do not end
            // up in the topic before.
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
            // A doubled brace stands for one literal brace, so "{{x}}" gives "{x}". This test must
            // come before the one for a single brace.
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
                // "See {the menu|Main Menu}." shows "See the menu." with a reference at offset 4,
                // length 8, to "Main Menu". Without a bar the shown text is the target too. Only
                // the target is trimmed.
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
                // The offset is the text length so far, so the reference must be added before the
                // shown text is appended. Its topic stays 0 until the names are resolved.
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
        // Width is measured on the shown text, so braces and target names do not count.
        if (static_cast<int>(line.text.size()) > kHelpLineWidth)
            error(lineNo, "line wider than " + std::to_string(kHelpLineWidth) + " characters");
        // The line is stored even after an error; otherwise references already noted for it would
        // point at the wrong line.
        topic.lines.push_back(std::move(line));
    }
    if (doc.topics.empty()) error(lineNo, "no @topic in the source");
    if (doc.topics.size() > 65535) error(lineNo, "more than 65535 topics");
    for (const PendingRef& p : pending) {
        auto it = byName.find(p.target);
        if (it == byName.end()) {
            // The reference keeps topic 0, which is also the index of the first topic, so only the
            // error tells it from a real link.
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
