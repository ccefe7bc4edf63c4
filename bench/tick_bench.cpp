// The player's tick: 100 times a second every one of 32 stream channels asks for the frame
// under the play clock and its scanner simulation, through each channel's kept last frame. The
// show is played through once before the measurement, as a player has seen its frames' sizes
// after the first seconds.
// Frames change at 25 and at 100 frames a second; typical and full frames, raw and coded; with
// the preview's vertex generation (every pass of every channel into vertex batches, as the
// player's paint does before it hands them to OpenGL, each channel's batches kept while its frame
// stays) or without. One iteration is 100 ticks, one second of
// play: the CPU time it takes is the fraction of one core that playing costs, printed beside its budget (full
// frames: half a core at 25 new frames a second, one core at 100).
// The full frames' vertices are made both ways in the same run: on the one thread, channel after
// channel, and side by side on the player's worker threads; for these the wall time of a tick
// that brings new frames, and the cores the process used meanwhile, are what counts (goal: 32
// new full frames within one 10 ms tick).
#include "bench/throughput_ratio.h"
#include "bench/tick_show.h"
#include "foundation/tasks/worker_pool.h"
#include "params/beamvista_pars.h"
#include "preview/laser_frame_renderer.h"
#include "preview/render_batch.h"
#include "preview/show_channel_drawing.h"
#include "preview/vertex_workers.h"
#include "show/channel_frame_cache.h"
#include "show/laser_preview_stream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tick_show;

constexpr double kTickPeriodMs = 1000.0 / kTicksPerSecond;

// The preview's scene at a 1280 x 720 view, default parameters; the vertices made on the workers
// or on the calling thread alone.
struct PreviewScene
{
    explicit PreviewScene(WorkerPool* workers) : drawing(workers)
    {
        renderer.SetScene(pars, kPreviewView, FogDrift{});
    }

    LBeamvistaPars pars;
    LaserFrameRenderer renderer;
    ShowChannelDrawing drawing;
};

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// args: new frames per second (25 or 100), full frames, coded frames, vertices made, vertices
// made on the worker threads.
void BM_PlayerTick(benchmark::State& state)
{
    const int64_t framesPerSecond = state.range(0);
    const bool full = state.range(1) != 0;
    const bool coded = state.range(2) != 0;
    const bool vertices = state.range(3) != 0;
    const bool onWorkers = state.range(4) != 0;
    const std::string& path = TickShow(full, coded);
    LLaserPreviewStream stream;
    if (path.empty() || !stream.Open(path.c_str()) || stream.StreamChannelCount() != kChannels) {
        state.SkipWithError("no show");
        return;
    }
    // Show time per tick: a new record every kTicksPerSecond / framesPerSecond ticks.
    const int64_t showUsPerTick = kFrameUs * framesPerSecond / kTicksPerSecond;
    // Half a frame in, so that no tick falls on a record's first microsecond.
    const int64_t first = stream.FirstTime() + kFrameUs / 2;
    const LFrameRenderSettings graphics;
    WorkerPool* workers = onWorkers ? &VertexWorkers() : nullptr;
    LChannelFrameCache cache(workers);
    PreviewScene scene(workers);
    int64_t points = 0;
    int64_t made = 0;
    // As the player's paint asks: every channel's frame, then the points of each.
    const auto tick = [&](int64_t time) {
        if (vertices) {
            scene.drawing.Draw(stream, time, cache, scene.renderer);
            for (int32_t channel = 0; channel < scene.drawing.ChannelCount(); ++channel) {
                for (const RenderBatch& batch : scene.drawing.Batches(channel))
                    made += static_cast<int64_t>(batch.vertices.size());
            }
            return;
        }
        bool shown[kChannels];
        for (int32_t channel = 0; channel < stream.StreamChannelCount(); ++channel)
            shown[channel] = cache.Frame(stream, channel, time) != nullptr;
        for (int32_t channel = 0; channel < stream.StreamChannelCount(); ++channel) {
            if (shown[channel])
                points += static_cast<int64_t>(cache.Points(channel, graphics).size());
        }
    };
    // The whole show once before the clock starts: what a channel allocates for its largest
    // frame (and the pages the kernel hands out for it) is paid once per show, not per tick.
    for (int64_t time = first; time < first + kDurationUs; time += kFrameUs)
        tick(time);
    const int64_t framesBefore = cache.FramesRead();
    const int64_t drawnBefore = scene.drawing.ChannelsDrawn();
    points = 0;
    made = 0;
    int64_t tickCount = 0;
    // The ticks that brought new frames, by wall time.
    int64_t newFrameTicks = 0;
    double newFrameTickSeconds = 0;
    double slowestTickSeconds = 0;
    const double start = ThreadCpuSeconds();
    const double processStart = ProcessCpuSeconds();
    const double wallStart = WallSeconds();
    for (auto _ : state) {
        for (int32_t t = 0; t < kTicksPerSecond; ++t, ++tickCount) {
            const int64_t drawnBeforeTick = scene.drawing.ChannelsDrawn();
            const double tickStart = WallSeconds();
            tick(first + (tickCount * showUsPerTick) % kDurationUs);
            const double tickSeconds = WallSeconds() - tickStart;
            slowestTickSeconds = std::max(slowestTickSeconds, tickSeconds);
            if (scene.drawing.ChannelsDrawn() != drawnBeforeTick) {
                ++newFrameTicks;
                newFrameTickSeconds += tickSeconds;
            }
        }
    }
    const double seconds = ThreadCpuSeconds() - start;
    const double wallSeconds = WallSeconds() - wallStart;
    const double processSeconds = ProcessCpuSeconds() - processStart;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["new_frames_per_s"] =
        seconds > 0 ? double(cache.FramesRead() - framesBefore) / seconds : 0;
    state.counters["core_fraction"] = seconds / iterations;
    if (vertices) {
        state.counters["workers"] = onWorkers ? VertexWorkers().Threads() : 0;
        // Wall time of one second of play, the cores the process kept busy meanwhile, and the
        // mean wall time of a tick that brought new frames beside the tick's period.
        state.counters["wall_per_second"] = wallSeconds / iterations;
        state.counters["cores"] = wallSeconds > 0 ? processSeconds / wallSeconds : 0;
        const double newFrameTickMs =
            newFrameTicks > 0 ? 1000.0 * newFrameTickSeconds / double(newFrameTicks) : 0;
        state.counters["new_frame_tick_ms"] = newFrameTickMs;
        state.counters["slowest_tick_ms"] = 1000.0 * slowestTickSeconds;
        state.counters["within_tick_period"] = newFrameTickMs <= kTickPeriodMs ? 1 : 0;
        state.counters["vertices_per_tick"] = double(made) / (iterations * kTicksPerSecond);
        state.counters["channels_drawn_per_tick"] =
            double(scene.drawing.ChannelsDrawn() - drawnBefore) / (iterations * kTicksPerSecond);
    } else
        state.counters["points_per_tick"] = double(points) / (iterations * kTicksPerSecond);
    if (full) {
        const double budget = framesPerSecond >= kTicksPerSecond ? 1.0 : 0.5;
        state.counters["budget"] = budget;
        // Above 1, the budget is missed by that factor.
        state.counters["share_of_budget"] = seconds / iterations / budget;
        state.counters["within_budget"] = seconds / iterations <= budget ? 1 : 0;
    }
}

