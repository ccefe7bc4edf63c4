#include "preview/show_channel_drawing.h"

#include "foundation/files/test_support/temp_folder.h"
#include "foundation/tasks/worker_pool.h"

#include "params/beamvista_pars.h"
#include "preview/laser_frame_renderer.h"
#include "show/channel_frame_cache.h"
#include "show/laser_preview_stream.h"
#include "tools/show_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kTickUs = 10000;

// The same batches, bit for bit.
bool SameBatches(std::span<const RenderBatch> a, std::span<const RenderBatch> b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].primitive != b[i].primitive || a[i].textureKind != b[i].textureKind ||
            a[i].vertices.size() != b[i].vertices.size() ||
            std::memcmp(a[i].vertices.data(), b[i].vertices.data(),
                        a[i].vertices.size() * sizeof(RenderVertex)) != 0)
            return false;
    }
    return true;
}

bool SameScanners(const ScannerPositionList& a, const ScannerPositionList& b)
{
    if (a.Count() != b.Count())
        return false;
    for (int32_t i = 0; i < a.Count(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].maxRed != b[i].maxRed ||
            a[i].maxGreen != b[i].maxGreen || a[i].maxBlue != b[i].maxBlue || a[i].used != b[i].used)
            return false;
    }
    return true;
}

// Four channels on two servers, a new frame every 40 ms (four ticks), fog fans forced on so
// that every channel lights its scanner.
class ShowChannelDrawingTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        const TempFolder folder("channel_drawing");
        const std::filesystem::path path = folder.Path() / "show.zyl";
        ShowGeneratorOptions options;
        options.servers = 2;
        options.channelsPerServer = 2;
        options.durationUs = 400000;
        options.blankingPeriodS = 0;
        ASSERT_FALSE(GenerateShow(path.c_str(), options).Failed());
        const bool opened = stream_.Open(path.c_str());
        std::filesystem::remove(path);
        ASSERT_TRUE(opened);
        ASSERT_EQ(stream_.StreamChannelCount(), 4);
        ASSERT_NE(stream_.OutputParameters(stream_.ChannelServer(3)), nullptr);
        pars_.o_fog_force = 1;
        Scene();
        start_ = stream_.FirstTime() + kTickUs / 2;
    }
    void Scene() { renderer_.SetScene(pars_, view_, drift_); }

    // What drawing every channel anew at the time gives, with a renderer of its own.
    struct Fresh
    {
        std::vector<std::vector<RenderBatch>> batches;
        ScannerPositionList scanners;
        float longest = 0.0f;
    };
    Fresh DrawFresh(int64_t time)
    {
        LaserFrameRenderer renderer;
        renderer.SetScene(pars_, view_, drift_);
        LChannelFrameCache frames;
        ShowChannelDrawing drawing;
        drawing.Draw(stream_, time, frames, renderer);
        Fresh fresh;
        for (int32_t channel = 0; channel < drawing.ChannelCount(); ++channel) {
            const std::span<const RenderBatch> batches = drawing.Batches(channel);
            fresh.batches.emplace_back(batches.begin(), batches.end());
        }
        fresh.scanners = renderer.ScannerPositions();
        fresh.longest = renderer.LongestFrameDuration();
        return fresh;
    }
    // One tick of the kept drawing, with the glow marks' list and the longest duration anew.
    void Tick(int64_t time)
    {
        renderer_.ScannerPositions().Clear();
        renderer_.ResetLongestFrameDuration();
        drawing_.Draw(stream_, time, frames_, renderer_);
    }
    ::testing::AssertionResult SameAsFresh(int64_t time)
    {
        const Fresh fresh = DrawFresh(time);
        if (size_t(drawing_.ChannelCount()) != fresh.batches.size())
            return ::testing::AssertionFailure() << "channel count";
        for (int32_t channel = 0; channel < drawing_.ChannelCount(); ++channel) {
            if (!SameBatches(drawing_.Batches(channel), fresh.batches[size_t(channel)]))
                return ::testing::AssertionFailure() << "channel " << channel;
        }
        if (renderer_.ScannerPositions().Count() == 0)
            return ::testing::AssertionFailure() << "no scanners";
        if (!SameScanners(renderer_.ScannerPositions(), fresh.scanners))
            return ::testing::AssertionFailure() << "scanners";
        if (renderer_.LongestFrameDuration() != fresh.longest)
            return ::testing::AssertionFailure() << "longest frame duration";
        return ::testing::AssertionSuccess();
    }

    LLaserPreviewStream stream_;
    LBeamvistaPars pars_;
    SceneView view_{1.0f, 0.5625f, 2.0f / 640.0f};
    FogDrift drift_;
    LaserFrameRenderer renderer_;
    LChannelFrameCache frames_;
    ShowChannelDrawing drawing_;
    int64_t start_ = 0;
};

