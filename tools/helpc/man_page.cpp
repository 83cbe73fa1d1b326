#include "tools/helpc/man_page.h"

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace mrl::tk {

namespace {

// A text for roff: backslashes and hyphens escaped, code page 437 as UTF-8.
std::string roffText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
    return out;
}

// A line of text: references in italics; a control character at its start
// is kept from being read as a request.
std::string roffLine(const HelpLine& line) {
    std::string out;
    std::size_t at = 0;
    for (const HelpRef& ref : line.refs) {
        const auto start = static_cast<std::size_t>(ref.start), length = static_cast<std::size_t>(ref.length);
        out += roffText(std::string_view(line.text).substr(at, start - at));
        out += "\\fI" + roffText(std::string_view(line.text).substr(start, length)) + "\\fR";
        at = start + length;
    }
    if (at < line.text.size()) out += roffText(std::string_view(line.text).substr(at));
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

bool blank(const HelpLine& line) { return line.text.find_first_not_of(' ') == std::string::npos; }

// A paragraph (lines between empty lines) with a line that begins with a
// blank is laid out by hand (a table, a list): it is shown as it is; any
// other paragraph is filled. A heading starts a paragraph itself, so the
// first one of a section has no .PP of its own.
void renderParagraph(const std::vector<const HelpLine*>& lines, bool first, std::string& out) {
    if (lines.empty()) return;
    const bool asIs = std::any_of(lines.begin(), lines.end(), [](const HelpLine* l) { return l->text[0] == ' '; });
    if (!first) out += ".PP\n";
    if (asIs) out += ".nf\n";
    for (const HelpLine* line : lines) out += roffLine(*line) + "\n";
    if (asIs) out += ".fi\n";
}

void renderLines(const HelpTopic& topic, std::string& out) {
    std::vector<const HelpLine*> paragraph;
    bool first = true;
    for (const HelpLine& line : topic.lines) {
        if (blank(line)) {
            renderParagraph(paragraph, first, out);
            first = first && paragraph.empty();
            paragraph.clear();
        } else {
            paragraph.push_back(&line);
        }
    }
    renderParagraph(paragraph, first, out);
}

std::string roffQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : roffText(text)) out += c == '"' ? std::string("\\(dq") : std::string(1, c);
    return out + "\"";
}

// The date as man readers parse it (YYYY-MM-DD): its hyphens stay plain.
std::string roffDate(std::string_view date) {
    std::string out = "\"";
    for (char c : date)
        if (c != '"' && c != '\\') out += c;
    return out + "\"";
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace

std::string renderManPage(const ManPageTitle& title, const HelpDocument& manSource, const HelpDocument* help) {
    std::string out = ".\\\" Made by mrl_helpc from the program's help source; edit that instead.\n";
    out += ".TH " + roffQuoted(upper(title.name)) + " " + roffQuoted(title.section) + " " + roffDate(title.date) + " " +
           roffQuoted(title.source) + " " + roffQuoted(title.manual) + "\n";
    for (const HelpTopic& section : manSource.topics) {
        out += ".SH " + roffQuoted(upper(section.name)) + "\n";
        renderLines(section, out);
        if (help != nullptr && upper(section.name) == "DESCRIPTION") {
            for (const HelpTopic& topic : help->topics) {
                out += ".SS " + roffQuoted(topic.name) + "\n";
                renderLines(topic, out);
            }
        }
    }
    return out;
}

}  // namespace mrl::tk
