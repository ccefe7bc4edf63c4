/*
 * Draws laser beams as segments from each scanner position to where its beam points land on the
 * screen. DrawBeams chooses plain lines or wide quads and a texture from the parameters. It then
 * walks the frame's drawing records, keeping those whose fog and beam-detect switches are on, or
 * forced on, and whose beam intensity is visible. Each dwelling beam found in a kept run becomes
 * one segment that fades from full to minimum intensity.
 */
#include "preview/laser_frame_renderer.h"

#include "params/beamvista_pars.h"
#include "preview/beam_clusters.h"
#include "preview/laser_colour.h"
#include "preview/segment_shapes.h"
#include "preview/texture_kind.h"

namespace {
constexpr float kVisibleIntensity = 0.001f;
// The far end of a wide beam is a tenth as wide as the scanner end.
constexpr float kFarEndWidthShare = 0.1f;
} // namespace

void LaserFrameRenderer::DrawBeams(std::span<const LFrameOutPoint> points, const LChanOutParsTable& table,
                                   RenderBatchBuilder& out)
{
    const LBeamvistaPars& p = *pars_;
    // A force of 0 turns beams off entirely; a force of 1 draws a record whatever its own switch
    // says, as the filter below tests.
    if (p.o_fog_force == 0 || p.o_beam_detect_force == 0)
        return;
    const bool enhanced = p.o_enhanced_lines_beam != 0;
    const bool profile = enhanced && p.o_beam_profile != 0;
    const bool fogTextured = p.p0x91260 != 0;
    out.Begin(enhanced ? GlPrimitive::Quads : GlPrimitive::Lines,
              profile ? kBeamProfileTexture : (fogTextured ? kFogTexture : kNoTexture));
    // Fog coordinates are passed only while the fog texture is bound; the profile texture replaces
    // it.
    const FogCoordinates* fog = fogTextured && !profile ? &fog_ : nullptr;

    WideSegmentStyle style;
    // For example, a pixel size of 2 and a line width of 3 give 6 at the scanner and 0.6 at the
    // far end; the profile factor scales this only when o_beam_profile is set.
    style.widthStart = view_.pixelSize * p.o_line_width * (p.o_beam_profile ? p.p0x21015 : 1.0f);
    style.widthEnd = style.widthStart * kFarEndWidthShare;
    style.profile = profile;
    style.startCap = p.p0x21080 != 0;

    ForEachDrawingRecord(
        points, table,
        [&](const LChanOutPars& record, const ChannelGeometry& geo) {
            return (record.fogOn || p.o_fog_force == 1) &&
                   (record.beamDetectOn || p.o_beam_detect_force == 1) &&
                   geo.beamIntensity > kVisibleIntensity;
        },
        [&](std::span<const LFrameOutPoint> run, const LChanOutPars&, const ChannelGeometry& geo, int32_t) {
            RegisterScanner(geo.scannerX, geo.scannerY);
            FindDwellingBeams(run, p.p0x91250, geo.beamRepeat, [&](const DwellingBeam& beam) {
                const LFrameOutPoint& at = run[size_t(beam.pointIndex)];
                // The scanner end sits at depth 0 with the full beam intensity, and the far end at
                // depth 1 with the minimum, so the beam fades along its length.
                const SegmentEnd from{geo.scannerX, geo.scannerY, 0.0f,
                                      NormalisedColour(beam.r, beam.g, beam.b, geo.beamIntensity)};
                const SegmentEnd to{geo.ScreenX(float(at.x) * kLaserCoordinateScale),
                                    geo.ScreenY(float(at.y) * kLaserCoordinateScale), 1.0f,
                                    NormalisedColour(beam.r, beam.g, beam.b, geo.beamMinIntensity)};
                if (enhanced)
                    EmitWideSegment(out, from, to, style, fog);
                else
                    EmitLineSegment(out, from, to, fog);
            });
        });
    out.End();
}