// Ten ticks over three frames of each channel: each frame is drawn on its first tick only, and
// every tick hands over what drawing every channel anew would, glow marks and frame durations
// included.
TEST_F(ShowChannelDrawingTest, AFrameIsDrawnOnceWhileItStays)
{
    std::vector<uint64_t> serials(4, 0);
    int64_t newFrames = 0;
    for (int32_t tick = 0; tick < 10; ++tick) {
        const int64_t time = start_ + tick * kTickUs;
        Tick(time);
        for (int32_t channel = 0; channel < 4; ++channel) {
            if (frames_.FrameSerial(channel) != serials[size_t(channel)])
                ++newFrames;
            serials[size_t(channel)] = frames_.FrameSerial(channel);
        }
        EXPECT_EQ(drawing_.ChannelsDrawn(), newFrames) << tick;
        EXPECT_TRUE(SameAsFresh(time)) << tick;
    }
    EXPECT_EQ(newFrames, 12);
}

// Whatever the vertices depend on draws every channel anew; the drift, which the vertices leave
// to the texture matrix, and values set again to what they were do not.
TEST_F(ShowChannelDrawingTest, ChangesOfWhatTheVerticesDependOnDrawAnew)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        int64_t drawn; // channels
    };
    const auto table = [this] {
        return const_cast<LChanOutParsTable*>(stream_.OutputParameters(stream_.ChannelServer(3)));
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"the drift",
         [this] {
             drift_ = FogDrift{0.5f, 0.25f, 0.125f};
         },
         0},
        {"a parameter", [this] { pars_.o_line_width = std::nextafter(pars_.o_line_width, 99.0f); }, 4},
        {"the parameter back", [this] { pars_.o_line_width = LBeamvistaPars().o_line_width; }, 4},
        {"a parameter set to what it was", [this] { pars_.o_line_width = LBeamvistaPars().o_line_width; }, 0},
        {"the view", [this] { view_.pixelSize *= 2.0f; }, 4},
        // A record of the output parameters that arrived while the show is played: the two
        // channels of that server.
        {"an output table", [&] { table()->entries[0].records[0].graphicsIntensity = 0.5f; }, 2},
        {"an output table's enabled flag", [&] { table()->entries[5].records[1].enabled = true; }, 2},
        {"a dropped drawing", [this] { drawing_.Drop(); }, 4},
    };
    const int64_t time = start_;
    Tick(time);
    for (const Case& c : cases) {
        c.change();
        Scene();
        const int64_t before = drawing_.ChannelsDrawn();
        Tick(time);
        EXPECT_EQ(drawing_.ChannelsDrawn() - before, c.drawn) << c.name;
        EXPECT_TRUE(SameAsFresh(time)) << c.name;
    }
}

TEST_F(ShowChannelDrawingTest, AChannelWithoutAFrameHasNoBatches)
{
    Tick(start_);
    ASSERT_EQ(drawing_.ChannelCount(), 4);
    EXPECT_FALSE(drawing_.Batches(0).empty());
    Tick(stream_.FirstTime() - 1);
    for (int32_t channel = -1; channel <= 4; ++channel)
        EXPECT_TRUE(drawing_.Batches(channel).empty()) << channel;
}

} // namespace

