/*
 * Reads a scale file into entries and puts them over a GradeScale. readLetterScale checks the
 * file's size and loads it whole, and parseLetterScale turns each line into an entry or throws a
 * ScaleError with the line number. applyLetterScale works on entries already checked, and
 * overwrites every label and cutoff of the scale.
 */
#include "mrlreport/letter_scale.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "base/text.h"

namespace mrl::report {

namespace {

constexpr std::size_t kMaxLabels = 13;
constexpr std::uintmax_t kMaxScaleFileSize = 64 * 1024;

// A carriage return counts as a space, so lines ending in CR LF parse like those ending in LF.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

bool printableAscii(const std::string& text) {
    for (char c : text)
        if (c <= ' ' || c > '~') return false;
    return true;
}

}  // namespace

std::vector<ScaleEntry> parseLetterScale(std::string_view text, const std::string& name) {
    std::vector<ScaleEntry> entries;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A last line without a line end has end at text.size(), so start passes the size and the
        // loop stops.
        start = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& what) {
            throw ScaleError(name + ":" + std::to_string(lineNumber) + ": " + what);
        };
        std::vector<std::string> w = words(line);
        // Passed-over lines have been counted already, so the numbers in messages match the file.
        // words() gives no empty word, which makes w[0][0] valid.
        if (w.empty() || w[0][0] == '#') continue;
        if (w.size() != 2) fail("a line holds a label and its lowest score");
        if (w[0].size() > 2 || !printableAscii(w[0])) fail("a label is one or two letters, not '" + w[0] + "'");
        int lowest = 0;
        // The end pointer is compared because from_chars stops at the first character it cannot
        // use: "89.5" would otherwise be read as 89.
        auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), lowest);
        if (ec != std::errc{} || p != w[1].data() + w[1].size() || lowest < INT16_MIN || lowest > INT16_MAX)
            fail("the lowest score must be a whole number from -32768 to 32767, not '" + w[1] + "'");
        // Tested before the entry is added, so 13 labels fit and the 14th fails under its own line
        // number.
        if (entries.size() == kMaxLabels) fail("a scale holds at most 13 labels");
        entries.push_back({w[0], static_cast<std::int16_t>(lowest)});
    }
    if (entries.empty()) throw ScaleError(name + ": the scale names no label");
    return entries;
}

std::vector<ScaleEntry> readLetterScale(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw ScaleError(file.string() + ": cannot be read");
    if (size > kMaxScaleFileSize) throw ScaleError(file.string() + ": too long for a letter scale");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that did not open. An empty file sets the failure on text, not on in, and
    // goes on to be refused for naming no label.
    if (!in) throw ScaleError(file.string() + ": cannot be read");
    return parseLetterScale(text.str(), file.string());
}

void applyLetterScale(GradeScale& scale, const std::vector<ScaleEntry>& entries) {
    scale.letterSet.clear();
    std::string letters;
    for (std::size_t i = 0; i < scale.label.size(); ++i) {
        if (i >= entries.size()) {
            scale.label[i].clear();
            // An unused place gets the lowest possible cutoff along with its empty label.
            scale.cutoff[i] = INT16_MIN;
            continue;
        }
        scale.label[i] = entries[i].label;
        scale.cutoff[i] = entries[i].lowest;
        // A letter is taken once, in upper case and in scale order: A, A-, B+, b gives "AB".
        char letter = upperCase(entries[i].label[0]);
        if (letters.find(letter) == std::string::npos) letters += letter;
    }
    scale.letterSet = letters;
}

}  // namespace mrl::report
