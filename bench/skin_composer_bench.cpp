// Painting the skinned frame beside memcpy of the same raster in the same run: composing a whole
// 1,920 x 1,080 client, and the slider's repaint that follows every position change.
#include "bench/throughput_ratio.h"
#include "platform/core/raster_bitmap.h"
#include "shell/skin_composer.h"
#include "shell/skin_frame_model.h"
#include "shell/test_support/idle_skin_frame_host.h"
#include "tools/skin_pictures.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kClientWidth = 1920;
constexpr int32_t kClientHeight = 1080;
// At 4 bytes per pixel this is 8,294,400 bytes, the amount every ratio in this file is measured
// over.
constexpr int64_t kRasterBytes = int64_t{kClientWidth} * kClientHeight * RasterBitmap::kBytesPerPixel;

// The skin bitmap as the player holds it: 32-bit pixels, blue first.
const std::vector<uint8_t>& SkinPixels()
{
    // Converted once into 32-bit pixels in blue, green, red order; the vector starts zeroed, so
    // the fourth byte of each pixel stays zero.
    static const std::vector<uint8_t> pixels = [] {
        const SkinCanvas canvas = DrawSkinBitmap();
        std::vector<uint8_t> bytes(static_cast<size_t>(canvas.Width()) * canvas.Height() * 4);
        for (int32_t y = 0; y < canvas.Height(); ++y) {
            for (int32_t x = 0; x < canvas.Width(); ++x) {
                const SkinColour c = canvas.At(x, y);
                // For example x = 2, y = 1 on a 1,024-pixel row starts at byte (1,024 + 2) × 4 =
                // 4,104.
                uint8_t* p = &bytes[(static_cast<size_t>(y) * canvas.Width() + x) * 4];
                p[0] = c.blue;
                p[1] = c.green;
                p[2] = c.red;
            }
        }
        return bytes;
    }();
    return pixels;
}

SkinPicture Picture()
{
    // The width, height and 4,096-byte stride assume the drawn skin canvas is 1,024 × 768.
    return {SkinPixels().data(), 1024, 768, 1024 * 4};
}

struct PlayingFrame
{
    // The model is given the host in its initialiser; host is declared before model, so it is
    // constructed first, and swapping the two members would hand the model an unbuilt host.
    PlayingFrame() : model(host)
    {
        model.State().hasWindow = true;
        ApplyFrameMode(model.State(), 0);
        // Laid out at the full client size before the play state and position are set.
        model.Layout(kClientWidth, kClientHeight);
        model.SetPlayState(3, true, true);
        model.SetPosition(0.4f, 0.9f);
    }
    IdleSkinFrameHost host;
    SkinFrameModel model;
};

void BM_SkinReferenceMemcpy(benchmark::State& state)
{
    auto source = RasterBitmap::Create(kClientWidth, kClientHeight);
    auto target = RasterBitmap::Create(kClientWidth, kClientHeight);
    ThroughputMeter meter;
    for (auto _ : state) {
        std::memcpy(target->Bits(), source->Bits(), kRasterBytes);
        benchmark::DoNotOptimize(target->Bits());
    }
    RecordReference("memcpy", meter.Finish(state, kRasterBytes));
}
BENCHMARK(BM_SkinReferenceMemcpy)->Unit(benchmark::kMicrosecond);

void BM_SkinComposeWholeClient(benchmark::State& state)
{
    PlayingFrame frame;
    auto target = RasterBitmap::Create(kClientWidth, kClientHeight);
    const SkinPicture picture = Picture();
    ThroughputMeter meter;
    for (auto _ : state) {
        // The whole client rectangle is composed each time, the same area as the memcpy reference.
        ComposeSkin(*target, picture, frame.model, {}, SkinSystemColours{},
                    {0, 0, kClientWidth, kClientHeight});
        benchmark::DoNotOptimize(target->Bits());
    }
    ReportRatio(state, "memcpy", meter.Finish(state, kRasterBytes));
}
BENCHMARK(BM_SkinComposeWholeClient)->Unit(benchmark::kMicrosecond);

// What every timer tick costs while a show plays: the knob moves and the slider is repainted.
void BM_SkinSliderRepaint(benchmark::State& state)
{
    PlayingFrame frame;
    auto target = RasterBitmap::Create(kClientWidth, kClientHeight);
    const SkinPicture picture = Picture();
    float position = 0.0f;
    ThroughputMeter meter;
    for (auto _ : state) {
        // Steps of 0.001 sweep the knob from 0 towards 1 and start over from 0, so each iteration
        // moves it.
        position = position >= 1.0f ? 0.0f : position + 0.001f;
        frame.model.SetPosition(position, 1.0f);
        // Only the slider's rectangle is repainted, yet the meter still counts the whole raster,
        // so the ratio sets one repaint against copying the full client.
        ComposeSkin(*target, picture, frame.model, {}, SkinSystemColours{}, frame.model.SliderRect());
        benchmark::DoNotOptimize(target->Bits());
    }
    ReportRatio(state, "memcpy", meter.Finish(state, kRasterBytes));
}
BENCHMARK(BM_SkinSliderRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