namespace {

// A dense show, every channel's frame full of lit points with fog, beams and graphics: rendered
// and drawn side by side on workers, every frame gives the batches, glow marks and durations of the walk
// on one thread, bit for bit, also on the ticks that keep a frame drawn earlier.
TEST(ShowChannelDrawingWorkersTest, WorkersDrawEveryFrameAsOneThreadDoes)
{
    constexpr int64_t kFrameUs = 10000;
    constexpr int32_t kFrames = 20;
    // Sixteen channels: more than one group of frames rendered side by side.
    constexpr int32_t kChannels = 16;
    constexpr int32_t kPoints = 3000;
    const TempFolder folder("channel_workers");
    const std::filesystem::path path = folder.Path() / "show.zyl";
    ShowGeneratorOptions options;
    options.servers = 4;
    options.channelsPerServer = 4;
    options.durationUs = kFrames * kFrameUs;
    options.framesPerSecond = 1e6 / double(kFrameUs);
    options.pointsPerFrame = kPoints;
    options.blankingPeriodS = 0;
    ASSERT_FALSE(GenerateShow(path.c_str(), options).Failed());
    LLaserPreviewStream stream;
    const bool opened = stream.Open(path.c_str());
    std::filesystem::remove(path);
    ASSERT_TRUE(opened);
    ASSERT_EQ(stream.StreamChannelCount(), kChannels);

    LBeamvistaPars pars;
    pars.o_fog_force = 1;
    pars.o_beam_detect_force = 1;
    const SceneView view{1.0f, 0.5625f, 2.0f / 640.0f};
    struct Drawer
    {
        explicit Drawer(WorkerPool* workers) : frames(workers), drawing(workers) {}
        LaserFrameRenderer renderer;
        LChannelFrameCache frames;
        ShowChannelDrawing drawing;
    };
    WorkerPool workers(3);
    Drawer alone(nullptr);
    Drawer side(&workers);
    int64_t vertices = 0;
    // Two ticks a frame: one draws it, one keeps it.
    for (int64_t time = stream.FirstTime() + kFrameUs / 4; time < stream.FirstTime() + kFrames * kFrameUs;
         time += kFrameUs / 2) {
        for (Drawer* d : {&alone, &side}) {
            d->renderer.SetScene(pars, view, FogDrift{});
            d->renderer.ScannerPositions().Clear();
            d->renderer.ResetLongestFrameDuration();
            d->drawing.Draw(stream, time, d->frames, d->renderer);
        }
        ASSERT_EQ(side.drawing.ChannelCount(), alone.drawing.ChannelCount());
        for (int32_t channel = 0; channel < alone.drawing.ChannelCount(); ++channel) {
            ASSERT_TRUE(SameBatches(side.drawing.Batches(channel), alone.drawing.Batches(channel)))
                << "time " << time << ", channel " << channel;
            for (const RenderBatch& batch : alone.drawing.Batches(channel))
                vertices += int64_t(batch.vertices.size());
        }
        ASSERT_TRUE(SameScanners(side.renderer.ScannerPositions(), alone.renderer.ScannerPositions()))
            << time;
        ASSERT_EQ(side.renderer.LongestFrameDuration(), alone.renderer.LongestFrameDuration()) << time;
    }
    EXPECT_EQ(side.drawing.ChannelsDrawn(), alone.drawing.ChannelsDrawn());
    EXPECT_EQ(alone.drawing.ChannelsDrawn(), kChannels * kFrames);
    EXPECT_EQ(side.frames.Renders(), alone.frames.Renders());
    // Dense indeed: every channel's frame gave vertices on every tick.
    EXPECT_GT(vertices, int64_t{2 * kFrames} * kChannels * kPoints);
}

} // namespace
