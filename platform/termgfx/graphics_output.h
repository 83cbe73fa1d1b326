#pragma once
// Showing the graphics screen on a real terminal: the choice of picture
// protocol (kitty graphics, sixel, or Unicode half blocks), the bytes that
// draw a framebuffer with it, the bytes that take the picture away again, and
// the numbered PNG snapshots of MRL_SNAPSHOT_DIR.
//
// The terminal display owns one GraphicsPresenter. At every graphics wait it
// writes present(frame, size) to the terminal; before it draws the text
// screen again it writes leave() and then redraws the text screen whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/framebuffer.h"
#include "platform/term/terminal_pictures.h"

namespace mrl {

enum class GraphicsProtocol : std::uint8_t { Kitty, Sixel, Blocks };

// ---- Choosing the protocol ------------------------------------------------

// The bytes that ask the terminal what it can show: the kitty graphics query
// (image id 31), the text area's and a cell's size in pixels (CSI 14 t,
// CSI 16 t), then the primary device attributes request (DA1), which every
// terminal answers last.
std::string_view graphicsQuery();
// Only the pixel sizes, then DA1.
std::string_view pixelQuery();

// One cell's size in pixels.
struct CellPixels {
    int width = 0, height = 0;
};
// The cell size a reply tells: from CSI 6 ; h ; w t, else from the text
// area's CSI 4 ; h ; w t over cols x rows cells; nothing when neither came.
std::optional<CellPixels> cellPixelsFromReply(std::string_view reply, int cols, int rows);

struct PixelSize {
    int width = 0, height = 0;
};
// The largest sixel image the terminal shows, from its answer to the sixel
// geometry request (CSI ? 2 ; 1 S answered CSI ? 2 ; 0 ; width ; height S).
std::optional<PixelSize> sixelLimitFromReply(std::string_view reply);

// True once `reply` holds DA1's answer (ESC [ ? ... c): reading may stop.
bool graphicsReplyComplete(std::string_view reply);

// The protocol a terminal's reply to graphicsQuery() asks for: kitty when the
// kitty query was answered "OK", sixel when DA1 lists attribute 4, else blocks.
GraphicsProtocol protocolFromReply(std::string_view reply);

// "kitty", "sixel" or "blocks" (any case); anything else: no override.
std::optional<GraphicsProtocol> parseGraphicsSetting(std::string_view value);

// Sends graphicsQuery() to outFd and reads inFd (which must be in raw mode)
// until DA1's answer or `timeoutMs` have passed. Returns what was read.
std::string queryTerminalGraphics(int inFd, int outFd, int timeoutMs = 500);
// Sends pixelQuery() and reads like queryTerminalGraphics.
std::string queryTerminalPixels(int inFd, int outFd, int timeoutMs = 500);

// What decides the protocol, taken from the surroundings.
struct GraphicsSettings {
    std::string graphics;     // MRL_GRAPHICS
    bool insideTmux = false;  // TMUX is set: tmux shows no pixels
    std::string snapshotDir;  // MRL_SNAPSHOT_DIR, empty: no snapshots
};
// Read at start-up, before the current directory changes: a relative
// MRL_SNAPSHOT_DIR is taken from the start-up directory.
GraphicsSettings graphicsSettingsFromEnvironment();

// The override wins; inside tmux blocks; otherwise the terminal is asked on
// (inFd, outFd). The terminal is only queried when its answer matters.
GraphicsProtocol chooseGraphicsProtocol(const GraphicsSettings& settings, int inFd, int outFd,
                                        int timeoutMs = 500);

// ---- Drawing ----------------------------------------------------------------

// The bytes that show `frame` over the whole terminal with `protocol`, the
// cursor left at the top-left. Pure: no state, no files.
std::string renderGraphics(GraphicsProtocol protocol, const Framebuffer& frame, const TerminalSize& size);

// The bytes that take the picture away before the text screen comes back:
// kitty's image deleted, attributes reset, the screen cleared.
std::string leaveGraphics(GraphicsProtocol protocol);

// ---- The presenter of the terminal display -----------------------------------

class GraphicsPresenter final : public TerminalPictures {
public:
    // `cell`: a cell's pixels as the terminal told them, for a terminal
    // whose reported size has no pixels.
    explicit GraphicsPresenter(GraphicsProtocol protocol, std::filesystem::path snapshotDir = {},
                               std::optional<CellPixels> cell = {});

    [[nodiscard]] GraphicsProtocol protocol() const { return protocol_; }

    // The bytes to write at a graphics wait. A frame already on the screen
    // (same pixels, same terminal size, not invalidated) gives "", so keys
    // that the chart ignores do not resend the picture. Every graphics
    // screen that waits is also written as the next numbered PNG snapshot
    // when a snapshot folder is set: once per drawing (the frame's revision),
    // so a chart equal to the one before still gets its own (a failed write
    // is skipped: the snapshot is a by-product, the chart still shows).
    std::string present(const Framebuffer& frame, const TerminalSize& size) override;
    // The bytes that show a screen the program puts up while it works, not
    // waiting for a key (a "please wait" notice): drawn like present(), but
    // never written as a snapshot.
    std::string presentProgress(const Framebuffer& frame, const TerminalSize& size) override;
    // The terminal lost what it showed (resize): the next present() redraws
    // without a new snapshot.
    void invalidate() override { onScreen_ = false; }
    // Back to text: the bytes to write before the text screen is redrawn; ""
    // when no picture is showing.
    std::string leave() override;
    [[nodiscard]] bool showing() const override { return showing_; }
    // Pictures are never made larger than this (the terminal drops larger ones).
    void limitPictures(PixelSize most) { limit_ = most; }
    // Snapshot numbers used so far (a failed write still uses its number).
    [[nodiscard]] int snapshotCount() const { return counter_; }

private:
    std::string show(const Framebuffer& frame, const TerminalSize& size, bool snapshot);

    GraphicsProtocol protocol_;
    std::filesystem::path snapshotDir_;
    int counter_ = 0;
    bool showing_ = false;   // a graphics screen is up (no leave() since)
    bool onScreen_ = false;  // and the terminal still shows it
    bool snapshotTaken_ = false;  // the frame in last_ has been written as a snapshot
    Framebuffer last_;
    TerminalSize lastSize_;
    std::optional<CellPixels> cell_;
    PixelSize limit_;
    bool kittyHolds_ = false;  // kitty holds kittyImage_ as its image
    Framebuffer kittyImage_;
};

// The display's pictures as the surroundings ask for them: the protocol of
// `forced` when given, else of settings.graphics, else blocks inside tmux,
// else the terminal's answer to graphicsQuery(); snapshots into
// settings.snapshotDir.
MakeTerminalPictures terminalPictures(GraphicsSettings settings, std::optional<GraphicsProtocol> forced = {});

}  // namespace mrl
