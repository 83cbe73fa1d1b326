/*
 * Draws the letter-grade chart through the graphics kernel and hands the console between text and
 * graphics. StartGraphics comes first, since a successful start fills in the maxColor, maxX and
 * maxY that later drawing reads from GraphScreen. DrawLetterChart then goes through
 * PrepareGraphScreen, which leaves a viewport that the picture code reads back and narrows again,
 * and ends in AwaitNextOrPrint. Viewports are set in screen coordinates, while lines, bars and
 * text are placed relative to the current viewport.
 */
#include "graph/graph_screen.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/real6.h"
#include "printing/chart_dump.h"
#include "platform/dos/dos.h"
#include "platform/graphics/driver_files.h"

namespace mrl {

namespace {

constexpr int kWhite = 15;

// Driver files are looked up in the program directory through DOS, so its
// drive mapping and case-blind names hold for them too.
DriverFileReader programDirectoryFiles(GraphContext& g) {
    // "C:\MRL" gains a closing backslash. "C:" and an empty directory stay as they are, because a
    // backslash there would turn the name into one in the root.
    std::string dir = g.shell.settings.programDirectory.str();
    if (!dir.empty() && dir.back() != '\\' && dir.back() != ':') dir += '\\';
    Dos& dos = g.shell.dos;
    // The directory is captured by value because it is a local here; the Dos object is captured by
    // reference and must outlive the reader.
    return [&dos, dir](const std::string& name) -> std::optional<std::string> {
        std::optional<std::filesystem::path> host = dos.hostPath(dir + name);
        if (!host) return std::nullopt;
        return driverFilesIn(host->parent_path())(host->filename().string());
    };
}

// Right minus left is the last column inside the viewport, not a count of columns: 0 to 639 gives
// 639. FrameViewport relies on this to hit the far edges.
int width(const Viewport& v) { return v.right - v.left; }
int height(const Viewport& v) { return v.bottom - v.top; }

Real6 real(std::int64_t v) { return Real6::fromInt(v); }

}  // namespace

void StartGraphics(GraphContext& g) {
    // The text toolkit keeps its cursor in its own screen model, so there is no
    // BIOS cursor reading to switch over before the kernel starts.
    GraphScreen& s = g.state.screen;
    GraphicsKernel& kernel = g.state.kernel;
    // The kernel gets int copies. They are written back after a successful start, so a failure
    // leaves the chosen driver and mode unchanged.
    int driver = s.driver, mode = s.mode;
    const int result = kernel.start(driver, mode, programDirectoryFiles(g));
    // Stored before the test, since the function returns nothing and this field is how a caller
    // learns of a failure.
    s.startResult = static_cast<std::int16_t>(result);
    if (result != gresult::Ok) {
        g.errorBox(kernel.errorText(result));
        return;
    }
    s.driver = static_cast<std::int16_t>(driver);
    s.mode = static_cast<std::int16_t>(mode);
    s.maxColor = static_cast<std::uint16_t>(kernel.maxColor());
    s.maxX = static_cast<std::uint16_t>(kernel.maxX());
    s.maxY = static_cast<std::uint16_t>(kernel.maxY());
    g.shell.console.setGraphics(&kernel.framebuffer());
}

void CloseGraphics(GraphContext& g) {
    g.state.kernel.close();
    g.shell.console.setGraphics(nullptr);
}

void FrameViewport(GraphicsKernel& kernel) {
    kernel.setColor(kWhite);
    kernel.setSolidLineStyle();
    const Viewport v = kernel.viewport();
    kernel.rectangle(0, 0, width(v), height(v));
}

void PrepareGraphScreen(GraphContext& g, const CountedString<255>& heading) {
    GraphicsKernel& k = g.state.kernel;
    const GraphScreen& s = g.state.screen;
    k.setColor(kWhite);
    k.clearDevice();
    k.setTextStyle(TextDirection::Horizontal, 1);
    k.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Top);
    // Measured after the text style is set, as the height depends on it. With th = 8 and maxY =
    // 479 the frame covers rows 12 to 467 and the inner viewport rows 13 to 466, one pixel inside,
    // so clipped drawing cannot touch the frame.
    const int th = k.textHeight("M");
    k.setViewport(0, 0, s.maxX, s.maxY, true);
    k.outTextXY(s.maxX / 2, 2, heading.view());
    k.setViewport(0, th + 4, s.maxX, s.maxY - (th + 4), true);
    FrameViewport(k);
    k.setViewport(1, th + 5, s.maxX - 1, s.maxY - (th + 5), true);
}

void DrawLetterChart(GraphContext& g) {
    DrawLetterChartPicture(g);
    AwaitNextOrPrint(g);
}

