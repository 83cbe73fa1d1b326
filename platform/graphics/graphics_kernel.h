#pragma once
// The graphics kernel: adapter detection and driver files, the screen's size
// and colours, viewports with clipping, lines, rectangles, patterned bars,
// text in the built-in 8x8 font, pixel reads. It draws into a Framebuffer;
// the program shows that framebuffer while the kernel is started.
//
// Every drawing request made while the kernel is not started ends the program
// (ProgramExit, exit code 1) with the kernel's "not initialized" message.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/driver_files.h"
#include "platform/graphics/fill_patterns.h"
#include "platform/graphics/framebuffer.h"

namespace mrl {

// Driver numbers handed to and written back by start().
namespace gdriver {
constexpr int Detect = 0, Cga = 1, Ega = 2, Vga = 3;
}
// The one graphics mode of each driver.
namespace gmode {
constexpr int Cga640x200 = 1, Ega640x350 = 2, Vga640x480 = 3;
}

// Result codes of start().
namespace gresult {
constexpr int Ok = 0, NotInitialized = -1, NotDetected = -2, FileNotFound = -3, InvalidDriver = -4,
              InvalidMode = -10;
}

// What start() detects. The adapter comes from the surroundings (MRL_ADAPTER):
// "VGA" (also when empty), "EGA" or "CGA", in any case; any other value means
// there is no usable display.
struct GraphicsOptions {
    std::string adapter;
};

enum class TextDirection : std::uint8_t { Horizontal, Vertical };  // Vertical reads upward

struct Viewport {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool clip = true;
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

class GraphicsKernel {
public:
    explicit GraphicsKernel(GraphicsOptions options = {});

    // Starts graphics mode. driver gdriver::Detect asks for detection; the
    // driver and mode chosen are written back. Loads the driver's file through
    // `files`. Returns (and keeps) a result code, gresult::Ok on success.
    int start(int& driver, int& mode, const DriverFileReader& files);
    // Back to text mode; does nothing when not started.
    void close();
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] int result() const { return result_; }
    // The kernel's text for a result code.
    [[nodiscard]] std::string errorText(int code) const;
    // The screen the kernel draws into (kept at one address for the kernel's life).
    [[nodiscard]] const Framebuffer& framebuffer() const { return frame_; }

    // Everything below needs a started kernel.
    [[nodiscard]] int maxX() const;
    [[nodiscard]] int maxY() const;
    [[nodiscard]] int maxColor() const;

    void setColor(int colour);
    [[nodiscard]] int color() const;
    void setBackgroundColor(int colour);
    [[nodiscard]] int backgroundColor() const;
    // Solid lines one pixel wide (the only line style the programs use).
    void setSolidLineStyle();

    // Corners in screen coordinates; drawing positions are relative to the
    // top-left corner; with clip, nothing is drawn outside it.
    void setViewport(int left, int top, int right, int bottom, bool clip);
    [[nodiscard]] Viewport viewport() const;
    // The whole screen in the background colour; the viewport stays.
    void clearDevice();

    // The built-in font at a size of 1 or more (size s: each font pixel s x s).
    void setTextStyle(TextDirection direction, int size);
    void setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
    [[nodiscard]] int textHeight(std::string_view text) const;
    [[nodiscard]] int textWidth(std::string_view text) const;
    // Text justified about (x, y). Text is clipped at the screen's edges only,
    // so a label centred on a viewport's edge shows whole. The text, its box,
    // size, direction and colour also go into the framebuffer's list of texts.
    void outTextXY(int x, int y, std::string_view text);

    // Goes into the framebuffer's list of lines (as do a rectangle's four).
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int left, int top, int right, int bottom);
    // Fill pattern 0..12 (fill:: numbers) and its colour for bar().
    void setFillStyle(int pattern, int colour);
    // Sets pattern 12's bitmap and makes it the current fill.
    void setUserFillPattern(const FillBitmap& bitmap, int colour);
    // A filled area without outline; the corners may come in either order.
    // It goes into the framebuffer's list of bars as given.
    void bar(int left, int top, int right, int bottom);

    void putPixel(int x, int y, int colour);
    [[nodiscard]] int getPixel(int x, int y) const;

private:
    void requireStarted() const;
    void resetState();
    void plot(int sx, int sy, int colour);  // screen coordinates, viewport clipping
    [[nodiscard]] int fitColour(int colour) const;

    GraphicsOptions options_;
    Framebuffer frame_;
    bool started_ = false;
    int result_ = gresult::Ok;
    std::string driverFile_ = "EGAVGA.BGI";
    int maxX_ = 0, maxY_ = 0, maxColor_ = 0;
    int colour_ = 0, background_ = 0;
    Viewport viewport_;
    TextDirection direction_ = TextDirection::Horizontal;
    int textSize_ = 1;
    HorizontalJustify hJustify_ = HorizontalJustify::Left;
    VerticalJustify vJustify_ = VerticalJustify::Top;
    int fillPattern_ = fill::Solid;
    int fillColour_ = 0;
    FillBitmap userPattern_{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

// The exit the kernel makes on a drawing request while not started.
constexpr std::string_view kNotInitializedExitText = "BGI Error: Graphics not initialized (use InitGraph)\n";

}  // namespace mrl
