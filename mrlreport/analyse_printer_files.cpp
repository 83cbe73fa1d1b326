// PRINTER.MRL (51 words: seven control groups of a count and six codes, an
// option word, the printer port) and a printer stream, command by command.
#include "mrlreport/file_analysis.h"
#include "printing/escape_commands.h"

namespace mrl::report {

namespace {

constexpr std::size_t kConfigWords = 51;

// A word as the loader takes it: the stored word, or its stand-in past the end of the file.
std::uint16_t wordAt(std::string_view bytes, std::size_t word, std::uint16_t missing) {
    if (2 * word + 2 > bytes.size()) return missing;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[2 * word]) |
                                      (static_cast<std::uint8_t>(bytes[2 * word + 1]) << 8));
}

std::string controlName(unsigned char c) {
    switch (c) {
        case 13: return "CR";
        case 10: return "LF";
        case 12: return "FF";
        default: return "byte " + std::to_string(c);
    }
}

}  // namespace

FileAnalysis analysePrinterConfig(std::string_view bytes) {
    FileAnalysis a;
    const Records r{bytes, 2};
    describeRecords(a, "printerConfig", r);
    Json groups = Json::array();
    for (std::size_t g = 0; g < 7; ++g) {
        Json j;
        j["group"] = g + 1;
        j["offset"] = 14 * g;
        j["count"] = wordAt(bytes, 7 * g, 65535);
        Json codes = Json::array();
        for (std::size_t c = 1; c <= 6; ++c) codes.push_back(wordAt(bytes, 7 * g + c, 65535));
        j["codes"] = codes;
        groups.push_back(j);
    }
    a.fields["controlGroups"] = groups;
    a.fields["optionWord"] = wordAt(bytes, 49, 0);
    a.fields["port"] = static_cast<std::int16_t>(wordAt(bytes, 50, 0));
    if (r.count() < kConfigWords)
        a.notes.push_back("the file holds " + std::to_string(r.count()) +
                          " of the 51 words: missing group words read as 65535, a missing option word or port as 0");
    const auto port = static_cast<std::int16_t>(wordAt(bytes, 50, 0));
    if (port < 0 || port > 2) a.problems.push_back("port " + std::to_string(port) + " names no printer port (0 to 2)");
    return a;
}

FileAnalysis analysePrinterStream(std::string_view bytes) {
    FileAnalysis a;
    a.fields["kind"] = "printerStream";
    a.fields["size"] = bytes.size();
    // ESC 2 straight after the first ESC A n is the IBM way of putting the spacing in force.
    const bool ibm = bytes.size() >= 5 && bytes.substr(0, 2) == "\x1b" "A" && bytes.substr(3, 2) == "\x1b" "2";
    const PrinterModel model = ibm ? PrinterModel::IbmGraphics : PrinterModel::EpsonFx;
    a.fields["commandSet"] = std::string(modelInfo(model).name);
    Json commands = Json::array();
    std::size_t unknown = 0;
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        Json j;
        j["offset"] = i;
        const unsigned char c = byteAt(i);
        if (c != 27) {
            j["command"] = controlName(c);
            if (c != 13 && c != 10 && c != 12) ++unknown;
            ++i;
            commands.push_back(j);
            continue;
        }
        if (i + 1 >= bytes.size()) {
            j["command"] = "ESC";
            j["passedOver"] = "the stream ends after ESC";
            a.problems.push_back("the stream ends inside a command");
            commands.push_back(j);
            break;
        }
        const unsigned char letter = byteAt(i + 1);
        const EscapeShape shape = escapeShape(model, letter);
        j["command"] = std::string("ESC ") + (letter >= 33 && letter < 127 ? std::string(1, static_cast<char>(letter))
                                                                           : std::to_string(letter));
        std::size_t length = 2 + static_cast<std::size_t>(shape.arguments);
        Json args = Json::array();
        for (std::size_t k = i + 2; k < std::min(i + length, bytes.size()); ++k) args.push_back(byteAt(k));
        j["arguments"] = args;
        if (shape.kind == EscapeKind::Unknown) {
            j["passedOver"] = "no command of this printer";
            unknown += 2;
            length = 2;
        } else if (shape.kind == EscapeKind::Image || shape.kind == EscapeKind::NineBitImage ||
                   shape.kind == EscapeKind::TextBytes || shape.kind == EscapeKind::SkipCount) {
            if (i + length <= bytes.size() && length >= 4) {
                const std::size_t n = byteAt(i + length - 2) + 256u * byteAt(i + length - 1);
                const std::size_t data = shape.kind == EscapeKind::NineBitImage ? 2 * n : n;
                if (shape.kind == EscapeKind::Image || shape.kind == EscapeKind::NineBitImage) j["columns"] = n;
                j["dataBytes"] = data;
                length += data;
            }
        } else if (shape.kind == EscapeKind::UntilNul) {
            while (i + length <= bytes.size() && byteAt(i + length - 1) != 0) ++length;
        } else if (shape.kind == EscapeKind::Download && i + length <= bytes.size()) {
            const int from = byteAt(i + length - 2), to = byteAt(i + length - 1);
            if (to >= from) length += 12u * static_cast<std::size_t>(to - from + 1);
        }
        if (i + length > bytes.size()) {
            j["passedOver"] = "the stream ends inside the command";
            a.problems.push_back("the stream ends inside the command at offset " + std::to_string(i));
            commands.push_back(j);
            break;
        }
        commands.push_back(j);
        i += length;
    }
    a.fields["commands"] = commands;
    a.fields["unknownBytes"] = unknown;
    if (unknown != 0) a.notes.push_back(std::to_string(unknown) + " bytes are no command of the printer");
    return a;
}

}  // namespace mrl::report
