// Finding out what pictures the terminal can show.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/term/terminal_query.h"
#include "platform/termgfx/graphics_output.h"

namespace mrl {

namespace {

constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kDa1Request = "\x1b[c";
// The text area's size in pixels (answer CSI 4 ; height ; width t) and one
// cell's (CSI 6 ; height ; width t), for terminals whose TIOCGWINSZ has none.
// Then the largest sixel image (CSI ? 2 ; 0 ; width ; height S).
constexpr std::string_view kPixelRequest = "\x1b[14t\x1b[16t\x1b[?2;1S";
constexpr std::string_view kQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[16t\x1b[?2;1S\x1b[c";
constexpr std::string_view kPixelQuery = "\x1b[14t\x1b[16t\x1b[?2;1S\x1b[c";

// The parameters of DA1's answer ESC [ ? p1 ; p2 ... c, if `reply` holds one.
std::optional<std::string_view> da1Parameters(std::string_view reply) {
    for (std::size_t at = reply.find("\x1b[?"); at != std::string_view::npos; at = reply.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < reply.size() && ((reply[end] >= '0' && reply[end] <= '9') || reply[end] == ';')) ++end;
        if (end < reply.size() && reply[end] == 'c') return reply.substr(at + 3, end - at - 3);
    }
    return std::nullopt;
}

// True when a kitty graphics answer for image 31 says OK.
bool kittyAnswersOk(std::string_view reply) {
    for (std::size_t at = reply.find("\x1b_G"); at != std::string_view::npos; at = reply.find("\x1b_G", at + 1)) {
        const std::size_t end = reply.find("\x1b\\", at);
        if (end == std::string_view::npos) return false;
        const std::string_view body = reply.substr(at + 3, end - at - 3);
        const std::size_t semi = body.find(';');
        if (semi == std::string_view::npos) continue;
        const std::string_view keys = body.substr(0, semi);
        const bool ours = keys == "i=31" || keys.starts_with("i=31,") || keys.find(",i=31,") != std::string_view::npos ||
                          keys.ends_with(",i=31");
        if (ours && body.substr(semi + 1) == "OK") return true;
    }
    return false;
}

// The two numbers of the last answer `prefix` a ; b `final` in `reply`
// (positive, at most five digits each).
std::optional<std::pair<int, int>> twoNumberReport(std::string_view reply, std::string_view prefix, char final) {
    std::optional<std::pair<int, int>> found;
    for (std::size_t at = reply.find(prefix); at != std::string_view::npos; at = reply.find(prefix, at + 1)) {
        std::size_t i = at + prefix.size();
        long numbers[2] = {0, 0};
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const std::size_t digits = i;
            while (i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && numbers[k] < 100000)
                numbers[k] = numbers[k] * 10 + (reply[i++] - '0');
            ok = i > digits && i < reply.size() && reply[i] == (k == 0 ? ';' : final);
            ++i;
        }
        if (ok && numbers[0] > 0 && numbers[1] > 0)
            found = std::pair<int, int>(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]));
    }
    return found;
}

}  // namespace

std::string_view graphicsQuery() { return kQuery; }

bool graphicsReplyComplete(std::string_view reply) { return da1Answered(reply); }

bool kittyGraphicsOffered(std::string_view reply) { return kittyAnswersOk(reply); }

bool sixelOffered(std::string_view reply) {
    const auto params = da1Parameters(reply);
    if (!params) return false;
    std::string_view rest = *params;
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        if (rest.substr(0, semi) == "4") return true;
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return false;
}

std::string_view pixelQuery() { return kPixelQuery; }

std::optional<CellPixels> cellPixelsFromReply(std::string_view reply, int cols, int rows) {
    if (const auto cell = twoNumberReport(reply, "\x1b[6;", 't')) return CellPixels{cell->second, cell->first};
    if (const auto area = twoNumberReport(reply, "\x1b[4;", 't'); area && cols > 0 && rows > 0 && area->second >= cols && area->first >= rows)
        return CellPixels{area->second / cols, area->first / rows};
    return std::nullopt;
}

std::optional<PixelSize> sixelLimitFromReply(std::string_view reply) {
    if (const auto size = twoNumberReport(reply, "\x1b[?2;0;", 'S')) return PixelSize{size->first, size->second};
    return std::nullopt;
}

namespace {

std::string askTerminal(int inFd, int outFd, std::string_view query, int timeoutMs) {
    return queryTerminal(inFd, outFd, query, graphicsReplyComplete, timeoutMs);
}

}  // namespace

std::string queryTerminalGraphics(int inFd, int outFd, int timeoutMs) {
    static_assert(kQuery.size() == kKittyQuery.size() + kPixelRequest.size() + kDa1Request.size());
    return askTerminal(inFd, outFd, kQuery, timeoutMs);
}

std::string queryTerminalPixels(int inFd, int outFd, int timeoutMs) {
    return askTerminal(inFd, outFd, kPixelQuery, timeoutMs);
}

GraphicsSettings graphicsSettingsFromEnvironment() {
    GraphicsSettings s;
    if (const char* v = std::getenv("MRL_GRAPHICS")) s.graphics = v;
    if (const char* v = std::getenv("TMUX")) s.insideTmux = *v != '\0';
    // Made absolute now: the program later changes its current directory to
    // the data directory, where a relative folder would land among the
    // teacher's files.
    if (const char* v = std::getenv("MRL_SNAPSHOT_DIR"); v != nullptr && *v != '\0') {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(v, error);
        s.snapshotDir = error ? std::string(v) : absolute.string();
    }
    return s;
}

GraphicsProtocol chooseGraphicsProtocol(const GraphicsSettings& settings, int inFd, int outFd, int timeoutMs) {
    if (const auto chosen = parseGraphicsSetting(settings.graphics)) return *chosen;
    if (settings.insideTmux) return GraphicsProtocol::Blocks;
    return protocolFromReply(queryTerminalGraphics(inFd, outFd, timeoutMs));
}

}  // namespace mrl
