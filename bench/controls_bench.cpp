// The controls' work per frame, far below the preview's 10 ms timer period: painting a panel of
// 13 owned-drawn rows and putting each control's picture into the panel's, beside a memcpy of
// the panel's pixels; and one spin drag step through the live parameters, which follow it as
// the preview's change handling does, beside the whole-record apply measured in this program.
#include "bench/throughput_ratio.h"
#include "controls/control_painter.h"
#include "controls/l_checkbox.h"
#include "controls/l_spin.h"
#include "controls/test_support/control_test_fixture.h"
#include "params/current_kwp_pars.h"
#include "platform/core/dialog_units.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kRows = 13;
constexpr int32_t kPanelWidth = 310;
// With 13 rows this is 8 + 325 + 4 = 337 pixels. Rows start at y = 8 + 25 * row and are 20 high,
// so the last row spans 308 to 328.
constexpr int32_t kPanelHeight = 8 + 25 * kRows + 4;
// 310 x 337 is 104,470 pixels. This is exactly the number of bytes each painted frame fills, and
// the memcpy reference copies the same count.
constexpr int64_t kPanelBytes = int64_t{kPanelWidth} * kPanelHeight * RasterBitmap::kBytesPerPixel;

void BM_PanelPixelsMemcpy(benchmark::State& state)
{
    std::vector<uint8_t> source(kPanelBytes, 0x5A);
    std::vector<uint8_t> target(kPanelBytes);
    ThroughputMeter meter;
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
    }
    // Stored under "memcpy", which BM_PaintThirteenRowPanel looks up for its ratio.
    RecordReference("memcpy", meter.Finish(state, kPanelBytes));
}
BENCHMARK(BM_PanelPixelsMemcpy);

// Copies a control's picture into the panel's at its place.
void Blit(RasterBitmap& panel, RasterBitmap& control, const RasterRect& at)
{
    // Copies one scan line at a time. The copy stops at the panel's bottom edge, even if the
    // control is taller.
    for (int32_t y = 0; y < control.Height() && at.top + y < panel.Height(); ++y)
        std::memcpy(panel.PixelAt(at.left, at.top + y), control.PixelAt(0, y),
                    static_cast<size_t>(control.Width()) * RasterBitmap::kBytesPerPixel);
}

void BM_PaintThirteenRowPanel(benchmark::State& state)
{
    ControlTestFixture fixture;
    // All 13 controls bind to this one registry key, "bench.v", so a single value feeds every row.
    RecordingIntHandler value("v", IntValue(1, 0, 2), fixture.sent);
    value.ConnectRegistry("bench.v", &fixture.registry);
    fixture.panel.Window()->Move({0, 0, kPanelWidth, kPanelHeight}, false);
    std::vector<std::unique_ptr<LWindowObject>> controls;
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t y = 8 + 25 * row;
        // Even rows (7 of them) get a checkbox spanning x 15 to 165. Odd rows (6) get a spin
        // spanning x 223 to 238.
        if (row % 2 == 0) {
            auto box = std::make_unique<LCheckbox>();
            box->Create("A parameter of the panel", {15, y, 165, y + 20}, fixture.panel.Window());
            box->Bind("bench.v", &fixture.registry);
            controls.push_back(std::move(box));
        } else {
            auto spin = std::make_unique<LSpin>();
            spin->Create({223, y, 238, y + 20}, fixture.panel.Window());
            spin->Bind("bench.v", &fixture.registry);
            controls.push_back(std::move(spin));
        }
    }
    std::unique_ptr<RasterBitmap> panel = RasterBitmap::Create(kPanelWidth, kPanelHeight);
    ThroughputMeter meter;
    for (auto _ : state) {
        // The panel is refilled with white on each iteration, so every frame starts from the same
        // pixels.
        panel->FillRect({0, 0, kPanelWidth, kPanelHeight}, kRgbWhite);
        for (const auto& control : controls) {
            auto& window = ControlTestFixture::Fake(*control);
            // Each control paints into a new bitmap on every iteration. The time therefore
            // includes allocating that bitmap and blitting it.
            std::unique_ptr<RasterBitmap> picture = window.Paint();
            Blit(*panel, *picture, window.Rect());
        }
        benchmark::DoNotOptimize(panel->Bits());
    }
    // Each iteration counts as kPanelBytes, so the ratio compares directly with copying the same
    // bytes.
    ReportRatio(state, "memcpy", meter.Finish(state, kPanelBytes));
}
BENCHMARK(BM_PaintThirteenRowPanel);

void BM_SpinDragStepThroughLiveParameters(benchmark::State& state)
{
    // The parameter singleton is fetched before the spin is created and bound, so setting it up
    // falls outside the timed loop.
    LCurrentKWPPars::Get();
    ControlTestFixture fixture;
    LSpin spin;
    spin.Create({0, 0, 15, 20}, fixture.panel.Window());
    spin.Bind("Beamvista.fog.dir", nullptr);
    // Point 7,10 is the middle of the 15 x 20 spin. Pressing there puts the spin into a drag, so
    // every later move is a drag step.
    fixture.PointerAt(spin, 7, 10);
    ControlTestFixture::Press(spin, MouseButton::kLeft, 7, 10);
    int64_t i = 0;
    for (auto _ : state)
        fixture.MoveTo(spin, 7, (i++ & 1) ? 9 : 11);
    // The release ends the drag after timing has stopped.
    ControlTestFixture::Release(spin, MouseButton::kLeft, 7, 10);
    // Reading the followed parameter keeps its update from being optimised away.
    benchmark::DoNotOptimize(LCurrentKWPPars::Get().o_fog_dir);
}
BENCHMARK(BM_SpinDragStepThroughLiveParameters);

} // namespace
