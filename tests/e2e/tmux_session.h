#pragma once
// A tmux server of its own (a private socket) running one command in an
// 80x25 pane, for trying the real programs the way a person would: keys in
// through send-keys, the screen out through capture-pane.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mrl::testing {

inline std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Runs a command line through the shell, returning its standard output.
inline std::string runCommand(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) throw std::runtime_error("popen failed: " + command);
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int st = ::pclose(p);
    if (status != nullptr) *status = st;
    return out;
}

inline bool haveTmux() {
    int status = 0;
    runCommand("command -v tmux >/dev/null 2>&1", &status);
    return status == 0;
}

class TmuxSession {
public:
    // Starts `command` (a shell command line) in a detached 80x25 session.
    explicit TmuxSession(const std::string& command)
        : socket_("mrl-e2e-" + std::to_string(::getpid()) + "-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
        tmux("-f /dev/null new-session -d -x 80 -y 25 -s main " + shellQuote(command));
        tmux("set-option -t main status off");
        tmux("set-option -s escape-time 0");
        tmux("resize-window -t main -x 80 -y 25");
    }
    ~TmuxSession() { runCommand(base() + " kill-server >/dev/null 2>&1"); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Keys in tmux's names ("F1", "Escape", "p").
    void sendKeys(const std::string& keys) { tmux("send-keys -t main " + keys); }

    // The pane's rows as UTF-8 text (trailing blanks dropped by tmux).
    [[nodiscard]] std::vector<std::string> capture() {
        const std::string text = tmux("capture-pane -p -t main");
        std::vector<std::string> rows;
        std::size_t start = 0;
        while (start <= text.size()) {
            auto end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            rows.push_back(text.substr(start, end - start));
            start = end + 1;
            if (end == text.size()) break;
        }
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        rows.resize(25);
        return rows;
    }
    // A tmux format variable of the pane ("alternate_on", "cursor_flag", ...).
    [[nodiscard]] std::string paneFlag(const std::string& name) {
        std::string v = tmux("display-message -p -t main '#{" + name + "}'");
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        return v;
    }

    // Waits (at most ten seconds, then fails) until the screen satisfies the test.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& test, std::vector<std::string>* last = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::string> screen;
        for (;;) {
            screen = capture();
            if (test(screen)) break;
            if (std::chrono::steady_clock::now() > deadline) {
                if (last != nullptr) *last = screen;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (last != nullptr) *last = screen;
        return true;
    }

private:
    [[nodiscard]] std::string base() const { return "tmux -L " + socket_; }
    std::string tmux(const std::string& args) { return runCommand(base() + " " + args + " 2>/dev/null"); }

    std::string socket_;
};

inline std::string joinScreen(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
}

}  // namespace mrl::testing
