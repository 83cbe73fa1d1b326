#pragma once
// A program run on a real terminal the way a person would: a tmux server of
// its own, on a socket in a temporary folder of its own, with one 80x25 pane.
// Keys go in through send-keys, the screen comes out through capture-pane.
// Every wait has a deadline, so a test never hangs; the server is killed and
// its socket folder removed when the session object goes, also when the test
// fails (an ASSERT returns, an exception unwinds).
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mrl::testing {

// `text` as one word for sh.
inline std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// Runs a command line through the shell; its standard output.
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

// Screen rows as one text, one row a line (for failure messages).
inline std::string joinScreen(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
}

// The command line that runs `command` and then writes its exit code into
// `file`: through a temporary name moved into place, so whoever sees the
// file sees the whole code.
inline std::string recordingExitCode(const std::string& command, const std::filesystem::path& file) {
    const std::string part = shellQuote(file.string() + ".part");
    return command + "; echo $? > " + part + " && mv " + part + " " + shellQuote(file.string());
}

// The exit code recordingExitCode() wrote, once the file is there; nothing
// when it has not come within the deadline.
inline std::optional<int> waitForExitCode(const std::filesystem::path& file,
                                          std::chrono::seconds deadline = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(file);
    int code = -1;
    if (!(in >> code)) return std::nullopt;
    return code;
}

class TmuxSession {
public:
    // Starts `command` (a shell command line) in a detached session of
    // cols x rows (80x25 unless said). The pane stays after the command ends,
    // so its last screen and the terminal's modes can still be read.
    explicit TmuxSession(const std::string& command, int cols = 80, int rows = 25) : rows_(rows) {
        const std::string size = " -x " + std::to_string(cols) + " -y " + std::to_string(rows);
        std::string folder = (std::filesystem::temp_directory_path() / "mrl-tmux-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp: " + folder);
        folder_ = folder;
        socket_ = folder_ / "socket";
        tmux("-f /dev/null new-session -d" + size + " -s main " + shellQuote(command + "; exec sleep 600"));
        tmux("set-option -t main status off");
        tmux("set-option -s escape-time 0");
        tmux("resize-window -t main" + size);
    }
    ~TmuxSession() {
        tmux("kill-server");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The window's new size; the program gets SIGWINCH.
    void resize(int cols, int rows) {
        tmux("resize-window -t main -x " + std::to_string(cols) + " -y " + std::to_string(rows));
        rows_ = rows;
    }

    // Closes the pane's terminal, as closing the window does (what runs in
    // it gets SIGHUP); the session ends with it.
    void closePane() { tmux("kill-pane -t main"); }
    // Keys in tmux's names ("F1", "Escape", "S Enter").
    void sendKeys(const std::string& keys) { tmux("send-keys -t main " + keys); }
    void key(const std::string& name) { sendKeys(name); }
    // Characters typed as they are.
    void type(const std::string& text) { tmux("send-keys -t main -l " + shellQuote(text)); }

    // The pane's rows as UTF-8 text (tmux drops trailing blanks).
    [[nodiscard]] std::vector<std::string> capture() const {
        std::vector<std::string> rows;
        std::istringstream text(tmux("capture-pane -p -t main"));
        for (std::string row; std::getline(text, row);) rows.push_back(row);
        rows.resize(static_cast<std::size_t>(rows_));
        return rows;
    }
    [[nodiscard]] std::string screen() const { return joinScreen(capture()); }
    // The pane with its colours and attributes as SGR sequences (capture-pane -e).
    [[nodiscard]] std::string screenWithColours() const { return tmux("capture-pane -e -p -t main"); }

    // A tmux format variable of the pane ("alternate_on", "cursor_flag", ...).
    [[nodiscard]] std::string paneFlag(const std::string& name) const {
        std::string v = tmux("display-message -p -t main '#{" + name + "}'");
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        return v;
    }

    // Waits until the screen satisfies `test`; false after the deadline.
    // `last` gets the screen last seen.
    bool waitFor(const std::function<bool(const std::vector<std::string>&)>& test,
                 std::vector<std::string>* last = nullptr, std::chrono::seconds deadline = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        std::vector<std::string> shown;
        bool ok = false;
        for (;;) {
            shown = capture();
            if ((ok = test(shown)) || std::chrono::steady_clock::now() > end) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        if (last != nullptr) *last = shown;
        return ok;
    }
    // Waits until the screen shows every one of the texts.
    bool waitFor(std::initializer_list<std::string> texts, std::chrono::seconds deadline = std::chrono::seconds(20)) {
        const std::vector<std::string> wanted(texts);
        return waitFor(
            [&](const std::vector<std::string>& rows) {
                const std::string shown = joinScreen(rows);
                for (const auto& t : wanted)
                    if (shown.find(t) == std::string::npos) return false;
                return true;
            },
            nullptr, deadline);
    }
    bool waitFor(const std::string& text) { return waitFor({text}); }

private:
    std::string tmux(const std::string& args) const {
        return runCommand("tmux -S " + shellQuote(socket_.string()) + " " + args + " 2>/dev/null");
    }

    std::filesystem::path folder_;
    std::filesystem::path socket_;
    int rows_ = 25;
};

}  // namespace mrl::testing