// Every read, decode and simulation case; vertices of coded shows, full frames once only (one
// second of play costs seconds of vertex generation).
void TickArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"fps", "full", "coded", "vertices", "workers"});
    for (int64_t fps : {25, 100}) {
        for (int64_t full : {0, 1}) {
            for (int64_t coded : {0, 1})
                b->Args({fps, full, coded, 0, 0});
        }
    }
    b->Args({25, 0, 1, 1, 0});
    b->Args({100, 0, 1, 1, 0});
}

BENCHMARK(BM_PlayerTick)->Apply(TickArguments)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The scanner simulation of one tick's full frames alone: every channel's frame of a full show
// rendered with the preview's settings, all at once (side by side, as the frame cache renders
// them) or one frame at a time (the plain path, the reference); and, all at once, the walk
// without simulation that the fog's points take.
void BM_TickFullFrameRenders(benchmark::State& state)
{
    const bool together = state.range(0) != 0;
    const std::string& path = TickShow(true, false);
    LLaserPreviewStream stream;
    if (path.empty() || !stream.Open(path.c_str())) {
        state.SkipWithError("no show");
        return;
    }
    const int32_t channels = stream.StreamChannelCount();
    std::vector<std::unique_ptr<LFrame>> frames;
    std::vector<std::vector<LFrameOutPoint>> points;
    std::vector<LFrameRenderJob> jobs;
    for (int32_t channel = 0; channel < channels; ++channel) {
        frames.push_back(std::make_unique<LFrame>());
        if (!stream.ReadFrame(channel, stream.FirstTime() + kFrameUs / 2, *frames.back())) {
            state.SkipWithError("no frame");
            return;
        }
        points.emplace_back(LChannelFrameCache::kRenderCapacity);
        jobs.push_back(LFrameRenderJob{frames.back().get(), points.back().data(),
                                       LChannelFrameCache::kRenderCapacity, nullptr, 0});
    }
    LFrameRenderSettings settings;
    if (state.range(1) == 0) {
        settings.simulate = false;
        settings.simulatePosition = false;
        settings.oversampling = 1;
    }
    int64_t steps = 0;
    for (auto _ : state) {
        if (together) {
            LFrame::RenderAll(jobs, settings);
        } else {
            for (LFrameRenderJob& job : jobs)
                LFrame::RenderAll({&job, 1}, settings);
        }
        for (const LFrameRenderJob& job : jobs)
            steps += job.count;
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()) * channels, benchmark::Counter::kIsRate);
    state.counters["steps_per_s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_TickFullFrameRenders)
    ->ArgNames({"together", "simulated"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

// One thread's walk beside the workers', in the same run.
BENCHMARK(BM_PlayerTick)
    ->Name("BM_PlayerTickFullFrameVertices")
    ->ArgNames({"fps", "full", "coded", "vertices", "workers"})
    ->Args({25, 1, 1, 1, 0})
    ->Args({25, 1, 1, 1, 1})
    ->Args({100, 1, 1, 1, 0})
    ->Args({100, 1, 1, 1, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
