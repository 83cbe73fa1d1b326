/*
 * Turns the raw bytes of an export into a table of UTF-8 cells in a fixed order: size limit,
 * UTF-16 decoded, byte-order mark dropped, line ends unified, separator guessed, then libcsv run
 * over the result. Its callbacks fill a Collector, which gathers the cells of the current row and
 * moves each finished row into the table. Those two counts also give the position in a quoting
 * error. The UTF-8 check comes last, cell by cell, so that its message can name a row and column
 * too.
 */
#include "mrlimport/csv_reader.h"

#include <csv.h>

#include <cstdio>
#include <memory>

#include "base/text.h"

namespace mrl::import {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// UTF-16 text (Blackboard's tab-separated download) as UTF-8. Throws
// ImportError at a broken surrogate pair or an odd byte count.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        throw ImportError("the file is UTF-16 text with an odd number of bytes; it is cut short");
    auto unit = [&](std::size_t i) -> char32_t {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (char32_t{a} << 8 | b) : (char32_t{b} << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t u = unit(i);
        // A high surrogate followed by a low one is one character above U+FFFF: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate left unpaired keeps its value and
        // is refused by the test below.
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            throw ImportError("the UTF-16 text has a broken character at byte " + std::to_string(i));
        appendUtf8(out, u);
    }
    return out;
}

// CR LF and a lone CR become LF, so that each line end ends one row and the
// row numbers count lines as a spreadsheet counts them.
std::string unifyLineEnds(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            out.push_back(bytes[i]);
            continue;
        }
        out.push_back('\n');
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    return out;
}

// State handed to both libcsv callbacks through their data pointer; row holds only the cells of
// the row not yet ended.
struct Collector {
    CsvTable* table;
    std::vector<std::string> row;
};

void onField(void* field, std::size_t length, void* data) {
    auto* c = static_cast<Collector*>(data);
    c->row.emplace_back(field ? static_cast<const char*>(field) : "", field ? length : 0);
}

void onRowEnd(int, void* data) {
    auto* c = static_cast<Collector*>(data);
    c->table->rows.push_back(std::move(c->row));
    // A moved-from vector has no promised content, so it is emptied before the next row's cells
    // arrive.
    c->row.clear();
}

struct ParserDeleter {
    void operator()(csv_parser* p) const {
        csv_free(p);
        delete p;
    }
};

std::string byteText(unsigned char b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

}  // namespace

char detectDelimiter(std::string_view bytes) {
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : bytes) {
        // A doubled quote inside a field flips the flag twice and so changes nothing. In the
        // header "Name, full";Score the comma is passed over, and the semicolon wins 1 to 0.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') break;
        if (c == ',') ++commas;
        if (c == ';') ++semicolons;
        if (c == '\t') ++tabs;
    }
    if (tabs > commas && tabs > semicolons) return '\t';
    return semicolons > commas ? ';' : ',';
}

bool isUtf8(std::string_view text, std::size_t* badOffset) {
    auto fail = [&](std::size_t at) {
        if (badOffset) *badOffset = at;
        return false;
    };
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t length;
        char32_t lowest;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, lowest = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, lowest = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, lowest = 0x10000;
        } else {
            return fail(i);
        }
        if (i + length > text.size()) return fail(i);
        // The mask keeps the lead byte's own bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. C3
        // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t u = b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return fail(i);
            u = (u << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the 0x80 that two bytes must reach. As in the tests above, the
        // offset reported is that of the sequence's first byte, not of a continuation byte.
        if (u < lowest || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return fail(i);
        i += length;
    }
    return true;
}

CsvTable readCsv(std::string_view bytes) {
    if (bytes.size() > kMaxCsvBytes)
        throw ImportError("the file is larger than " + std::to_string(kMaxCsvBytes / (1024 * 1024)) +
                          " MiB; no class is that large");
    std::string decoded;
    // The mark must be looked at before the NUL test: UTF-16 holds a zero byte for every ASCII
    // character, so marked text would otherwise be refused.
    if (bytes.starts_with(kUtf16LeMark) || bytes.starts_with(kUtf16BeMark)) {
        decoded = utf16ToUtf8(bytes.substr(2), bytes.starts_with(kUtf16BeMark));
        bytes = decoded;
    } else if (bytes.find('\0') != std::string_view::npos) {
        throw ImportError(
            "the file has NUL bytes: it is no text, or UTF-16 without a byte-order mark; save it as "
            "CSV in UTF-8");
    }
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    const std::string text = unifyLineEnds(bytes);

    CsvTable table;
    table.delimiter = detectDelimiter(text);
    std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser);
    // The strict flags make a stray quote or an unclosed quoted field an error instead of cell
    // text. CSV_REPALL_NL reports empty lines as rows too, which the row numbers need; with CR LF
    // left in the text it would report such a line end twice.
    if (csv_init(parser.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0)
        throw ImportError("out of memory while reading the file");
    csv_set_delim(parser.get(), static_cast<unsigned char>(table.delimiter));

    Collector collector{&table, {}};
    auto quotingFault = [&]() {
        CellPosition at{static_cast<int>(table.rows.size()) + 1, static_cast<int>(collector.row.size()) + 1};
        return ImportError(at, "a quotation mark out of place (a quoted field must be quoted whole, and a quote "
                               "inside it doubled)");
    };
    if (csv_parse(parser.get(), text.data(), text.size(), onField, onRowEnd, &collector) != text.size()) {
        if (csv_error(parser.get()) == CSV_EPARSE) throw quotingFault();
        throw ImportError("out of memory while reading the file");
    }
    if (csv_fini(parser.get(), onField, onRowEnd, &collector) != 0) {
        if (csv_error(parser.get()) == CSV_EPARSE)
            throw ImportError(CellPosition{static_cast<int>(table.rows.size()) + 1,
                                           static_cast<int>(collector.row.size()) + 1},
                              "a quoted field is never closed");
        throw ImportError("out of memory while reading the file");
    }

    // Checking after the split works because separators, quotes and line ends are ASCII bytes,
    // which never occur inside a multi-byte UTF-8 sequence.
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
            std::size_t bad = 0;
            if (isUtf8(table.rows[r][c], &bad)) continue;
            throw ImportError(CellPosition{static_cast<int>(r) + 1, static_cast<int>(c) + 1},
                              "the file is not UTF-8 text (byte " +
                                  byteText(static_cast<unsigned char>(table.rows[r][c][bad])) +
                                  "); save it from the spreadsheet as CSV in UTF-8");
        }
    }
    return table;
}

}  // namespace mrl::import
