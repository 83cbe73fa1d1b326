/*
 * Emulates a graphics kernel that draws into an indexed Framebuffer. A successful start picks an
 * adapter, checks its driver file, sizes the frame and resets the drawing state; until then, and
 * after close, drawing calls and state queries end in requireStarted's ProgramExit. Callers pass
 * coordinates relative to the viewport, and each drawing method adds the viewport's origin before
 * it touches the frame. Texts, lines and bars are also recorded in the frame's lists, in screen
 * coordinates.
 */
#include "platform/graphics/graphics_kernel.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "base/program_exit.h"
#include "platform/graphics/font8x8.h"

namespace mrl {

namespace {

// One row per adapter, with the single mode offered for it. maxColor is also used as a bit mask by
// fitColour, so it must be a power of two less one.
struct AdapterInfo {
    std::string_view name;
    int driver;
    int mode;
    int width;
    int height;
    int maxColor;
    std::string_view driverFile;
};

// EGA and VGA share a driver file, so start asks driverServes for the adapter's own name and not
// just for a readable file.
constexpr std::array<AdapterInfo, 3> kAdapters{{
    {"CGA", gdriver::Cga, gmode::Cga640x200, 640, 200, 1, "CGA.BGI"},
    {"EGA", gdriver::Ega, gmode::Ega640x350, 640, 350, 15, "EGAVGA.BGI"},
    {"VGA", gdriver::Vga, gmode::Vga640x480, 640, 480, 15, "EGAVGA.BGI"},
}};

const AdapterInfo* adapterOfDriver(int driver) {
    for (const auto& a : kAdapters)
        if (a.driver == driver) return &a;
    return nullptr;
}

// The adapter the machine has, from the option text; nullptr for none.
const AdapterInfo* installedAdapter(const std::string& option) {
    std::string name;
    for (char c : option) name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    // An empty option stands for a VGA, while an unknown name finds no adapter and makes start
    // report NotDetected.
    if (name.empty()) name = "VGA";
    for (const auto& a : kAdapters)
        if (a.name == name) return &a;
    return nullptr;
}

// A VGA also runs the EGA and CGA modes, an EGA the CGA mode.
bool canRun(const AdapterInfo& installed, const AdapterInfo& wanted) { return wanted.driver <= installed.driver; }

}  // namespace

GraphicsKernel::GraphicsKernel(GraphicsOptions options) : options_(std::move(options)) {}

// Clears started_ first, so a failed start leaves the kernel stopped even if it was running
// before. driver and mode are written only on success; with Detect the incoming mode is ignored
// and replaced by the adapter's own.
int GraphicsKernel::start(int& driver, int& mode, const DriverFileReader& files) {
    started_ = false;
    const AdapterInfo* installed = installedAdapter(options_.adapter);
    const AdapterInfo* chosen = nullptr;
    if (installed == nullptr) return result_ = gresult::NotDetected;
    if (driver == gdriver::Detect) {
        chosen = installed;
    } else {
        chosen = adapterOfDriver(driver);
        if (chosen == nullptr || !canRun(*installed, *chosen)) return result_ = gresult::NotDetected;
        if (mode != chosen->mode) return result_ = gresult::InvalidMode;
    }
    // Stored before the file is read, because errorText puts this name into its messages for a
    // missing or invalid driver.
    driverFile_ = std::string(chosen->driverFile);
    std::optional<std::string> content = files ? files(driverFile_) : std::nullopt;
    if (!content) return result_ = gresult::FileNotFound;
    if (!driverServes(*content, chosen->name)) return result_ = gresult::InvalidDriver;

    driver = chosen->driver;
    mode = chosen->mode;
    maxX_ = chosen->width - 1;
    maxY_ = chosen->height - 1;
    maxColor_ = chosen->maxColor;
    frame_ = Framebuffer(chosen->width, chosen->height);
    frame_.setTwoColour(maxColor_ == 1);
    started_ = true;
    // Must follow the assignments above: the reset takes the viewport from maxX_ and maxY_ and the
    // colours from maxColor_, and clears the new frame.
    resetState();
    return result_ = gresult::Ok;
}

void GraphicsKernel::resetState() {
    viewport_ = Viewport{0, 0, maxX_, maxY_, true};
    colour_ = maxColor_;
    background_ = 0;
    direction_ = TextDirection::Horizontal;
    textSize_ = 1;
    hJustify_ = HorizontalJustify::Left;
    vJustify_ = VerticalJustify::Top;
    fillPattern_ = fill::Solid;
    fillColour_ = maxColor_;
    frame_.clear(0);
}

// Only the flag drops; the frame keeps its pixels and lists until a later start replaces it.
void GraphicsKernel::close() { started_ = false; }

std::string GraphicsKernel::errorText(int code) const {
    switch (code) {
    case gresult::Ok: return "No error";
    case gresult::NotInitialized: return "Graphics not initialized (use InitGraph)";
    case gresult::NotDetected: return "Graphics hardware not detected";
    case gresult::FileNotFound: return "Device driver file not found (" + driverFile_ + ")";
    case gresult::InvalidDriver: return "Invalid device driver file (" + driverFile_ + ")";
    case gresult::InvalidMode: return "Invalid graphics mode for selected driver";
    default: return "Graphics error (" + std::to_string(code) + ")";
    }
}

void GraphicsKernel::requireStarted() const {
    if (!started_) throw ProgramExit{1, std::string(kNotInitializedExitText), {}};
}

// Wraps a colour into the mode's range by masking: 18 becomes 2 with 16 colours, and 2 becomes 0
// with two.
int GraphicsKernel::fitColour(int colour) const { return colour & maxColor_; }

// The comma operator runs the check first and then yields the value; the other one-line getters do
// the same.
int GraphicsKernel::maxX() const { return requireStarted(), maxX_; }
int GraphicsKernel::maxY() const { return requireStarted(), maxY_; }
int GraphicsKernel::maxColor() const { return requireStarted(), maxColor_; }

void GraphicsKernel::setColor(int colour) {
    requireStarted();
    colour_ = fitColour(colour);
}
int GraphicsKernel::color() const { return requireStarted(), colour_; }

void GraphicsKernel::setBackgroundColor(int colour) {
    requireStarted();
    background_ = fitColour(colour);
}
int GraphicsKernel::backgroundColor() const { return requireStarted(), background_; }

// Keeps no state, since line() has just one style, solid and one pixel wide.
void GraphicsKernel::setSolidLineStyle() { requireStarted(); }

void GraphicsKernel::setViewport(int left, int top, int right, int bottom, bool clip) {
    requireStarted();
    // A viewport outside the screen or turned inside out is refused, as the
    // drawing below relies on it lying on the screen.
    if (left < 0 || top < 0 || right > maxX_ || bottom > maxY_ || left > right || top > bottom) return;
    viewport_ = Viewport{left, top, right, bottom, clip};
}
Viewport GraphicsKernel::viewport() const { return requireStarted(), viewport_; }

void GraphicsKernel::clearDevice() {
    requireStarted();
    // Fills the whole screen, not just the viewport, and empties the lists of drawn items; the
    // viewport, colours and text settings stay.
    frame_.clear(static_cast<std::uint8_t>(background_));
}

void GraphicsKernel::setTextStyle(TextDirection direction, int size) {
    requireStarted();
    direction_ = direction;
    textSize_ = std::clamp(size, 1, 10);
}

void GraphicsKernel::setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
    requireStarted();
    hJustify_ = horizontal;
    vJustify_ = vertical;
}

