#include "tools/printview/print_stream.h"

#include <algorithm>
#include <string>

namespace mrl {

namespace {

constexpr unsigned char ESC = 27, CR = 13, LF = 10, FF = 12;
constexpr int kSixthInch = 12;  // the power-on line spacing, in 1/72 inch
constexpr int kTextDots = 6;    // a character at 10 per inch

// One ESC K line: its bytes laid from column x, top pin at row y.
struct ImageLine {
    int x = 0, y = 0;
    std::string_view bytes;
};

struct PageInProgress {
    std::vector<ImageLine> lines;
    int width = 0, height = 0;
    bool printed = false;
};

PrintedPage rasterise(const PageInProgress& p) {
    PrintedPage page;
    page.width = std::min(p.width, kMaxPageDots);
    page.height = std::min(p.height, kMaxPageDots);
    page.dots.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height), 0);
    for (const ImageLine& l : p.lines) {
        for (std::size_t i = 0; i < l.bytes.size(); ++i) {
            const int x = l.x + static_cast<int>(i);
            if (x >= page.width) break;
            const auto byte = static_cast<unsigned char>(l.bytes[i]);
            for (int pin = 0; pin < 8; ++pin) {  // bit 7 drives the top pin
                const int y = l.y + pin;
                if (y < page.height && (byte & (0x80u >> pin)) != 0)
                    page.dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(x)] = 1;
            }
        }
    }
    return page;
}

CommandSet detect(std::string_view s) {
    // The IBM command set needs ESC 2 to put an ESC A spacing into effect.
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (static_cast<unsigned char>(s[i]) != ESC) continue;
        if (s[i + 1] != 'A') return CommandSet::Epson;
        return (i + 4 < s.size() && static_cast<unsigned char>(s[i + 3]) == ESC && s[i + 4] == '2') ? CommandSet::Ibm
                                                                                                   : CommandSet::Epson;
    }
    return CommandSet::Epson;
}

}  // namespace

std::vector<PrintedPage> renderPrintStream(std::string_view s, CommandSet set) {
    if (set == CommandSet::Auto) set = detect(s);
    std::vector<PrintedPage> pages;
    PageInProgress page;
    // Positions are kept as 64-bit so no stream can overflow them; what lies
    // beyond the page limit is not laid down.
    long long x = 0, y = 0;
    int spacing = kSixthInch, pendingSpacing = kSixthInch;
    auto finishPage = [&] {
        if (page.printed) pages.push_back(rasterise(page));
        page = PageInProgress{};
        x = y = 0;
    };
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i++]);
        if (c == CR) {
            x = 0;
        } else if (c == LF) {
            y += spacing;
        } else if (c == FF) {
            finishPage();
        } else if (c == ESC) {
            if (i >= s.size()) break;
            const char command = s[i++];
            if (command == 'A') {
                if (i >= s.size()) break;
                pendingSpacing = static_cast<unsigned char>(s[i++]) & 0x7F;
                if (set == CommandSet::Epson) spacing = pendingSpacing;
            } else if (command == '2') {
                spacing = set == CommandSet::Ibm ? pendingSpacing : kSixthInch;
            } else if (command == 'K') {
                if (i + 2 > s.size()) break;
                const std::size_t n = static_cast<unsigned char>(s[i]) + 256u * static_cast<unsigned char>(s[i + 1]);
                i += 2;
                const std::string_view data = s.substr(i, std::min(n, s.size() - i));
                i += data.size();
                if (x < kMaxPageDots && y < kMaxPageDots) {
                    page.lines.push_back(ImageLine{static_cast<int>(x), static_cast<int>(y), data});
                    const long long end = std::min<long long>(x + static_cast<long long>(n), kMaxPageDots);
                    page.width = std::max(page.width, static_cast<int>(end));
                    page.height = std::max(page.height, static_cast<int>(std::min<long long>(y + 8, kMaxPageDots)));
                    page.printed = true;
                }
                x += static_cast<long long>(n);
            }
            // Other commands are taken as two bytes and have no effect here.
        } else if (c >= 32 && c < 127) {
            x += kTextDots;  // text advances the head; the viewer shows dot graphics only
        }
    }
    finishPage();
    return pages;
}

}  // namespace mrl