void DrawLetterChartPicture(GraphContext& g) {
    GraphicsKernel& k = g.state.kernel;
    const ChartInput& in = g.state.chart;
    const int maxColor = g.state.screen.maxColor;
    PrepareGraphScreen(g, CountedString<255>("Marklore  --  " + in.title.str()));

    const int th = k.textHeight("M");
    const int m4 = 4 * th;
    const Viewport inner = k.viewport();
    const int wi = width(inner), hi = height(inner);
    k.setTextStyle(TextDirection::Horizontal, 1);
    k.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    int c = maxColor;
    k.setColor(c);

    k.outTextXY(wi / 2, 2 * th, in.subtitle.view());
    k.setTextStyle(TextDirection::Vertical, 1);
    k.outTextXY(th, hi / 2, "Number of Students");
    k.setTextStyle(TextDirection::Horizontal, 1);
    // inner.bottom is a screen row and inner.top is th + 5, so this comes to hi - 5, just above
    // the viewport's lower edge.
    k.outTextXY((wi - 30) / 2, inner.bottom - 10 - th, "Letter Grades");

    k.setViewport(inner.left + 40, inner.top + 10, inner.right - 20, inner.bottom - 10, true);
    const Viewport plot = k.viewport();
    const int wp = width(plot), hp = height(plot);
    const int base = hp - m4;
    k.line(m4, m4, m4, base);
    k.line(m4, base, wp - m4 + 1, base);

    // A step of 0 or less would never reach the top; the charts always use
    // 1 or 10, so anything else is taken as 1.
    const int step = in.tickStep > 0 ? in.tickStep : 1;
    const int largest = std::max<int>(in.largest, 0);
    // The first multiple of step above largest: 27 with step 10 gives 30, and 30 gives 40. It is
    // at least step, so the division below never meets zero.
    const int top = ((largest + step) / step) * step;
    const Real6 yScale = real(hp - 2 * m4) / real(top);
    const std::string letters = in.letters.str();
    // Capped so that a letter without a fill pattern is left out instead of indexing past the
    // table.
    const int n = static_cast<int>(std::min<std::size_t>(letters.size(), kBarFillPatterns.size()));
    const Real6 xScale = n == 0 ? real(1) : real(wp - 2 * m4) / real(n);

    // The last tick falls on top: for 27 and step 10 the bound is 37 and the ticks are 0, 10, 20
    // and 30.
    for (int v = 0; v <= largest + step; v += step) {
        const int y = base - static_cast<int>((real(v) * yScale).round());
        k.line(m4 / 2, y, m4, y);
        k.outTextXY(0, y, std::to_string(v));
    }

    int x = m4;
    k.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Top);
    for (int i = 1; i <= n; ++i) {
        k.setColor(maxColor);
        k.line(x, base, x, hp - 3 - m4 / 2);
        k.outTextXY(x + static_cast<int>((xScale / real(2)).trunc()), hp - m4 / 2,
                    std::string(1, letters[static_cast<std::size_t>(i - 1)]));
        // Cycles through 1 to maxColor and skips 0. Since c starts at maxColor, the first bar gets
        // colour 1.
        c = (c % maxColor) + 1;
        k.setFillStyle(kBarFillPatterns[static_cast<std::size_t>(i - 1)], c);
        k.setColor(c);
        // counts is read from index 1, letters from 0. With base 232 and yScale 5, a count of 30
        // gives 232 - 150 + 1 = 83, one row under its tick.
        const int barTop = static_cast<int>((real(base) - real(in.counts[i]) * yScale).round()) + 1;
        const int right = static_cast<int>((real(x) + xScale).round());
        k.bar(x + 1, barTop, right, base - 1);
        k.rectangle(x + 1, barTop, right, base - 1);
        // The next bar starts from the rounded edge, so neighbours meet without a gap.
        x = right;
    }
}

void AwaitNextOrPrint(GraphContext& g) {
    std::uint8_t ch = 0;
    do {
        ch = g.shell.console.waitKey().ch;
    } while (ch != '\r' && ch != 'P' && ch != 'p');
    // Without a print mode, P simply goes on as Enter does.
    if ((ch == 'P' || ch == 'p') && g.shell.printMode) {
        GraphicsKernel& k = g.state.kernel;
        // The chart leaves its narrow plot viewport set, so the whole screen is selected before
        // printing.
        k.setViewport(0, 0, k.maxX(), k.maxY(), true);
        PrintGraph(k, g.lpt1, *g.shell.printMode);
    }
    g.state.kernel.clearDevice();
}

void ShowGraphicsNotice(GraphContext& g, std::string_view text) {
    GraphicsKernel& k = g.state.kernel;
    k.setViewport(0, 0, k.maxX(), k.maxY(), true);
    k.clearDevice();
    k.setTextStyle(TextDirection::Horizontal, 2);
    k.setColor(kWhite);
    k.setTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
    k.outTextXY(8, 26, text);
    // The notice stays up while the report works; it waits for no key.
    g.shell.console.showProgress();
}

}  // namespace mrl
