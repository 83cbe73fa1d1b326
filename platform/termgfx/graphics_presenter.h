#pragma once
// The terminal display's pictures: when the graphics screen is drawn with a
// protocol's writer, and when it is not. A frame the terminal shows already
// (same pixels, same terminal size, not lost to a resize) is not sent again,
// so keys that the chart ignores do not resend the picture.
#include <memory>
#include <optional>

#include "platform/termgfx/picture_writer.h"

namespace mrl {

// One cell's size in pixels.
struct CellPixels {
    int width = 0, height = 0;
};

class GraphicsPresenter final : public TerminalPictures {
public:
    // `cell`: a cell's pixels as the terminal told them, for a terminal
    // whose reported size has no pixels.
    explicit GraphicsPresenter(std::unique_ptr<PictureWriter> writer, std::optional<CellPixels> cell = {});

    std::string present(const Framebuffer& frame, const TerminalSize& size) override { return show(frame, size); }
    std::string presentProgress(const Framebuffer& frame, const TerminalSize& size) override {
        return show(frame, size);
    }
    // The terminal lost what it showed (resize): the next present() redraws.
    void invalidate() override { onScreen_ = false; }
    std::string leave() override;
    [[nodiscard]] bool showing() const override { return showing_; }

private:
    std::string show(const Framebuffer& frame, const TerminalSize& size);

    std::unique_ptr<PictureWriter> writer_;
    std::optional<CellPixels> cell_;
    bool showing_ = false;   // a graphics screen is up (no leave() since)
    bool onScreen_ = false;  // and the terminal still shows it
    Framebuffer last_;
    TerminalSize lastSize_;
};

}  // namespace mrl
