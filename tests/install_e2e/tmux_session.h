#pragma once
// A program run in a detached tmux session of 80x25 on a server of its own:
// keys are sent with send-keys, the screen read with capture-pane. Every wait
// has a deadline, so a test never hangs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace mrl::testing {

inline std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

inline bool haveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class TmuxSession {
public:
    // Runs `command` through sh in the session; the pane stays open after it ends.
    explicit TmuxSession(const std::string& command) {
        static int counter = 0;
        socket_ = "mrl-install-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        tmux("new-session -d -s main -x 80 -y 25 " + shellQuote(command + "; sleep 600"));
    }
    ~TmuxSession() { tmux("kill-server"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    [[nodiscard]] std::string screen() const { return commandOutput(prefix() + "capture-pane -p -t main 2>/dev/null"); }

    // Waits until the screen shows every one of the texts; false after the deadline.
    bool waitFor(std::initializer_list<std::string> texts, std::chrono::seconds deadline = std::chrono::seconds(20)) {
        auto end = std::chrono::steady_clock::now() + deadline;
        for (;;) {
            std::string shown = screen();
            bool all = true;
            for (const auto& t : texts) all = all && shown.find(t) != std::string::npos;
            if (all) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    bool waitFor(const std::string& text) { return waitFor({text}); }

    void type(const std::string& text) { tmux("send-keys -t main -l " + shellQuote(text)); }
    void key(const std::string& name) { tmux("send-keys -t main " + name); }

private:
    std::string socket_;
    [[nodiscard]] std::string prefix() const { return "tmux -L " + socket_ + " -f /dev/null "; }
    void tmux(const std::string& args) const { [[maybe_unused]] int rc = std::system((prefix() + args + " >/dev/null 2>&1").c_str()); }
};

}  // namespace mrl::testing
