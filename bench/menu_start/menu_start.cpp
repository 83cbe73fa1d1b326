// Exec-to-menu time and peak memory of a full-screen program on a
// pseudo-terminal that answers the usual terminal queries at once, as a fast
// terminal emulator does (primary and secondary device attributes, window
// and cell size in pixels, the kitty keyboard flags, the cursor position,
// XTVERSION, DECRQM). The menu counts as drawn when the program has written
// something and then stays silent for the quiet time: it waits for a key.
// The time is from just before the fork to the last byte before the silence;
// the memory is the child's VmHWM (peak resident set) at that moment.
// --trace keeps the first run's output, --smaps its memory map at the menu
// (FILE.NAME for each command); --at-menu runs a shell command with the
// child's pid after it at the first run's menu, before the child is ended
// (bench/menu_start/startup_order.sh dumps a profile there).
//
//   mrl_menu_start [--runs N] [--quiet-ms MS] [--trace FILE] [--smaps FILE] [--at-menu CMD] -- NAME COMMAND... [-- NAME COMMAND...]
//
// Each run starts every command once, one after the other (paired runs);
// the output is one line per command: NAME, the median time in ms and the
// median VmHWM in kB over the runs, then the same for each run.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Command {
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> ms;
    std::vector<long> kb;
};

// The answer a fast xterm-like terminal (no sixel, no kitty graphics) gives
// to one control sequence the program sent, or "" when it gives none.
std::string answerFor(std::string_view seq) {
    if (seq == "\x1b[c" || seq == "\x1b[0c") return "\x1b[?62;22c";
    if (seq == "\x1b[>c" || seq == "\x1b[>0c") return "\x1b[>41;390;0c";
    if (seq == "\x1b[?u") return "\x1b[?0u";
    if (seq == "\x1b[14t") return "\x1b[4;500;640t";
    if (seq == "\x1b[16t") return "\x1b[6;20;8t";
    if (seq == "\x1b[18t") return "\x1b[8;25;80t";
    if (seq == "\x1b[6n") return "\x1b[1;1R";
    if (seq == "\x1b[>q" || seq == "\x1b[>0q") return "\x1bP>|bench(1)\x1b\\";
    if (seq.size() > 6 && seq.substr(0, 3) == "\x1b[?" && seq.substr(seq.size() - 2) == "$p")
        return std::string(seq.substr(0, seq.size() - 2)) + ";0$y";
    return {};
}

// Splits the terminal's output into control sequences as it arrives (CSI
// sequences whole; string sequences skipped to their terminator).
class QueryScanner {
public:
    std::string feed(std::string_view bytes) {
        std::string answers;
        for (char c : bytes) {
            switch (state_) {
                case State::Text:
                    if (c == '\x1b') {
                        seq_.assign(1, c);
                        state_ = State::Escape;
                    }
                    break;
                case State::Escape:
                    seq_ += c;
                    if (c == '[') state_ = State::Csi;
                    else if (c == 'P' || c == '_' || c == ']' || c == '^') state_ = State::String;
                    else state_ = State::Text;
                    break;
                case State::Csi:
                    seq_ += c;
                    if (c >= 0x40 && c <= 0x7e) {
                        answers += answerFor(seq_);
                        state_ = State::Text;
                    }
                    break;
                case State::String:
                    if (c == '\x07') state_ = State::Text;
                    else if (c == '\x1b') state_ = State::StringEscape;
                    break;
                case State::StringEscape: state_ = c == '\\' ? State::Text : State::String; break;
            }
        }
        return answers;
    }

private:
    enum class State { Text, Escape, Csi, String, StringEscape };
    State state_ = State::Text;
    std::string seq_;
};

long peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The child's memory map with each mapping's resident size, at the menu.
void keepMemoryMap(pid_t pid, const std::string& to) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::ofstream(to, std::ios::app) << smaps.rdbuf();
}

bool runOnce(Command& cmd, int quietMs, std::FILE* trace, const std::string& smapsTo, const std::string& atMenu) {
    int master = -1;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ws.ws_xpixel = 640;
    ws.ws_ypixel = 500;
    std::vector<char*> argv;
    for (auto& a : cmd.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &ws);
    if (child < 0) return false;
    if (child == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    QueryScanner scanner;
    auto last = start;
    bool any = false;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const int ready = ::poll(&p, 1, quietMs);
        if (ready == 0 && any) break;  // silent: the menu is up
        if (ready < 0) continue;
        char buffer[16384];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) {
            std::fprintf(stderr, "mrl_menu_start: %s ended before its menu\n", cmd.name.c_str());
            ::close(master);
            ::waitpid(child, nullptr, 0);
            return false;
        }
        last = Clock::now();
        any = true;
        if (trace) std::fwrite(buffer, 1, static_cast<std::size_t>(n), trace);
        const std::string answers = scanner.feed({buffer, static_cast<std::size_t>(n)});
        if (!answers.empty() && ::write(master, answers.data(), answers.size()) < 0) break;
    }
    cmd.kb.push_back(peakResidentKb(child));
    if (!smapsTo.empty()) keepMemoryMap(child, smapsTo + "." + cmd.name);
    if (!atMenu.empty() && std::system((atMenu + " " + std::to_string(child)).c_str()) != 0)
        std::fprintf(stderr, "mrl_menu_start: %s failed\n", atMenu.c_str());
    cmd.ms.push_back(std::chrono::duration<double, std::milli>(last - start).count());
    ::kill(child, SIGTERM);
    // Drain what it writes while it ends (the terminal given back), then reap it.
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) break;
        char buffer[4096];
        if (::read(master, buffer, sizeof buffer) <= 0) break;
    }
    ::close(master);
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    return true;
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int usage() {
    std::fputs(
        "usage: mrl_menu_start [--runs N] [--quiet-ms MS] [--trace FILE] [--smaps FILE] [--at-menu CMD] -- NAME "
        "COMMAND... [-- NAME COMMAND...]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11, quietMs = 300;
    std::FILE* trace = nullptr;
    std::string smapsTo, atMenu;
    std::vector<Command> commands;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string_view a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (a == "--quiet-ms" && i + 1 < argc) quietMs = std::atoi(argv[++i]);
        else if (a == "--trace" && i + 1 < argc) trace = std::fopen(argv[++i], "wb");
        else if (a == "--smaps" && i + 1 < argc) smapsTo = argv[++i];
        else if (a == "--at-menu" && i + 1 < argc) atMenu = argv[++i];
        else return usage();
    }
    while (i < argc) {  // at a "--"
        Command cmd;
        if (++i >= argc) return usage();
        cmd.name = argv[i++];
        for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) cmd.argv.emplace_back(argv[i]);
        if (cmd.argv.empty()) return usage();
        commands.push_back(std::move(cmd));
    }
    if (commands.empty() || runs < 1) return usage();
    for (int r = 0; r < runs; ++r)
        for (Command& cmd : commands)
            if (!runOnce(cmd, quietMs, r == 0 ? trace : nullptr, r == 0 ? smapsTo : std::string(),
                         r == 0 ? atMenu : std::string()))
                return 1;
    if (trace) std::fclose(trace);
    for (const Command& cmd : commands) {
        std::ostringstream line;
        line << cmd.name << ' ' << median(cmd.ms) << " ms " << median(cmd.kb) << " kB |";
        for (std::size_t r = 0; r < cmd.ms.size(); ++r) line << ' ' << cmd.ms[r] << '/' << cmd.kb[r];
        std::puts(line.str().c_str());
    }
    return 0;
}
