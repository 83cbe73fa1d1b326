/*
 * Sends a question to the terminal and gathers bytes until the caller's test accepts them or a
 * limit ends the wait. Failures are not reported: the caller gets whatever arrived, perhaps
 * nothing, and must search it.
 */
#include "platform/term/terminal_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace mrl {
namespace {

// A terminal that keeps talking is cut off here.
constexpr std::size_t kReplyLimit = 4096;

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

bool da1Answered(std::string_view reply) {
    // Other answers may come first: in ESC [ ? 1 u ESC [ ? 62 c the first match stops at the u and
    // the second finds the c.
    for (std::size_t at = reply.find("\x1b[?"); at != std::string_view::npos; at = reply.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < reply.size() && ((reply[end] >= '0' && reply[end] <= '9') || reply[end] == ';')) ++end;
        if (end < reply.size() && reply[end] == 'c') return true;
    }
    return false;
}

std::string queryTerminal(int inFd, int outFd, std::string_view query,
                          const std::function<bool(std::string_view)>& complete, int timeoutMs) {
    std::string reply;
    if (!writeAll(outFd, query)) return reply;
    using Clock = std::chrono::steady_clock;
    // One deadline covers all reads, so a slow trickle of bytes cannot prolong the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The limit is checked between reads of up to 256 bytes, so a reply can reach 4351.
    while (!complete(reply) && reply.size() < kReplyLimit) {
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

}  // namespace mrl
