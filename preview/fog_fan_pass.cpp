/*
 * Builds the fog fans of a laser frame. For each drawing record whose fog is on (or forced) and
 * visible, every lit output point spans triangles or quads. Each shape runs from the scanner
 * position at depth 0 to the screen segment between the previous point and this one at depth 1.
 * The colour at the scanner is scaled by the fog intensity and the colour at the screen by the fog
 * minimum, each times the shutter or beam ramp. Every vertex carries fog texture coordinates from
 * fog_, and its colour is reported to the scanner it belongs to.
 */
#include "preview/laser_frame_renderer.h"

#include "params/beamvista_pars.h"
#include "preview/laser_colour.h"
#include "preview/texture_kind.h"

#include <algorithm>

namespace {
constexpr float kVisibleIntensity = 0.001f;
constexpr int32_t kMaxSubdivisions = 16;

struct FanPoint
{
    float x, y; // output coordinates
    float ramp;
};
} // namespace

void LaserFrameRenderer::DrawFogFan(std::span<const LFrameOutPoint> points, const LChanOutParsTable& table,
                                    RenderBatchBuilder& out)
{
    const LBeamvistaPars& p = *pars_;
    // A force of 0 draws no fog at all. A force of 1 draws it for every record, not only those
    // with fogOn.
    if (p.o_fog_force == 0)
        return;
    // The same flag chooses the batch primitive here and the vertex layout in FanRun, so the two
    // always agree.
    out.Begin(p.p0x10300 ? GlPrimitive::Quads : GlPrimitive::Triangles, kFogTexture);
    ForEachDrawingRecord(
        points, table,
        [&](const LChanOutPars& record, const ChannelGeometry& geo) {
            return (record.fogOn || p.o_fog_force == 1) && geo.fogIntensity > kVisibleIntensity;
        },
        [&](std::span<const LFrameOutPoint> run, const LChanOutPars&, const ChannelGeometry& geo, int32_t) {
            FanRun(run, geo, RegisterScanner(geo.scannerX, geo.scannerY), p.p0x10300 != 0, out);
        });
    out.End();
}

void LaserFrameRenderer::FanRun(std::span<const LFrameOutPoint> run, const ChannelGeometry& geo,
                                int32_t scanner, bool quads, RenderBatchBuilder& out)
{
    const LBeamvistaPars& p = *pars_;
    // The count is clamped to between 1 and 16. For example, 0 becomes 1 and 40 becomes 16.
    const int32_t subdivisions = std::clamp<int32_t>(p.p0x10310, 1, kMaxSubdivisions);
    auto vertexAt = [&](float x, float y, float z, const RenderColour& colour) {
        TrackScanner(scanner, colour.r, colour.g, colour.b);
        const FogTexCoord tc = fog_.At(x, y, z);
        return RenderVertex{x, y, z, colour.r, colour.g, colour.b, tc.s, tc.t, tc.p};
    };
    auto scannerVertex = [&](const LFrameOutPoint& pt, float ramp) {
        return vertexAt(geo.scannerX, geo.scannerY, 0.0f,
                        LaserColour(pt.red, pt.green, pt.blue, ramp * geo.fogIntensity));
    };
    auto screenVertex = [&](const LFrameOutPoint& pt, const FanPoint& at) {
        return vertexAt(geo.ScreenX(at.x), geo.ScreenY(at.y), 1.0f,
                        LaserColour(pt.red, pt.green, pt.blue, at.ramp * geo.fogMinIntensity));
    };

    // The first point's segment starts at the origin, because nothing precedes it.
    float prevX = 0.0f, prevY = 0.0f;
    for (const LFrameOutPoint& pt : run) {
        const float x = float(pt.x) * kLaserCoordinateScale;
        const float y = float(pt.y) * kLaserCoordinateScale;
        const float shutter = pt.shutterRamp;
        const float beam = pt.beamRamp;
        // Black points, and points whose two ramps are both zero, draw nothing but still move the
        // previous position on.
        if (!IsBlack(pt.red, pt.green, pt.blue) && (shutter > 0.0f || beam > 0.0f)) {
            if (quads) {
                // Two scanner vertices carry the shutter and beam ramps, facing the segment's
                // start and end on the screen.
                const RenderVertex quad[] = {scannerVertex(pt, shutter), scannerVertex(pt, beam),
                                             screenVertex(pt, {prevX, prevY, shutter}),
                                             screenVertex(pt, {x, y, beam})};
                out.Primitive(quad);
            } else if (shutter != beam && subdivisions > 1) {
                for (int32_t part = 0; part < subdivisions; ++part) {
                    const float f0 = float(part) / float(subdivisions);
                    const float f1 = float(part + 1) / float(subdivisions);
                    const FanPoint from{prevX + (x - prevX) * f0, prevY + (y - prevY) * f0,
                                        shutter + (beam - shutter) * f0};
                    const FanPoint to{prevX + (x - prevX) * f1, prevY + (y - prevY) * f1,
                                      shutter + (beam - shutter) * f1};
                    const RenderVertex triangle[] = {scannerVertex(pt, std::max(from.ramp, to.ramp)),
                                                     screenVertex(pt, from), screenVertex(pt, to)};
                    out.Primitive(triangle);
                }
            } else {
                // A single triangle, with the scanner vertex at the larger of the two ramps.
                const RenderVertex triangle[] = {scannerVertex(pt, std::max(shutter, beam)),
                                                 screenVertex(pt, {prevX, prevY, shutter}),
                                                 screenVertex(pt, {x, y, beam})};
                out.Primitive(triangle);
            }
        }
        prevX = x;
        prevY = y;
    }
}
