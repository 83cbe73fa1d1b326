// Finding out what pictures the terminal can show.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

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
// A terminal that keeps talking is cut off here.
constexpr std::size_t kReplyLimit = 4096;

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

// The two numbers of a window report ESC [ kind ; a ; b t, the last one in `reply`.
std::optional<std::pair<int, int>> windowReport(std::string_view reply, char kind) {
    std::optional<std::pair<int, int>> found;
    const std::string prefix = std::string("\x1b[") + kind + ';';
    for (std::size_t at = reply.find(prefix); at != std::string_view::npos; at = reply.find(prefix, at + 1)) {
        std::size_t i = at + prefix.size();
        long numbers[2] = {0, 0};
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const std::size_t digits = i;
            while (i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && numbers[k] < 100000)
                numbers[k] = numbers[k] * 10 + (reply[i++] - '0');
            ok = i > digits && i < reply.size() && reply[i] == (k == 0 ? ';' : 't');
            ++i;
        }
        if (ok && numbers[0] > 0 && numbers[1] > 0) found = std::pair<int, int>(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]));
    }
    return found;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string_view graphicsQuery() { return kQuery; }

bool graphicsReplyComplete(std::string_view reply) { return da1Parameters(reply).has_value(); }

GraphicsProtocol protocolFromReply(std::string_view reply) {
    if (kittyAnswersOk(reply)) return GraphicsProtocol::Kitty;
    if (const auto params = da1Parameters(reply)) {
        std::string_view rest = *params;
        while (!rest.empty()) {
            const std::size_t semi = rest.find(';');
            if (rest.substr(0, semi) == "4") return GraphicsProtocol::Sixel;
            if (semi == std::string_view::npos) break;
            rest.remove_prefix(semi + 1);
        }
    }
    return GraphicsProtocol::Blocks;
}

std::optional<GraphicsProtocol> parseGraphicsSetting(std::string_view value) {
    std::string lower(value);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower == "kitty") return GraphicsProtocol::Kitty;
    if (lower == "sixel") return GraphicsProtocol::Sixel;
    if (lower == "blocks") return GraphicsProtocol::Blocks;
    return std::nullopt;
}

std::string_view pixelQuery() { return kPixelQuery; }

std::optional<CellPixels> cellPixelsFromReply(std::string_view reply, int cols, int rows) {
    if (const auto cell = windowReport(reply, '6')) return CellPixels{cell->second, cell->first};
    if (const auto area = windowReport(reply, '4'); area && cols > 0 && rows > 0 && area->second >= cols && area->first >= rows)
        return CellPixels{area->second / cols, area->first / rows};
    return std::nullopt;
}

std::optional<PixelSize> sixelLimitFromReply(std::string_view reply) {
    constexpr std::string_view prefix = "\x1b[?2;0;";
    for (std::size_t at = reply.find(prefix); at != std::string_view::npos; at = reply.find(prefix, at + 1)) {
        std::size_t i = at + prefix.size();
        long numbers[2] = {0, 0};
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const std::size_t digits = i;
            while (i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && numbers[k] < 100000)
                numbers[k] = numbers[k] * 10 + (reply[i++] - '0');
            ok = i > digits && i < reply.size() && reply[i] == (k == 0 ? ';' : 'S');
            ++i;
        }
        if (ok && numbers[0] > 0 && numbers[1] > 0) return PixelSize{static_cast<int>(numbers[0]), static_cast<int>(numbers[1])};
    }
    return std::nullopt;
}

namespace {

std::string askTerminal(int inFd, int outFd, std::string_view query, int timeoutMs) {
    std::string reply;
    if (!writeAll(outFd, query)) return reply;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!graphicsReplyComplete(reply) && reply.size() < kReplyLimit) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{inFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (p.revents & POLLIN) == 0) break;
        char buffer[256];
        const ssize_t n = ::read(inFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    return reply;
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
