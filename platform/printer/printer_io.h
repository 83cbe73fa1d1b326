#pragma once
// Descriptor helpers of the printer ports: an owned descriptor, and writes
// that give up when the other side takes nothing for the port's time-out.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace mrl {

// Closes its descriptor when it goes out of scope.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// "5 seconds", "1 second", "300 ms": a time-out as the failure reports say it.
std::string durationText(std::chrono::milliseconds d);

enum class WriteOutcome { Done, Failed, TimedOut };

// Writes every byte to a non-blocking descriptor. It waits for room as long
// as the reader keeps taking bytes; when nothing goes through for `patience`
// the write has timed out. A reader that has gone is a failure, never the
// signal that would end the program. `alsoWatch` (or -1) is a descriptor to
// serve while waiting: `onReadable` is called whenever it has data.
WriteOutcome writeWithin(int fd, const std::uint8_t* data, std::size_t size, std::chrono::milliseconds patience,
                         int alsoWatch = -1, const std::function<void()>& onReadable = {});

}  // namespace mrl
