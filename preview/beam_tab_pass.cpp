/*
 * Draws beam tabs from each scanner position: either one segment to each image entry's point or,
 * when the record names a shape table, a chain of segments through a polyline's vertices.
 * DrawBeamTabs fixes the look (lines or wide quads, profile or fog texture) and keeps records
 * whose tab switch is on, or forced on, and whose tab intensity is visible. BeamTabRun draws one
 * run of entries. Where a run's first record drew, its second record draws only the first segment
 * of each polyline.
 */
#include "preview/laser_frame_renderer.h"

#include "params/beamvista_pars.h"
#include "preview/laser_colour.h"
#include "preview/texture_kind.h"

#include <limits>

namespace {
constexpr float kVisibleIntensity = 0.001f;
constexpr uint16_t kVertexMask = 0x00ff;
} // namespace

void LaserFrameRenderer::DrawBeamTabs(std::span<const LFrameImageEntry> entries,
                                      const LChanOutParsTable& table, RenderBatchBuilder& out)
{
    const LBeamvistaPars& p = *pars_;
    // A force of 0 turns tabs off, and an empty frame has nothing to draw.
    if (p.o_beam_tab_force == 0 || entries.empty())
        return;
    TabLook look;
    look.enhanced = p.o_enhanced_lines_beam != 0;
    if (look.enhanced) {
        look.style.widthStart = view_.pixelSize * p.o_line_width * (p.o_beam_profile ? p.p0x21015 : 1.0f);
        // Unlike beams, tabs keep the same width at both ends.
        look.style.widthEnd = look.style.widthStart;
        look.style.profile = p.o_beam_profile != 0;
        // When no widening can be worked out for the graphics size, no tabs are drawn at all.
        if (!SegmentWidening(p.o_graphics_size_x, p.o_graphics_size_y, look.style))
            return;
    }
    // The fog texture and its coordinates are used unless the profile texture is on.
    look.fog = look.style.profile ? nullptr : &fog_;
    out.Begin(look.enhanced ? GlPrimitive::Quads : GlPrimitive::Lines,
              look.style.profile ? kBeamProfileTexture : kFogTexture);
    const LFrameImageEntry* firstRecordDrew = nullptr; // the run whose first record drew
    ForEachDrawingRecord(
        entries, table,
        [&](const LChanOutPars& record, const ChannelGeometry& geo) {
            return (record.beamTabOn || p.o_beam_tab_force == 1) && geo.tabIntensity > kVisibleIntensity;
        },
        [&](std::span<const LFrameImageEntry> run, const LChanOutPars& record, const ChannelGeometry& geo,
            int32_t index) {
            if (index == 0)
                firstRecordDrew = run.data();
            // The run's address tells whether record 0 drew on this same run; only then is record
            // 1 limited to one segment per entry.
            const bool firstSegmentOnly = index == 1 && firstRecordDrew == run.data();
            BeamTabRun(run, record, geo, firstSegmentOnly ? 1 : std::numeric_limits<int32_t>::max(), look,
                       out);
        });
    out.End();
}

void LaserFrameRenderer::BeamTabRun(std::span<const LFrameImageEntry> run, const LChanOutPars& record,
                                    const ChannelGeometry& geo, int32_t segmentLimit, const TabLook& look,
                                    RenderBatchBuilder& out)
{
    const int32_t scanner = RegisterScanner(geo.scannerX, geo.scannerY);
    // A tab kind of 0 means no shape table, so every entry is drawn as a straight segment.
    const LPreviewGeom* shapes = record.beamTabKind == 0 ? nullptr : &ShapeTable(record.beamTabKind);
    for (const LFrameImageEntry& entry : run) {
        const RenderColour colour = LaserColour(entry.red, entry.green, entry.blue, geo.tabIntensity);
        auto draw = [&](float x0, float y0, float x1, float y1) {
            TrackScanner(scanner, colour.r, colour.g, colour.b);
            const SegmentEnd a{x0, y0, 0.0f, colour};
            const SegmentEnd b{x1, y1, 0.0f, colour};
            if (look.enhanced)
                EmitWideSegment(out, a, b, look.style, look.fog);
            else
                EmitLineSegment(out, a, b, look.fog);
        };
        // A negative image id also falls back to a straight segment from the scanner to the point.
        if (!shapes || entry.imageId < 0) {
            draw(geo.scannerX, geo.scannerY, float(entry.x) * kLaserCoordinateScale,
                 float(entry.y) * kLaserCoordinateScale);
            continue;
        }
        // Image ids beyond the table's polylines draw nothing.
        if (entry.imageId >= shapes->PolylineCount())
            continue;
        const std::span<const uint16_t> items = shapes->Polyline(entry.imageId);
        // A polyline whose first item has a zero low byte draws nothing.
        if ((items[0] & kVertexMask) == 0)
            continue;
        float fromX = geo.scannerX, fromY = geo.scannerY;
        int32_t drawn = 0;
        // The items after the first name vertices until a 0 item. A zero or out-of-range vertex is
        // skipped without breaking the chain, and only emitted segments count toward the limit, so
        // a limit of 1 stops after the first.
        for (size_t k = 1; k < items.size() && items[k] != 0 && drawn < segmentLimit; ++k) {
            const int32_t vertex = items[k] & kVertexMask;
            if (vertex == 0 || vertex >= shapes->VertexCount())
                continue;
            // Shape vertices are scaled by half the view's width and height.
            const float toX = shapes->Vertex(vertex).x * view_.halfWidth;
            const float toY = shapes->Vertex(vertex).y * view_.halfHeight;
            draw(fromX, fromY, toX, toY);
            ++drawn;
            // Each segment starts where the last one ended; the first starts at the scanner.
            fromX = toX;
            fromY = toY;
        }
    }
}
