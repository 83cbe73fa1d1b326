#include "tools/showchart/sample_chart.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/graphics/graphics_kernel.h"

namespace mrl {

namespace {

std::optional<std::string> sampleDriverFile(const std::string& name) {
    if (name == "EGAVGA.BGI")
        return "Marklore graphics driver 1\nfile=EGAVGA.BGI\nadapters=EGA,VGA\nmodes=640x350x16,640x480x16\n";
    if (name == "CGA.BGI") return "Marklore graphics driver 1\nfile=CGA.BGI\nadapters=CGA\nmodes=640x200x2\n";
    return std::nullopt;
}

}  // namespace

Framebuffer drawSampleChart(const std::string& adapter) {
    GraphicsKernel g(GraphicsOptions{adapter});
    int driver = gdriver::Detect, mode = 0;
    if (const int result = g.start(driver, mode, sampleDriverFile); result != gresult::Ok)
        throw std::runtime_error(g.errorText(result));
    const int maxX = g.maxX(), maxY = g.maxY(), maxColor = g.maxColor();
    const int th = 8, m4 = 4 * th;

    g.setColor(15);
    g.clearDevice();
    g.setTextStyle(TextDirection::Horizontal, 1);
    g.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Top);
    g.setViewport(0, 0, maxX, maxY, true);
    g.outTextXY(maxX / 2, 2, "Marklore  --  Subject:  Algebra I  Period:  3");
    g.setViewport(0, th + 4, maxX, maxY - (th + 4), true);
    g.setSolidLineStyle();
    g.rectangle(0, 0, maxX, maxY - 2 * (th + 4));
    g.setViewport(1, th + 5, maxX - 1, maxY - (th + 5), true);
    const int wi = maxX - 2, hi = maxY - 2 * (th + 5);

    g.setColor(maxColor);
    g.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    g.outTextXY(wi / 2, 2 * th, "Current Grading Period");
    g.setTextStyle(TextDirection::Vertical, 1);
    g.outTextXY(th, hi / 2, "Number of Students");
    g.setTextStyle(TextDirection::Horizontal, 1);
    g.outTextXY((wi - 30) / 2, hi - 5, "Letter Grades");

    g.setViewport(41, th + 15, maxX - 21, maxY - (th + 15), true);
    const int wp = maxX - 62, hp = maxY - 2 * (th + 15), base = hp - m4;
    g.line(m4, m4, m4, base);
    g.line(m4, base, wp - m4 + 1, base);

    const std::string letters = "ABCDF";
    const std::array<int, 5> counts{4, 7, 6, 2, 1};
    const int largest = 7, step = 1, top = (largest + step) / step * step;
    const double yScale = static_cast<double>(hp - 2 * m4) / top;
    const double xScale = static_cast<double>(wp - 2 * m4) / static_cast<double>(letters.size());
    for (int v = 0; v <= largest + step; v += step) {
        const int y = base - static_cast<int>(std::lround(v * yScale));
        g.line(m4 / 2, y, m4, y);
        g.outTextXY(0, y, std::to_string(v));
    }
    static constexpr std::array<int, 5> kPatterns{fill::Solid, fill::LightSlash, fill::WideDot, fill::Backslash,
                                                   fill::Interleave};
    double x = m4;
    int c = maxColor;
    g.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Top);
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const int left = static_cast<int>(x);
        g.setColor(maxColor);
        g.line(left, base, left, hp - 3 - m4 / 2);
        g.outTextXY(left + static_cast<int>(xScale / 2), hp - m4 / 2, std::string(1, letters[i]));
        c = c % maxColor + 1;
        g.setFillStyle(kPatterns[i], c);
        g.setColor(c);
        const int barTop = static_cast<int>(std::lround(base - counts[i] * yScale)) + 1;
        const int right = static_cast<int>(std::lround(x + xScale));
        g.bar(left + 1, barTop, right, base - 1);
        g.rectangle(left + 1, barTop, right, base - 1);
        x = right;
    }
    return g.framebuffer();
}

}  // namespace mrl
