// PRINTER.MRL (formats/printer_config_format.h) and a printer stream,
// command by command.
#include "formats/printer_config_format.h"
#include "mrlreport/file_analysis.h"
#include "printing/escape_commands.h"

namespace mrl::report {

namespace {

namespace format = formats::printer;

// Names the three control bytes the stream walk accepts outside a command; another byte is shown
// by its decimal value, so 65 becomes "byte 65".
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
    const Records r{bytes, format::kWordSize};
    describeRecords(a, "printerConfig", r);
    const format::ConfigBytes file{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    Json groups = Json::array();
    for (std::size_t g = 0; g < format::kGroups; ++g) {
        Json j;
        j["group"] = g + 1;
        j["offset"] = format::groupOffset(g);
        j[format::groupCount.name] = format::groupCountRead(file, g);
        Json codes = Json::array();
        for (std::size_t c = 0; c < format::kCodesPerGroup; ++c) codes.push_back(format::groupCodeRead(file, g, c));
        j[format::groupCode.first.name] = codes;
        groups.push_back(j);
    }
    a.fields["controlGroups"] = groups;
    a.fields[format::optionWord.name] = format::optionWordRead(file);
    const std::int16_t port = format::portRead(file);
    a.fields[format::port.name] = port;
    // A short file is only noted, not raised as a problem.
    if (r.count() < format::kWords)
        a.notes.push_back("the file holds " + std::to_string(r.count()) + " of the " + std::to_string(format::kWords) +
                          " words: missing group words read as " + std::to_string(format::kMissingGroupWord) +
                          ", a missing option word or port as " + std::to_string(format::kMissingWord));
    // The port is a signed 16-bit value, so a stored word with its top bit set comes out negative
    // and is caught by the first test.
    if (port < 0 || port > format::kLastPort)
        a.problem("port " + std::to_string(port) + " names no printer port (0 to " + std::to_string(format::kLastPort) +
                  ")");
    return a;
}

// Steps through the stream one command at a time. A byte outside a command is an entry of its own;
// after ESC the command's shape gives the length to step over, which may depend on counts among
// its arguments. A stream that ends inside a command is reported and ends the walk.
FileAnalysis analysePrinterStream(std::string_view bytes, Detail detail) {
    FileAnalysis a(detail);
    a.fields["kind"] = "printerStream";
    a.fields["size"] = bytes.size();
    // ESC 2 straight after the first ESC A n is the IBM way of putting the spacing in force.
    const bool ibm = bytes.size() >= 5 && bytes.substr(0, 2) == "\x1b" "A" && bytes.substr(3, 2) == "\x1b" "2";
    const PrinterModel model = ibm ? PrinterModel::IbmGraphics : PrinterModel::EpsonFx;
    a.fields["commandSet"] = std::string(modelInfo(model).name);
    Json commands = Json::array();
    std::size_t unknown = 0;
    // Moves j into the list, so j must be complete before the call. With no fields wanted the
    // entry is dropped, while the walk, the count of unknown bytes and the problems go on as
    // before.
    auto keep = [&](Json& j) {
        if (a.fieldsWanted()) commands.push_back(std::move(j));
    };
    // char may be signed, and without the cast a byte of 128 or more could turn negative in the
    // comparisons and sums below.
    auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t i = 0;
    while (i < bytes.size()) {
        Json j;
        j["offset"] = i;
        const unsigned char c = byteAt(i);
        // Outside a command only CR, LF and FF are known; every other byte, printable text
        // included, adds one to the unknown count.
        if (c != 27) {
            j["command"] = controlName(c);
            if (c != 13 && c != 10 && c != 12) ++unknown;
            ++i;
            keep(j);
            continue;
        }
        if (i + 1 >= bytes.size()) {
            j["command"] = "ESC";
            j["passedOver"] = "the stream ends after ESC";
            a.problem("the stream ends inside a command");
            keep(j);
            break;
        }
        const unsigned char letter = byteAt(i + 1);
        const EscapeShape shape = escapeShape(model, letter);
        // Bytes 33 to 126 are shown as the character, others as a decimal number: 64 gives "ESC @"
        // and 32 gives "ESC 32".
        j["command"] = std::string("ESC ") + (letter >= 33 && letter < 127 ? std::string(1, static_cast<char>(letter))
                                                                           : std::to_string(letter));
        // Starts as ESC, the letter and the fixed arguments. The branches below lengthen it by the
        // data that follows. For a command that runs until a NUL it grows until its last byte is
        // 0; if none comes it ends one past the stream, which the check after the branches reports
        // as cut off.
        std::size_t length = 2 + static_cast<std::size_t>(shape.arguments);
        Json args = Json::array();
        // Bounded by the stream's end, so a command that is cut off still shows the arguments that
        // are there.
        for (std::size_t k = i + 2; k < std::min(i + length, bytes.size()); ++k) args.push_back(byteAt(k));
        j["arguments"] = args;
        if (shape.kind == EscapeKind::Unknown) {
            j["passedOver"] = "no command of this printer";
            // Only ESC and the letter are stepped over and counted; the bytes after them are then
            // judged one by one as ordinary stream bytes.
            unknown += 2;
            length = 2;
        } else if (shape.kind == EscapeKind::Image || shape.kind == EscapeKind::NineBitImage ||
                   shape.kind == EscapeKind::TextBytes || shape.kind == EscapeKind::SkipCount) {
            // The count can be read only when all the arguments are present and at least two
            // follow the letter. Otherwise the length stays as it is, and a cut-off command is
            // caught further down.
            if (i + length <= bytes.size() && length >= 4) {
                // The last two arguments are the count, low byte first: 128 and 2 give 128 + 2 *
                // 256 = 640. A nine-bit image has two bytes a column, so the same count means 1280
                // data bytes.
                const std::size_t n = byteAt(i + length - 2) + 256u * byteAt(i + length - 1);
                const std::size_t data = shape.kind == EscapeKind::NineBitImage ? 2 * n : n;
                if (shape.kind == EscapeKind::Image || shape.kind == EscapeKind::NineBitImage) j["columns"] = n;
                j["dataBytes"] = data;
                length += data;
            }
        } else if (shape.kind == EscapeKind::UntilNul) {
            while (i + length <= bytes.size() && byteAt(i + length - 1) != 0) ++length;
        } else if (shape.kind == EscapeKind::Download && i + length <= bytes.size()) {
            // The last two arguments are the first and last character codes, both included, with
            // 12 bytes for each character: 65 to 67 is three characters and adds 36. A range that
            // runs backwards adds nothing.
            const int from = byteAt(i + length - 2), to = byteAt(i + length - 1);
            if (to >= from) length += 12u * static_cast<std::size_t>(to - from + 1);
        }
        // One check for all shapes, made after the length is final. The walk stops here because no
        // command can start beyond the end.
        if (i + length > bytes.size()) {
            j["passedOver"] = "the stream ends inside the command";
            a.problem("the stream ends inside the command at offset " + std::to_string(i));
            keep(j);
            break;
        }
        keep(j);
        i += length;
    }
    a.fields["commands"] = commands;
    a.fields["unknownBytes"] = unknown;
    if (unknown != 0) a.notes.push_back(std::to_string(unknown) + " bytes are no command of the printer");
    return a;
}

}  // namespace mrl::report
