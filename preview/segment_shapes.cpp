#include "preview/segment_shapes.h"

#include <cmath>

namespace {
constexpr float kProfileAxis = 0.5f;
constexpr float kStartCapInner = 0.25f;
constexpr float kEndCapInner = 0.75f;

// With fog the vertex takes its fog coordinates, else the texture coordinates given.
RenderVertex VertexAt(float x, float y, float z, const RenderColour& colour, RenderTexCoord texCoord,
                      const FogCoordinates* fog)
{
    if (fog) {
        const FogTexCoord tc = fog->At(x, y, z);
        texCoord = {tc.s, tc.t, tc.p};
    }
    return {x, y, z, colour.r, colour.g, colour.b, texCoord.s, texCoord.t, texCoord.p};
}

struct Side
{
    float x, y;
};

// The unit direction from a to b; a point has no direction, so any side will do for it.
Side Direction(const SegmentEnd& a, const SegmentEnd& b)
{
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
    return {dx, dy};
}

// Half the width, sideways to the segment in the plane of the view.
Side SideOffset(const Side& direction, float width, const WideSegmentStyle& style)
{
    const float half = width * 0.5f;
    return {-direction.y * half * style.widenX, direction.x * half * style.widenY};
}
} // namespace

void EmitLineSegment(RenderBatchBuilder& out, const SegmentEnd& a, const SegmentEnd& b,
                     const FogCoordinates* fog)
{
    // Without fog the ends keep the texture coordinates current before.
    const RenderTexCoord carried = out.CurrentTexCoord();
    const RenderVertex line[] = {VertexAt(a.x, a.y, a.z, a.colour, carried, fog),
                                 VertexAt(b.x, b.y, b.z, b.colour, carried, fog)};
    out.Primitive(line);
}

void EmitWideSegment(RenderBatchBuilder& out, const SegmentEnd& a, const SegmentEnd& b,
                     const WideSegmentStyle& style, const FogCoordinates* fog)
{
    const Side direction = Direction(a, b);
    const Side sa = SideOffset(direction, style.widthStart, style);
    const Side sb = SideOffset(direction, style.widthEnd, style);
    const FogCoordinates* quadFog = style.profile ? nullptr : fog;
    // Without the profile or fog the corners keep the texture coordinates current before.
    const RenderTexCoord carried = out.CurrentTexCoord();
    auto corner = [&](const SegmentEnd& end, const Side& side, float sign, float s) {
        const RenderTexCoord profile{s, sign > 0.0f ? 1.0f : 0.0f, 0.0f};
        return VertexAt(end.x + side.x * sign, end.y + side.y * sign, end.z, end.colour,
                        style.profile ? profile : carried, quadFog);
    };
    // Caps run half a width beyond the ends, along the segment.
    auto beyond = [](const SegmentEnd& end, const Side& side, float direction) {
        SegmentEnd moved = end;
        moved.x += side.y * direction;
        moved.y -= side.x * direction;
        return moved;
    };
    if (style.profile && style.startCap) {
        const SegmentEnd outer = beyond(a, sa, -1.0f);
        const RenderVertex cap[] = {corner(outer, sa, 1.0f, 0.0f), corner(outer, sa, -1.0f, 0.0f),
                                    corner(a, sa, -1.0f, kStartCapInner),
                                    corner(a, sa, 1.0f, kStartCapInner)};
        out.Primitive(cap);
    }
    const RenderVertex body[] = {corner(a, sa, 1.0f, kProfileAxis), corner(a, sa, -1.0f, kProfileAxis),
                                 corner(b, sb, -1.0f, kProfileAxis), corner(b, sb, 1.0f, kProfileAxis)};
    out.Primitive(body);
    if (style.profile && style.endCap) {
        const SegmentEnd outer = beyond(b, sb, 1.0f);
        const RenderVertex cap[] = {corner(b, sb, 1.0f, kEndCapInner), corner(b, sb, -1.0f, kEndCapInner),
                                    corner(outer, sb, -1.0f, 1.0f), corner(outer, sb, 1.0f, 1.0f)};
        out.Primitive(cap);
    }
}

bool SegmentWidening(float sizeX, float sizeY, WideSegmentStyle& style)
{
    const float ratio = std::fabs(sizeX / sizeY);
    if (!std::isfinite(ratio) || ratio == 0.0f)
        return false;
    style.widenX = ratio > 1.0f ? ratio : 1.0f;
    style.widenY = ratio < 1.0f ? 1.0f / ratio : 1.0f;
    return true;
}
