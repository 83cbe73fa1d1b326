// Garbled data files (random bytes in every field) run through all three
// reports: each report ends normally, with charts or without, and never
// crashes, hangs or draws before the graphics have started.
#include <random>

#include "report_fixture.h"
#include "tests/support/numbered.h"

namespace mrl::testing {
namespace {

// Notes every chart handed in while the graphics are not started.
struct GuardedPresenter : RecordingChartPresenter {
    void drawChart(const ChartInput& input) override {
        if (starts <= closes) ++drawnWithoutGraphics;
        RecordingChartPresenter::drawChart(input);
    }
    int drawnWithoutGraphics = 0;
};

class GarbledData : public ReportFixture {
protected:
    datafiles::Bytes randomBytes(std::size_t size) {
        datafiles::Bytes bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random() & 0xFF);
        return bytes;
    }
    // Summary records of which none, about one in four, or all are class starts.
    datafiles::Bytes randomSummary(std::size_t records) {
        datafiles::Bytes bytes = randomBytes(records * 44 + random() % 44);
        const unsigned classStartsInFour = std::array<unsigned, 3>{0, 1, 4}[random() % 3];
        for (std::size_t r = 0; r < records; ++r) bytes[r * 44] = random() % 4 < classStartsInFour ? '+' : ' ';
        return bytes;
    }
    void writeGarbledFolder() {
        // A scoring index of random bytes whose slots name the files C0 .. C14.
        datafiles::Bytes index = randomBytes(16 * 201 + random() % 201);
        for (std::size_t slot = 0; slot < 15; ++slot) {
            const std::string name = numbered("C", static_cast<long long>(slot));
            index[slot * 201] = static_cast<std::uint8_t>(name.size());
            std::copy(name.begin(), name.end(), index.begin() + static_cast<std::ptrdiff_t>(slot * 201 + 1));
        }
        datafiles::writeBytes(dir / "Scoring.!!!", index);
        for (int slot = 0; slot < 15; ++slot) {
            const std::size_t records = random() % 3 == 0 ? 60 : 45;
            datafiles::writeBytes(dir / numbered("C", slot), randomBytes(records * 128 + random() % 128));
        }
        for (int period = 1; period <= 3; ++period)
            datafiles::writeBytes(dir / datafiles::periodSummaryName(period), randomSummary(random() % 200));
    }

    std::mt19937 random{1};
};

TEST_F(GarbledData, EveryReportEndsNormally) {
    // Each report with the keys it asks for: the print question, and the period for the breakdown.
    struct Report {
        const char* name;
        void (*run)(ReportContext&);
        const char* keys;
    };
    const Report reports[] = {
        {"current averages", CurrentGradeAverageReport, "n"},
        {"period breakdown", GradingPeriodBreakdownReport, "n2\r"},
        {"year to date", YearToDateReport, "n"},
    };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        random.seed(seed);
        writeGarbledFolder();
        for (const Report& r : reports) {
            SCOPED_TRACE(std::string(r.name) + ", seed " + std::to_string(seed));
            GuardedPresenter presenter;
            ReportContext ctx = scripted.world.context(presenter, scripted.dialogs);
            display.keys(r.keys);
            EXPECT_NO_THROW(r.run(ctx));
            EXPECT_EQ(presenter.drawnWithoutGraphics, 0);
            EXPECT_LE(presenter.starts, 1);
            EXPECT_GE(presenter.closes, presenter.starts);  // never left in graphics
        }
    }
}

}  // namespace
}  // namespace mrl::testing
