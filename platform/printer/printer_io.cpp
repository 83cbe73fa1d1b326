/*
 * Moves bytes into a descriptor under a time limit that restarts with each successful write, and
 * keeps descriptors owned by one object at a time. writeWithin tries the write first and polls
 * only when there is no room, serving a second descriptor meanwhile. A PipeSignalHeld lives for
 * the whole call, so the signal mask is restored on every return.
 */
#include "platform/printer/printer_io.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace mrl {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

// Takes over fd after closing the descriptor held so far; -1 leaves the object empty.
void UniqueFd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

std::string durationText(std::chrono::milliseconds d) {
    const auto ms = d.count();
    // Only whole seconds are given in seconds: 1500 gives "1500 ms", 2000 gives "2 seconds" and 0
    // gives "0 seconds".
    if (ms % 1000 != 0) return std::to_string(ms) + " ms";
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

namespace {

// Blocks SIGPIPE for the time of a write and takes back the one a failed
// write raised, so a reader that has gone shows as EPIPE only.
class PipeSignalHeld {
public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE that was already pending did not come from this write, so the destructor must
        // leave it in place.
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~PipeSignalHeld() {
        if (raised_ && !wasPending_) {
            timespec zero{0, 0};
            // The signal has to be taken before the old mask returns, or it would be delivered
            // then. The zero time-out keeps this from waiting when none is pending.
            sigtimedwait(&pipe_, nullptr, &zero);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
    void raised() { raised_ = true; }

private:
    sigset_t pipe_{}, old_{};
    bool wasPending_ = false, raised_ = false;
};

}  // namespace

WriteOutcome writeWithin(int fd, const std::uint8_t* data, std::size_t size, std::chrono::milliseconds patience,
                         int alsoWatch, const std::function<void()>& onReadable) {
    using Clock = std::chrono::steady_clock;
    PipeSignalHeld held;
    std::size_t done = 0;
    auto deadline = Clock::now() + patience;
    while (done < size) {
        auto n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            deadline = Clock::now() + patience;  // the reader is taking bytes
            continue;
        }
        // After EINTR nothing was written, so the same bytes are tried again and the deadline
        // stays as it was.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) held.raised();
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return WriteOutcome::Failed;

        pollfd fds[2] = {{fd, POLLOUT, 0}, {alsoWatch, POLLIN, 0}};
        const nfds_t count = alsoWatch >= 0 ? 2 : 1;
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // Serving alsoWatch does not move the deadline; only bytes taken from data do. With a
            // patience of 5000 ms, a reader that takes some every 4 seconds never times out,
            // however long the whole write lasts.
            if (left <= 0) return WriteOutcome::TimedOut;
            int ready = ::poll(fds, count, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return WriteOutcome::Failed;
            if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
                if (onReadable) onReadable();
                // poll skips an entry with a negative descriptor; a hang-up left in the list would
                // make each poll return at once.
                if ((fds[1].revents & POLLIN) == 0) fds[1].fd = -1;  // the other side closed it: stop watching
            }
            if (fds[0].revents != 0) break;  // room, or an error the next write reports
        }
    }
    return WriteOutcome::Done;
}

}  // namespace mrl
