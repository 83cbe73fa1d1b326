#include "platform/termgfx/snapshot_pictures.h"

#include <exception>
#include <system_error>

#include "platform/termgfx/png_snapshot.h"

namespace mrl {

SnapshotPictures::SnapshotPictures(std::unique_ptr<TerminalPictures> shown, std::filesystem::path folder)
    : shown_(std::move(shown)), folder_(std::move(folder)) {}

bool SnapshotPictures::newDrawing(const Framebuffer& frame) {
    // The same pixels drawn anew (two equal charts in a row) are a screen of
    // their own: only a frame that was not touched since is the same wait.
    const bool same =
        up_ && frame.twoColour() == last_.twoColour() && frame == last_ && frame.revision() == last_.revision();
    up_ = true;
    if (same) return false;
    last_ = frame;
    taken_ = false;
    return true;
}

std::string SnapshotPictures::present(const Framebuffer& frame, const TerminalSize& size) {
    newDrawing(frame);
    if (!taken_) {
        taken_ = true;
        ++counter_;
        try {
            std::error_code ignored;
            std::filesystem::create_directories(folder_, ignored);
            writePngSnapshot(folder_, counter_, frame);
        } catch (const std::exception&) {
            // The snapshot is a by-product; the chart is still shown.
        }
    }
    return shown_->present(frame, size);
}

std::string SnapshotPictures::presentProgress(const Framebuffer& frame, const TerminalSize& size) {
    newDrawing(frame);
    return shown_->presentProgress(frame, size);
}

std::string SnapshotPictures::leave() {
    up_ = false;
    taken_ = false;
    return shown_->leave();
}

}  // namespace mrl