int GraphicsKernel::textHeight(std::string_view) const { return requireStarted(), 8 * textSize_; }
int GraphicsKernel::textWidth(std::string_view text) const {
    requireStarted();
    return 8 * textSize_ * static_cast<int>(text.size());
}

// Turns the anchor point into the box's top-left corner. "AB" at size 2 is 32 pixels wide, so at x
// = 100 the box starts at 84 when centred and at 69 when right-justified, where the + 1 makes its
// last column fall on 100 itself.
void GraphicsKernel::outTextXY(int x, int y, std::string_view text) {
    requireStarted();
    const int s = textSize_;
    const int along = 8 * s * static_cast<int>(text.size());
    const bool vertical = direction_ == TextDirection::Vertical;
    const int w = vertical ? 8 * s : along;
    const int h = vertical ? along : 8 * s;
    int left = x, top = y;
    if (hJustify_ == HorizontalJustify::Centre) left = x - w / 2;
    if (hJustify_ == HorizontalJustify::Right) left = x - w + 1;
    if (vJustify_ == VerticalJustify::Centre) top = y - h / 2;
    if (vJustify_ == VerticalJustify::Bottom) top = y - h + 1;
    left += viewport_.left;
    top += viewport_.top;
    if (text.empty()) return;
    DrawnText drawn{left,      top,      w, h, s, vertical, static_cast<std::uint8_t>(colour_), std::string(text),
                    hJustify_, vJustify_};
    // Glyph pixels go straight to the frame, not through plot, so the viewport's clip flag does
    // not apply; set ignores those off the screen. The record is moved into the list only
    // afterwards, as the walk still reads it.
    forEachTextPixel(drawn, left, top, [&](int px, int py) { frame_.set(px, py, drawn.colour); });
    frame_.addText(std::move(drawn));
}

