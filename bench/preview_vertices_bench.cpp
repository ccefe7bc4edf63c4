// Vertex generation alone: every pass of every channel of one tick (32 stream channels) turned
// into vertex batches, at one fixed play time, so that the frames are read and their points
// rendered once before the clock starts and only the passes are timed. Typical (300 points) and
// full (12000 points) frames; the preview's default look (graphics drawn as wide lines), or every
// pass on (fog fans, dwelling beams, beam tabs, beam profile with caps). The reference copies as
// many vertex bytes as a typical tick makes with memcpy, measured in the same run.
#include "bench/throughput_ratio.h"
#include "bench/tick_show.h"
#include "params/beamvista_pars.h"
#include "preview/laser_frame_renderer.h"
#include "preview/render_batch.h"
#include "preview/show_channel_drawing.h"
#include "show/channel_frame_cache.h"
#include "show/laser_preview_stream.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int64_t kReferenceVertices = 120000;
const char* const kReference = "vertex_memcpy";

// Every pass forced on, with the beam profile and both caps.
void EveryPass(LBeamvistaPars& pars)
{
    pars.o_fog_force = 1;
    pars.o_beam_detect_force = 1;
    pars.o_beam_tab_force = 1;
    pars.o_enhanced_lines_beam = 1;
    pars.o_beam_profile = 1;
    pars.p0x21080 = 1;
    pars.p0x21090 = 1;
}

void BM_VertexMemcpyReference(benchmark::State& state)
{
    const std::vector<RenderVertex> from(kReferenceVertices, RenderVertex{});
    std::vector<RenderVertex> to(kReferenceVertices);
    const ThroughputMeter meter;
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(RenderVertex));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    RecordReference(kReference, meter.Finish(state, kReferenceVertices * int64_t(sizeof(RenderVertex))));
}

// args: full frames, every pass.
void BM_PreviewVertices(benchmark::State& state)
{
    const bool full = state.range(0) != 0;
    LLaserPreviewStream stream;
    if (!stream.Open(TickShow(full, true).c_str())) {
        state.SkipWithError("no show");
        return;
    }
    LBeamvistaPars pars;
    if (state.range(1) != 0)
        EveryPass(pars);
    LaserFrameRenderer renderer;
    renderer.SetScene(pars, tick_show::kPreviewView, FogDrift{});
    LChannelFrameCache cache;
    ShowChannelDrawing drawing;
    const int64_t time = stream.FirstTime() + tick_show::kDurationUs / 2;
    int64_t vertices = 0;
    // Once before the clock: the frames read, their points rendered, the batches' storage grown.
    // Every tick draws the same frames, each channel anew: dropping the kept drawings keeps
    // their storage.
    const auto tick = [&] {
        drawing.Drop();
        drawing.Draw(stream, time, cache, renderer);
        int64_t made = 0;
        for (int32_t channel = 0; channel < drawing.ChannelCount(); ++channel) {
            for (const RenderBatch& batch : drawing.Batches(channel))
                made += static_cast<int64_t>(batch.vertices.size());
        }
        return made;
    };
    vertices = tick();
    const ThroughputMeter meter;
    for (auto _ : state)
        benchmark::DoNotOptimize(tick());
    const double bytesPerSecond = meter.Finish(state, vertices * int64_t(sizeof(RenderVertex)));
    state.counters["vertices_per_tick"] = double(vertices);
    state.counters["vertices_per_s"] = bytesPerSecond / double(sizeof(RenderVertex));
    ReportRatio(state, kReference, bytesPerSecond);
}

BENCHMARK(BM_VertexMemcpyReference);
BENCHMARK(BM_PreviewVertices)
    ->ArgNames({"full", "every_pass"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
