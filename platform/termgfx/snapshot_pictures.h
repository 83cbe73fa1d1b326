#pragma once
// MRL_SNAPSHOT_DIR: the pictures of the terminal display, and every graphics
// screen that waits for a key also written as the next numbered PNG. Once
// per drawing (the frame's revision), so a chart equal to the one before
// still gets its own; a screen shown while the program works (presentProgress)
// gets none. A failed write is skipped: the snapshot is a by-product, the
// chart still shows.
#include <filesystem>
#include <memory>

#include "platform/term/terminal_pictures.h"

namespace mrl {

class SnapshotPictures final : public TerminalPictures {
public:
    SnapshotPictures(std::unique_ptr<TerminalPictures> shown, std::filesystem::path folder);

    std::string present(const Framebuffer& frame, const TerminalSize& size) override;
    std::string presentProgress(const Framebuffer& frame, const TerminalSize& size) override;
    void invalidate() override { shown_->invalidate(); }
    std::string leave() override;
    [[nodiscard]] bool showing() const override { return shown_->showing(); }
    // Snapshot numbers used so far (a failed write still uses its number).
    [[nodiscard]] int snapshotCount() const { return counter_; }

private:
    // Notes `frame` as the screen up now; true when it is a new drawing.
    bool newDrawing(const Framebuffer& frame);

    std::unique_ptr<TerminalPictures> shown_;
    std::filesystem::path folder_;
    int counter_ = 0;
    bool up_ = false;     // a graphics screen is up (no leave() since)
    bool taken_ = false;  // the drawing in last_ has been written
    Framebuffer last_;
};

}  // namespace mrl
