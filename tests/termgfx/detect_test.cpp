/*
 * Checks how a terminal's graphics protocol is chosen from its reply bytes, from a setting and
 * from environment variables. The parsers are called directly on fixed byte strings. The whole
 * choice runs against a pair of pipes: the answer is queued in one before the choice starts, and
 * the bytes sent are read back from the other afterwards. The environment test changes state
 * shared by the whole process, so a scoped helper restores it.
 */
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/termgfx/graphics_output.h"

namespace mrl {
namespace {

TEST(GraphicsDetect, DecisionFromTheReply) {
    // Blocks is both a real verdict and the fallback, so `complete` is checked separately: it
    // tells a finished reply without graphics from one still arriving.
    struct Case {
        const char* name;
        std::string reply;
        GraphicsProtocol expected;
        bool complete;
    };
    // A kitty answer counts only with id 31 and OK; otherwise the DA1 parameters decide. They are
    // compared as whole numbers: "62;14;44" holds no parameter equal to 4, so it gives Blocks. A
    // reply is complete only once DA1 has its final 'c', and the stray 'c' ending the garbage row
    // does not count.
    const Case cases[] = {
        {"kitty OK, then DA1", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", GraphicsProtocol::Kitty, true},
        {"kitty OK with 4 in DA1", "\x1b_Gi=31;OK\x1b\\\x1b[?62;4;22c", GraphicsProtocol::Kitty, true},
        {"kitty error, DA1 with 4", "\x1b_Gi=31;ENOENT:no such file\x1b\\\x1b[?62;4;22c", GraphicsProtocol::Sixel, true},
        {"OK for another image", "\x1b_Gi=7;OK\x1b\\\x1b[?62c", GraphicsProtocol::Blocks, true},
        {"xterm -ti vt340", "\x1b[?63;1;2;4;6;9;15;22c", GraphicsProtocol::Sixel, true},
        {"4 last", "\x1b[?62;4c", GraphicsProtocol::Sixel, true},
        {"DA1 without 4", "\x1b[?64;1;2;6;9;15;18;21;22c", GraphicsProtocol::Blocks, true},
        {"14 and 44 are not 4", "\x1b[?62;14;44c", GraphicsProtocol::Blocks, true},
        {"Linux console", "\x1b[?6c", GraphicsProtocol::Blocks, true},
        {"typed keys before the answer", "ab\x1b[A\x1b[?1;2;4c", GraphicsProtocol::Sixel, true},
        {"no reply", "", GraphicsProtocol::Blocks, false},
        {"DA1 cut short", "\x1b[?62;4", GraphicsProtocol::Blocks, false},
        {"kitty answer cut short", "\x1b_Gi=31;O", GraphicsProtocol::Blocks, false},
        {"garbage", "\x1b\x1b[?;;\xff\x1b_G;\x1b\\c", GraphicsProtocol::Blocks, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protocolFromReply(c.reply), c.expected) << c.name;
        EXPECT_EQ(graphicsReplyComplete(c.reply), c.complete) << c.name;
    }
}

// Letter case is ignored but the rest must match exactly, so a trailing space is refused. An
// unknown value gives nullopt rather than Blocks, which lets the caller still ask the terminal.
TEST(GraphicsDetect, Setting) {
    EXPECT_EQ(parseGraphicsSetting("kitty"), GraphicsProtocol::Kitty);
    EXPECT_EQ(parseGraphicsSetting("SIXEL"), GraphicsProtocol::Sixel);
    EXPECT_EQ(parseGraphicsSetting("Blocks"), GraphicsProtocol::Blocks);
    EXPECT_EQ(parseGraphicsSetting(""), std::nullopt);
    EXPECT_EQ(parseGraphicsSetting("iterm"), std::nullopt);
    EXPECT_EQ(parseGraphicsSetting("kitty "), std::nullopt);
}

// The terminal's two directions as pipes: what the program sends, and what
// the terminal has answered beforehand.
struct FakeTerminal {
    int toProgram[2]{-1, -1};
    int fromProgram[2]{-1, -1};
    explicit FakeTerminal(const std::string& answer) {
        if (::pipe(toProgram) != 0 || ::pipe(fromProgram) != 0) throw std::runtime_error("pipe");
        ::fcntl(fromProgram[0], F_SETFL, O_NONBLOCK);
        // Nobody reads yet, so the answer has to fit in the pipe's buffer; these replies are a few
        // dozen bytes at most.
        if (!answer.empty() && ::write(toProgram[1], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
            throw std::runtime_error("write");
    }
    // A test that closes an end itself sets it to -1, and close(-1) merely fails.
    ~FakeTerminal() {
        for (int fd : {toProgram[0], toProgram[1], fromProgram[0], fromProgram[1]}) ::close(fd);
    }
    // Drains the pipe, so a second call returns only what was written since. The write end is
    // still open here, so without O_NONBLOCK the last read would wait forever instead of failing.
    [[nodiscard]] std::string sent() const {
        std::string out;
        char buffer[256];
        for (ssize_t n; (n = ::read(fromProgram[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
    GraphicsProtocol choose(const GraphicsSettings& s, int timeoutMs = 30) const {
        return chooseGraphicsProtocol(s, toProgram[0], fromProgram[1], timeoutMs);
    }
};

TEST(GraphicsDetect, QueryStopsAtDa1AndLeavesTheRest) {
    FakeTerminal term("\x1b_Gi=31;OK\x1b\\\x1b[?62;4c");
    EXPECT_EQ(term.choose({}), GraphicsProtocol::Kitty);
    EXPECT_EQ(term.sent(), graphicsQuery());
    // The DA1 request goes last: terminals answer in order, so its reply marks the end of all the
    // others.
    EXPECT_EQ(graphicsQuery(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[14t\x1b[16t\x1b[?2;1S\x1b[c");
}

TEST(GraphicsDetect, SixelLimitFromTheGeometryReport) {
    // The first report is for item 1 and must be passed over; only item 2 with status 0 gives the
    // limit.
    const auto limit = sixelLimitFromReply("\x1b[?1;0;256S\x1b[?2;0;1000;1000S\x1b[?62;4c");
    ASSERT_TRUE(limit.has_value());
    EXPECT_EQ(limit->width, 1000);
    EXPECT_EQ(limit->height, 1000);
    // In turn: no report, an error status, a zero width, a missing final 'S', an empty width.
    for (const char* reply : {"\x1b[?62;4c", "\x1b[?2;3;0S", "\x1b[?2;0;0;10S", "\x1b[?2;0;1000", "\x1b[?2;0;;5S"})
        EXPECT_FALSE(sixelLimitFromReply(reply).has_value()) << testing::PrintToString(std::string(reply));
}

TEST(GraphicsDetect, CellPixelsFromTheWindowReports) {
    struct Case {
        const char* reply;
        int width, height;  // 0: nothing
    };
    // Reports give height before width. Without a cell report the text area is divided by the
    // grid: 640 / 80 = 8 wide, 500 / 25 = 20 high. With 10 pixels over 80 columns the quotient is
    // 0, so there is no result.
    const Case cases[] = {
        {"\x1b[4;412;564t\x1b[6;16;7t\x1b[?62;4c", 7, 16},  // the cell's report wins
        {"\x1b[4;500;640t\x1b[?62;4c", 8, 20},             // 80x25 cells over the text area
        {"\x1b[6;20;10t", 10, 20},
        {"\x1b[?62;4c", 0, 0},                              // no window reports
        {"\x1b[6;0;7t\x1b[4;;t\x1b[6;16", 0, 0},            // zero, empty, cut off
        {"\x1b[4;10;10t", 0, 0},                           // under a pixel a cell
        {"\x1b[6;99999999999;7t", 0, 0},                  // absurd: no number
    };
    for (const Case& c : cases) {
        const auto cell = cellPixelsFromReply(c.reply, 80, 25);
        if (c.width == 0) {
            EXPECT_FALSE(cell.has_value()) << testing::PrintToString(std::string(c.reply));
        } else {
            ASSERT_TRUE(cell.has_value()) << testing::PrintToString(std::string(c.reply));
            EXPECT_EQ(cell->width, c.width);
            EXPECT_EQ(cell->height, c.height);
        }
    }
}

TEST(GraphicsDetect, SilentTerminalTimesOutToBlocks) {
    // The write end stays open, so the program sees silence rather than end of input, and only the
    // timeout can end the wait.
    FakeTerminal term("");
    EXPECT_EQ(term.choose({}, 20), GraphicsProtocol::Blocks);
    FakeTerminal closed("\x1b[?62;");
    ::close(closed.toProgram[1]);
    // Keeps the destructor from closing this number again, which could by then belong to another
    // descriptor.
    closed.toProgram[1] = -1;
    EXPECT_EQ(closed.choose({}, 2000), GraphicsProtocol::Blocks);  // end of input ends the wait
}

TEST(GraphicsDetect, OverrideAndTmuxAskNothing) {
    struct Case {
        GraphicsSettings settings;
        GraphicsProtocol expected;
    };
    const Case cases[] = {
        {{"kitty", false, ""}, GraphicsProtocol::Kitty},
        {{"sixel", true, ""}, GraphicsProtocol::Sixel},  // an explicit choice wins inside tmux too
        {{"blocks", false, ""}, GraphicsProtocol::Blocks},
        {{"", true, ""}, GraphicsProtocol::Blocks},
        {{"bogus", true, ""}, GraphicsProtocol::Blocks},
    };
    for (const Case& c : cases) {
        // This terminal would answer Sixel, so a Blocks result shows that its reply played no
        // part.
        FakeTerminal term("\x1b[?62;4c");
        EXPECT_EQ(term.choose(c.settings), c.expected) << c.settings.graphics;
        EXPECT_EQ(term.sent(), "") << c.settings.graphics;
    }
    FakeTerminal sixel("\x1b[?62;4c");
    EXPECT_EQ(sixel.choose({"bogus", false, ""}), GraphicsProtocol::Sixel);  // unknown value: asked as usual
}

}  // namespace
}  // namespace mrl

namespace mrl {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before the change, since setenv may invalidate the pointer from
        // getenv. `had` keeps an unset variable apart from an empty one.
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        // Newest first, so that a name set twice ends at its original value: MRL_GRAPHICS goes
        // back to "sixel", then to what it was before the test.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                ::setenv(it->name.c_str(), it->value.c_str(), 1);
            else
                ::unsetenv(it->name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(GraphicsDetect, SettingsFromTheEnvironment) {
    ScopedEnvironment env;
    env.set("MRL_GRAPHICS", "sixel");
    env.set("TMUX", "/tmp/tmux-0/default,1,0");
    env.set("MRL_SNAPSHOT_DIR", "shots/run");
    GraphicsSettings s = graphicsSettingsFromEnvironment();
    EXPECT_EQ(s.graphics, "sixel");
    EXPECT_TRUE(s.insideTmux);
    // Relative folders are fixed at start-up, before the data directory becomes current.
    EXPECT_EQ(std::filesystem::path(s.snapshotDir), std::filesystem::current_path() / "shots/run");

    env.set("MRL_GRAPHICS", nullptr);
    // An empty TMUX counts as being outside tmux, just like an unset one.
    env.set("TMUX", "");
    env.set("MRL_SNAPSHOT_DIR", nullptr);
    s = graphicsSettingsFromEnvironment();
    EXPECT_EQ(s.graphics, "");
    EXPECT_FALSE(s.insideTmux);
    // With no folder given the result stays empty and is not turned into the current directory.
    EXPECT_EQ(s.snapshotDir, "");
}

}  // namespace
}  // namespace mrl
