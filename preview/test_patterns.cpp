/*
 * Draws two test patterns with the default channel geometry. One is a yellow circle, drawn as fog
 * when fog is visible and always as graphics. The other is a cyan line of fog that sweeps across
 * the field, switching between vertical and horizontal after each pass.
 */
#include "preview/laser_frame_renderer.h"

#include "params/beamvista_pars.h"
#include "preview/out_point.h"
#include "preview/texture_kind.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float kVisibleIntensity = 0.001f;
constexpr int32_t kCircleSteps = 380; // one degree each: the first 20 degrees twice
constexpr int32_t kPlaneTriangles = 100;
constexpr float kPlaneSpeed = 0.01f;

// A lit polyline whose first point only places the pen: the passes start from the origin.
std::vector<LFrameOutPoint> PenUpFirst(std::vector<LFrameOutPoint> points)
{
    if (!points.empty())
        points.front().red = points.front().green = points.front().blue = 0;
    return points;
}
} // namespace

void LaserFrameRenderer::DrawTestCircle(RenderBatchBuilder& out)
{
    const LBeamvistaPars& p = *pars_;
    const ChannelGeometry& geo = defaultGeometry_;
    // A geometry that is not finite draws nothing.
    if (!geo.IsFinite())
        return;
    auto circle = [&](float ramp) {
        std::vector<LFrameOutPoint> points;
        for (int32_t step = 0; step <= kCircleSteps; ++step) {
            // Each step is one degree in radians; steps 0 through 380 give 381 points on the unit
            // circle.
            const double angle = double(step) * std::numbers::pi / 180.0;
            points.push_back(
                MakeOutPoint(float(std::cos(angle)), float(std::sin(angle)), 255, 255, 0, ramp, ramp));
        }
        return PenUpFirst(std::move(points));
    };
    // The fog pass is drawn at full ramp, and only when the fog is brighter than the threshold.
    if (geo.fogIntensity > kVisibleIntensity) {
        out.Begin(GlPrimitive::Triangles, kFogTexture);
        FanRun(circle(1.0f), geo, RegisterScanner(geo.scannerX, geo.scannerY), false, out);
        out.End();
    }
    const bool enhanced = p.o_enhanced_lines != 0;
    // Enhanced lines are drawn as quads, textured with the beam profile only when one is set;
    // otherwise they are plain lines.
    out.Begin(enhanced ? GlPrimitive::Quads : GlPrimitive::Lines,
              enhanced && p.o_beam_profile ? kBeamProfileTexture : kNoTexture);
    GraphicsRun(circle(p.o_graphics_intensity), geo, 1.0f, out);
    out.End();
}

void LaserFrameRenderer::DrawTestPlane(float frameDelta, RenderBatchBuilder& out)
{
    const LBeamvistaPars& p = *pars_;
    // Written as a negated >= so that a NaN intensity also returns early; while it does, the sweep
    // does not move.
    if (!(p.o_fog_intensity >= kVisibleIntensity))
        return;
    // With a frameDelta of 1, going from -1 to 1 takes 200 frames. Passing 1 wraps to -1 and flips
    // the orientation; a negative delta below -1 wraps to 1 without a flip.
    planePosition_ += kPlaneSpeed * frameDelta;
    if (planePosition_ > 1.0f) {
        planePosition_ = -1.0f;
        planeVertical_ = !planeVertical_;
    } else if (planePosition_ < -1.0f) {
        planePosition_ = 1.0f;
    }
    // The position has already advanced here, so the sweep keeps moving even when the geometry
    // stops drawing.
    const ChannelGeometry& geo = defaultGeometry_;
    if (!geo.IsFinite())
        return;
    std::vector<LFrameOutPoint> line;
    // 101 points from -1 to 1 in steps of 0.02 form the line across the field.
    for (int32_t i = 0; i <= kPlaneTriangles; ++i) {
        const float along = -1.0f + 2.0f * float(i) / float(kPlaneTriangles);
        line.push_back(planeVertical_ ? MakeOutPoint(planePosition_, along, 0, 255, 255, 1.0f, 1.0f)
                                      : MakeOutPoint(along, planePosition_, 0, 255, 255, 1.0f, 1.0f));
    }
    out.Begin(GlPrimitive::Triangles, kFogTexture);
    FanRun(PenUpFirst(std::move(line)), geo, RegisterScanner(geo.scannerX, geo.scannerY), false, out);
    out.End();
}
