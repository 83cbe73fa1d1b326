#pragma once
// Showing the graphics screen on a real terminal: the choice of picture
// protocol (kitty graphics, sixel, or Unicode half blocks) from the
// surroundings and the terminal's answers, and the display's pictures made
// from it (a GraphicsPresenter with the protocol's writer, wrapped for the
// numbered PNG snapshots of MRL_SNAPSHOT_DIR).
//
// The terminal display owns those pictures. At every graphics wait it
// writes present(frame, size) to the terminal; before it draws the text
// screen again it writes leave() and then redraws the text screen whole.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/framebuffer.h"
#include "platform/term/terminal_pictures.h"
#include "platform/termgfx/graphics_presenter.h"
#include "platform/termgfx/picture_protocols.h"
#include "platform/termgfx/picture_writer.h"

namespace mrl {

// ---- Choosing the protocol ------------------------------------------------

// The bytes that ask the terminal what it can show: the kitty graphics query
// (image id 31), the text area's and a cell's size in pixels (CSI 14 t,
// CSI 16 t), then the primary device attributes request (DA1), which every
// terminal answers last.
std::string_view graphicsQuery();
// Only the pixel sizes, then DA1.
std::string_view pixelQuery();

// The cell size a reply tells: from CSI 6 ; h ; w t, else from the text
// area's CSI 4 ; h ; w t over cols x rows cells; nothing when neither came.
std::optional<CellPixels> cellPixelsFromReply(std::string_view reply, int cols, int rows);

// The largest sixel image the terminal shows, from its answer to the sixel
// geometry request (CSI ? 2 ; 1 S answered CSI ? 2 ; 0 ; width ; height S).
std::optional<PixelSize> sixelLimitFromReply(std::string_view reply);

// True once `reply` holds DA1's answer (ESC [ ? ... c): reading may stop.
bool graphicsReplyComplete(std::string_view reply);

// The answers that offer a protocol: the kitty query answered "OK"; DA1
// listing attribute 4 (sixel).
bool kittyGraphicsOffered(std::string_view reply);
bool sixelOffered(std::string_view reply);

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

// The bytes that show `frame` over the whole terminal with a new writer of
// `protocol`, the size taken as told (no sixel limit beyond its own). Pure:
// no state, no files.
std::string renderGraphics(GraphicsProtocol protocol, const Framebuffer& frame, const TerminalSize& size);

// The display's pictures with `protocol`: its writer behind a presenter,
// with snapshots into `snapshotDir` unless it is empty.
std::unique_ptr<TerminalPictures> picturesFor(GraphicsProtocol protocol, const std::filesystem::path& snapshotDir = {},
                                              std::optional<CellPixels> cell = {},
                                              std::optional<PixelSize> largest = {});

// The display's pictures as the surroundings ask for them: the protocol of
// `forced` when given, else of settings.graphics, else blocks inside tmux,
// else the terminal's answer to graphicsQuery(); snapshots into
// settings.snapshotDir.
MakeTerminalPictures terminalPictures(GraphicsSettings settings, std::optional<GraphicsProtocol> forced = {});

}  // namespace mrl
