#include "preview/show_channel_drawing.h"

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

// Four channels on two servers, a new frame every 40 ms (four ticks), fog fans forced on so
// that every channel lights its scanner.
class ShowChannelDrawingTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("channel_drawing_" + std::to_string(getpid()) + ".zyl");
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
            const std::span<const RenderBatch> kept = drawing_.Batches(channel);
            const std::vector<RenderBatch>& anew = fresh.batches[size_t(channel)];
            if (kept.size() != anew.size())
                return ::testing::AssertionFailure() << "channel " << channel << ": batch count";
            for (size_t i = 0; i < kept.size(); ++i) {
                const RenderBatch& a = kept[i];
                const RenderBatch& b = anew[i];
                if (a.primitive != b.primitive || a.textureKind != b.textureKind ||
                    a.vertices.size() != b.vertices.size() ||
                    std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(RenderVertex)) != 0)
                    return ::testing::AssertionFailure() << "channel " << channel << ": batch " << i;
            }
        }
        const ScannerPositionList& list = renderer_.ScannerPositions();
        if (list.Count() != fresh.scanners.Count() || list.Count() == 0)
            return ::testing::AssertionFailure() << list.Count() << " scanners, drawn anew " << fresh.scanners.Count();
        for (int32_t i = 0; i < list.Count(); ++i) {
            const ScannerPosition& a = list[i];
            const ScannerPosition& b = fresh.scanners[i];
            if (a.x != b.x || a.y != b.y || a.maxRed != b.maxRed || a.maxGreen != b.maxGreen ||
                a.maxBlue != b.maxBlue || a.used != b.used)
                return ::testing::AssertionFailure() << "scanner " << i;
        }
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
        {"the drift", [this] { drift_ = FogDrift{0.5f, 0.25f, 0.125f}; }, 0},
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
