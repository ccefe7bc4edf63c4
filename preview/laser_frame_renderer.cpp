/*
 * Drives the per-frame passes of LaserFrameRenderer. It builds the render settings for the
 * fog/beam passes and the graphics pass and picks the caller's or the default channel table. It
 * then asks the point source for points once per enabled pass, hands them to the pass methods and
 * reports the frame's duration. The three DrawLaserFrames overloads differ in where points come
 * from (the internal buffer or a caller's source) and where scanners go (the glow-mark list or a
 * ScannerLog replayed into it afterwards). Each overload keeps longestFrameDuration_ as a running
 * maximum.
 */
#include "preview/laser_frame_renderer.h"

#include "params/beamvista_pars.h"
#include "show/frame.h"

#include <algorithm>

namespace {
constexpr double kMicroseconds = 1e-6;
} // namespace

LaserFrameRenderer::LaserFrameRenderer()
{
    // Until SetScene is called, the renderer draws with one shared default parameter set. It is a
    // function-local static, so the pointer stays valid.
    static const LBeamvistaPars defaults;
    pars_ = &defaults;
    ResetChannelDefaults();
}

LFrameRenderSettings FogPassRenderSettings(const LBeamvistaPars& pars)
{
    LFrameRenderSettings settings;
    // The fog and beam passes render without scanner simulation and with oversampling 1.
    settings.simulate = false;
    settings.simulatePosition = false;
    settings.freqFactor = pars.o_sim_freqf;
    settings.colorDelayFactor = pars.o_sim_color_delayf;
    settings.springFactor = pars.p0x11220;
    settings.dampingFactor = pars.p0x11230;
    settings.oversampling = 1;
    return settings;
}

LFrameRenderSettings GraphicsPassRenderSettings(const LBeamvistaPars& pars)
{
    LFrameRenderSettings settings = FogPassRenderSettings(pars);
    // The graphics pass adds simulation, position simulation and the oversampling from the
    // parameters.
    settings.simulate = pars.o_simulate != 0;
    settings.simulatePosition = pars.o_sim_pos != 0;
    settings.oversampling = pars.p0x11260;
    return settings;
}

void LaserFrameRenderer::SetScene(const LBeamvistaPars& pars, const SceneView& view, const FogDrift& drift)
{
    pars_ = &pars;
    view_ = view;
    drift_ = drift;
    // ResetChannelDefaults is not rerun here, so defaultGeometry_ keeps the parameters and view
    // from its last call.
    fog_.Prepare(pars);
}

void LaserFrameRenderer::ResetChannelDefaults()
{
    defaultRecord_.SetDefaults(true);
    defaultPair_.SetDefaults(true);
    // The default pair's first record is replaced by the default record.
    defaultPair_.records[0] = defaultRecord_;
    defaultTable_.SetDefaults();
    for (int32_t channel = 0; channel < LChanOutParsTable::kChannels; ++channel)
        defaultTable_.SetEntry(channel, 0, defaultPair_);
    defaultGeometry_ = ComputeChannelGeometry(*pars_, view_, defaultPair_, defaultRecord_);
}

void LaserFrameRenderer::DrawLaserFrames(const LFrame& frame, const LChanOutParsTable* table,
                                         RenderBatchBuilder& out)
{
    DrawLaserFrames(
        frame,
        [&](const LFrameRenderSettings& settings, LFrameStats& stats) {
            // The buffer is sized to capacity on every call. After the first call this allocates
            // nothing, and earlier spans into it are overwritten.
            points_.resize(kPointCapacity);
            const int32_t count =
                frame.Render(points_.data(), kPointCapacity, &stats, settings.simulate,
                             settings.simulatePosition, settings.freqFactor, settings.colorDelayFactor,
                             settings.springFactor, settings.dampingFactor, settings.oversampling);
            return std::span<const LFrameOutPoint>(points_.data(), size_t(count));
        },
        table, out);
}

float LaserFrameRenderer::DrawLaserFrames(const LFrame& frame, const FramePointSource& points,
                                          const LChanOutParsTable* table, RenderBatchBuilder& out,
                                          ScannerLog& scanners)
{
    scanners.Clear();
    // While scannerLog_ is set, RegisterScanner and TrackScanner write to the log. It is cleared
    // before the replay so later drawing goes to scanners_ again.
    scannerLog_ = &scanners;
    const float duration = DrawFrame(frame, points, table, out);
    scannerLog_ = nullptr;
    RedrawnLaserFrames(scanners, duration);
    return duration;
}

void LaserFrameRenderer::RedrawnLaserFrames(const ScannerLog& scanners, float frameDuration)
{
    scanners.ReplayInto(scanners_);
    longestFrameDuration_ = std::max(longestFrameDuration_, frameDuration);
}

void LaserFrameRenderer::DrawLaserFrames(const LFrame& frame, const FramePointSource& points,
                                         const LChanOutParsTable* table, RenderBatchBuilder& out)
{
    longestFrameDuration_ = std::max(longestFrameDuration_, DrawFrame(frame, points, table, out));
}

float LaserFrameRenderer::DrawFrame(const LFrame& frame, const FramePointSource& points,
                                    const LChanOutParsTable* table, RenderBatchBuilder& out)
{
    // A frame without valid points draws nothing and has duration 0.
    if (frame.ValidCount() == 0)
        return 0.0f;
    const LBeamvistaPars& p = *pars_;
    const LChanOutParsTable& cells = table ? *table : defaultTable_;
    LFrameStats stats;
    frame.GetStats(stats);
    if (p.o_fog_force != 0) {
        LFrameStats renderStats;
        // The fog fan and beams share one rendering and use it up before the graphics pass asks
        // again. This matters because the internal source reuses points_.
        const std::span<const LFrameOutPoint> fogPoints = points(FogPassRenderSettings(p), renderStats);
        DrawFogFan(fogPoints, cells, out);
        DrawBeams(fogPoints, cells, out);
    }
    if (p.o_graphics_force != 0) {
        LFrameStats renderStats;
        const std::span<const LFrameOutPoint> graphicsPoints =
            points(GraphicsPassRenderSettings(p), renderStats);
        DrawGraphics(graphicsPoints, renderStats.averageSpeed, cells, out);
    }
    if (p.o_beam_tab_force != 0) {
        // At most kImageEntryCapacity (1024) entries are fetched. A count of zero or less skips
        // the beam tabs.
        entries_.resize(kImageEntryCapacity);
        const int32_t count = frame.GetImageEntries(entries_.data(), kImageEntryCapacity);
        if (count > 0)
            DrawBeamTabs(std::span<const LFrameImageEntry>(entries_.data(), size_t(count)), cells, out);
    }
    // Times are in microseconds, so firstTime 0 and lastTime 33333 give about 0.0333 s. Without
    // times the duration is 0.
    return stats.timeSeen ? float(double(stats.lastTime - stats.firstTime) * kMicroseconds) : 0.0f;
}