// Takes screen coordinates, so callers add the viewport's origin first. The viewport's edges are
// inclusive.
void GraphicsKernel::plot(int sx, int sy, int colour) {
    if (viewport_.clip &&
        (sx < viewport_.left || sx > viewport_.right || sy < viewport_.top || sy > viewport_.bottom))
        return;
    frame_.set(sx, sy, static_cast<std::uint8_t>(colour));
}

void GraphicsKernel::line(int x1, int y1, int x2, int y2) {
    requireStarted();
    // Coordinates are 16-bit on this kernel; a line beyond that is not drawn.
    constexpr int kLimit = 32767;
    if (std::max({std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)}) > kLimit) return;
    // The whole segment is recorded, unclipped, even if none of its pixels show.
    frame_.addLine(DrawnLine{x1 + viewport_.left, y1 + viewport_.top, x2 + viewport_.left, y2 + viewport_.top,
                             static_cast<std::uint8_t>(colour_)});
    // Bresenham over the whole segment; clipping is per pixel.
    long x = x1, y = y1;
    const long dx = std::labs(static_cast<long>(x2) - x1), dy = -std::labs(static_cast<long>(y2) - y1);
    const long sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    // From (0,0) to (4,2), dx is 4, dy is -2 and err starts at 2; the walk plots (0,0), (1,1),
    // (2,1), (3,2), (4,2).
    long err = dx + dy;
    for (;;) {
        plot(static_cast<int>(x + viewport_.left), static_cast<int>(y + viewport_.top), colour_);
        // Tested after plotting, so a line whose ends coincide still draws one pixel.
        if (x == x2 && y == y2) break;
        // Both tests below use the error from before either step; recomputing it between them
        // would change the path.
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void GraphicsKernel::rectangle(int left, int top, int right, int bottom) {
    requireStarted();
    line(left, top, right, top);
    line(right, top, right, bottom);
    line(right, bottom, left, bottom);
    line(left, bottom, left, top);
}

void GraphicsKernel::setFillStyle(int pattern, int colour) {
    requireStarted();
    // Keeps the index valid for bar(), which looks up 0 to 11 in the standard table and takes User
    // from userPattern_.
    if (pattern < 0 || pattern >= fill::Count) pattern = fill::Solid;
    fillPattern_ = pattern;
    fillColour_ = fitColour(colour);
}

void GraphicsKernel::setUserFillPattern(const FillBitmap& bitmap, int colour) {
    requireStarted();
    userPattern_ = bitmap;
    fillPattern_ = fill::User;
    fillColour_ = fitColour(colour);
}

void GraphicsKernel::bar(int left, int top, int right, int bottom) {
    requireStarted();
    const FillBitmap& bits =
        fillPattern_ == fill::User ? userPattern_ : standardFillPatterns()[static_cast<std::size_t>(fillPattern_)];
    // Recorded with the ends as given, before the sorting and clipping below.
    frame_.addBar(DrawnBar{left + viewport_.left, top + viewport_.top, right + viewport_.left, bottom + viewport_.top,
                           static_cast<std::uint8_t>(fillColour_)});
    // Only the part on the screen (and inside a clipping viewport) is visited.
    int x1 = std::min(left, right) + viewport_.left, x2 = std::max(left, right) + viewport_.left;
    int y1 = std::min(top, bottom) + viewport_.top, y2 = std::max(top, bottom) + viewport_.top;
    const Viewport limit = viewport_.clip ? viewport_ : Viewport{0, 0, maxX_, maxY_, false};
    // A bar wholly outside the limit ends up with a start beyond its end, so the loops do not run.
    x1 = std::max(x1, limit.left);
    x2 = std::min(x2, limit.right);
    y1 = std::max(y1, limit.top);
    y2 = std::min(y2, limit.bottom);
    for (int y = y1; y <= y2; ++y) {
        // The pattern is tied to screen position, not to the bar's corner, so neighbouring bars
        // line up: x = 10 tests bit 0x80 >> 2, or 0x20.
        const std::uint8_t row = bits[static_cast<std::size_t>(y & 7)];
        for (int x = x1; x <= x2; ++x)
            frame_.set(x, y, static_cast<std::uint8_t>((row & (0x80 >> (x & 7))) ? fillColour_ : background_));
    }
}

// Clipped through plot like a line's pixels, but not added to any list.
void GraphicsKernel::putPixel(int x, int y, int colour) {
    requireStarted();
    plot(x + viewport_.left, y + viewport_.top, fitColour(colour));
}

int GraphicsKernel::getPixel(int x, int y) const {
    requireStarted();
    // Reading ignores the clip flag, and a point off the screen gives 0.
    return frame_.at(x + viewport_.left, y + viewport_.top);
}

}  // namespace mrl
