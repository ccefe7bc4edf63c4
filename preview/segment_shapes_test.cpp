/*
 * Checks that EmitLineSegment and EmitWideSegment, which build whole primitives, record the same
 * bits as the same segments given vertex by vertex through PlainPut, PlainLine and PlainWide.
 * PlainWide repeats the wide-segment geometry by hand: side offsets of half the width scaled by
 * widenX and widenY, optional start and end caps carrying profile texture coordinates, and fog
 * coordinates only when there is no profile. The cases cover fog, profiles, caps, a zero-length
 * segment and non-finite ends or colours. Each case is drawn twice, so the second segment starts
 * from the state the first left.
 */
#include "preview/segment_shapes.h"

#include <gtest/gtest.h>

#include "params/beamvista_pars.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The segments given vertex by vertex, as immediate mode would be driven: what the shapes,
// which build whole primitives, must record bit for bit.
void PlainPut(RenderBatchBuilder& out, float x, float y, float z, const RenderColour& colour,
              const FogCoordinates* fog)
{
    out.Colour(colour);
    // Without fog no TexCoord is set, so the vertex takes the texture coordinates already current.
    // The shapes' carried coordinates must match this.
    if (fog) {
        const FogTexCoord tc = fog->At(x, y, z);
        out.TexCoord(tc.s, tc.t, tc.p);
    }
    out.Vertex(x, y, z);
}

void PlainLine(RenderBatchBuilder& out, const SegmentEnd& a, const SegmentEnd& b, const FogCoordinates* fog)
{
    PlainPut(out, a.x, a.y, a.z, a.colour, fog);
    PlainPut(out, b.x, b.y, b.z, b.colour, fog);
}

void PlainWide(RenderBatchBuilder& out, const SegmentEnd& a, const SegmentEnd& b,
               const WideSegmentStyle& style, const FogCoordinates* fog)
{
    // The unit direction from a to b, or (1, 0) for zero length, is turned a quarter turn and
    // scaled by half the width. For a segment along +x of width 0.02 with widenY 1 this gives (0,
    // 0.01).
    auto sideOffset = [&](float width) {
        float dx = b.x - a.x;
        float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            dx /= length;
            dy /= length;
        } else {
            dx = 1.0f;
            dy = 0.0f;
        }
        const float half = width * 0.5f;
        // Only x and y of this SegmentEnd carry the offset; z and the colour are left empty.
        return SegmentEnd{-dy * half * style.widenX, dx * half * style.widenY, 0.0f, {}};
    };
    const SegmentEnd sa = sideOffset(style.widthStart);
    const SegmentEnd sb = sideOffset(style.widthEnd);
    // With a profile the corners take profile coordinates, so fog coordinates are not applied to
    // them.
    const FogCoordinates* quadFog = style.profile ? nullptr : fog;
    auto corner = [&](const SegmentEnd& end, const SegmentEnd& side, float sign, float s) {
        if (style.profile)
            out.TexCoord(s, sign > 0.0f ? 1.0f : 0.0f);
        PlainPut(out, end.x + side.x * sign, end.y + side.y * sign, end.z, end.colour, quadFog);
    };
    // Moves the end along the segment by the side offset turned back. With side (0, 0.01) and
    // direction -1, x moves by -0.01, half the width before a.
    auto beyond = [](const SegmentEnd& end, const SegmentEnd& side, float direction) {
        SegmentEnd moved = end;
        moved.x += side.y * direction;
        moved.y -= side.x * direction;
        return moved;
    };
    if (style.profile && style.startCap) {
        const SegmentEnd outer = beyond(a, sa, -1.0f);
        // Across the caps and body s runs 0 at the start cap's outer edge, 0.25 at a, 0.5 along
        // the body, 0.75 at b and 1 at the end cap's outer edge.
        corner(outer, sa, 1.0f, 0.0f);
        corner(outer, sa, -1.0f, 0.0f);
        corner(a, sa, -1.0f, 0.25f);
        corner(a, sa, 1.0f, 0.25f);
    }
    corner(a, sa, 1.0f, 0.5f);
    corner(a, sa, -1.0f, 0.5f);
    corner(b, sb, -1.0f, 0.5f);
    corner(b, sb, 1.0f, 0.5f);
    if (style.profile && style.endCap) {
        const SegmentEnd outer = beyond(b, sb, 1.0f);
        corner(b, sb, 1.0f, 0.75f);
        corner(b, sb, -1.0f, 0.75f);
        corner(outer, sb, -1.0f, 1.0f);
        corner(outer, sb, 1.0f, 1.0f);
    }
}

// Unlike the builder test's SameBits this leaves out the texture kind, which is 1 for every batch
// here. memcmp lets identical NaN bits compare equal.
bool SameBits(std::span<const RenderBatch> a, std::span<const RenderBatch> b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].primitive != b[i].primitive || a[i].vertices.size() != b[i].vertices.size() ||
            std::memcmp(a[i].vertices.data(), b[i].vertices.data(),
                        a[i].vertices.size() * sizeof(RenderVertex)) != 0)
            return false;
    }
    return true;
}

TEST(SegmentShapes, WholePrimitivesRecordWhatTheSegmentGivenVertexByVertexRecords)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LBeamvistaPars pars;
    FogCoordinates fogCoordinates;
    // Fog coordinates prepared from default parameters, used by the cases with fog set.
    fogCoordinates.Prepare(pars);
    struct Case
    {
        const char* name;
        SegmentEnd a, b;
        bool wide, profile, startCap, endCap, fog;
    };
    const RenderColour red{1.0f, 0.0f, 0.0f};
    const RenderColour dim{0.1f, 0.2f, 0.3f};
    const SegmentEnd from{0.1f, -0.2f, 0.0f, red};
    const SegmentEnd to{0.7f, 0.3f, 1.0f, dim};
    const Case cases[] = {
        {"a line", from, to, false, false, false, false, false},
        {"a line in fog", from, to, false, false, false, false, true},
        {"a line with a NaN end", from, {nan, 0.3f, 1.0f, dim}, false, false, false, false, true},
        {"a wide line", from, to, true, false, false, false, false},
        {"a wide line in fog", from, to, true, false, false, false, true},
        {"a profiled line", from, to, true, true, false, false, true},
        {"a profiled line with caps", from, to, true, true, true, true, false},
        {"a profiled line with the start cap", from, to, true, true, true, false, true},
        {"a profiled dot with caps", from, from, true, true, true, true, false},
        {"a wide line with an infinite colour",
         from,
         {0.7f, 0.3f, 1.0f, {inf, 0.0f, 0.0f}},
         true,
         true,
         true,
         true,
         false},
        {"a wide line to infinity", from, {inf, 0.3f, 1.0f, dim}, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WideSegmentStyle style;
        // The start and end widths differ, so the body is a tapered quad; widenX 1.5 stretches the
        // side offset along x.
        style.widthStart = 0.02f;
        style.widthEnd = 0.002f;
        style.widenX = 1.5f;
        style.profile = c.profile;
        style.startCap = c.startCap;
        style.endCap = c.endCap;
        const FogCoordinates* fog = c.fog ? &fogCoordinates : nullptr;
        RenderBatchBuilder whole, plain;
        for (RenderBatchBuilder* out : {&whole, &plain}) {
            // Texture coordinates current before, which segments without fog or profile keep.
            out->TexCoord(0.125f, 0.25f, 0.375f);
            out->Begin(c.wide ? GlPrimitive::Quads : GlPrimitive::Lines, 1);
        }
        // Twice, so the second segment starts from what the first left current.
        for (int n = 0; n < 2; ++n) {
            // Wide cases record into a Quads batch and plain lines into a Lines batch, both with
            // texture kind 1.
            if (c.wide) {
                EmitWideSegment(whole, c.a, c.b, style, fog);
                PlainWide(plain, c.a, c.b, style, fog);
            } else {
                EmitLineSegment(whole, c.a, c.b, fog);
                PlainLine(plain, c.a, c.b, fog);
            }
        }
        whole.End();
        plain.End();
        EXPECT_TRUE(SameBits(whole.Batches(), plain.Batches()));
        // Skipped for the NaN end, the infinite end and the infinite colour. For every other case
        // something must be recorded, so two builders that both dropped everything cannot pass on
        // equality alone.
        if (std::isfinite(c.b.x) && std::isfinite(c.b.colour.r)) {
            EXPECT_FALSE(whole.Batches().empty());
        }
    }
}

} // namespace
