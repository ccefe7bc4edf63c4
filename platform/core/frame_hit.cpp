/*
 * Tells which border band a point lies in, for frames that answer their own sizing presses.
 */
#include "platform/core/frame_hit.h"

FrameHit FrameBandHit(int32_t width, int32_t height, int32_t x, int32_t y, int32_t band)
{
    const bool left = x < band, right = x >= width - band;
    const bool top = y < band, bottom = y >= height - band;
    // Corners come before edges: with band 4, the point x=2, y=2 lies in both the top and left
    // bands and is kTopLeft.
    if (top && left)
        return FrameHit::kTopLeft;
    if (top && right)
        return FrameHit::kTopRight;
    if (bottom && left)
        return FrameHit::kBottomLeft;
    if (bottom && right)
        return FrameHit::kBottomRight;
    if (left)
        return FrameHit::kLeft;
    if (right)
        return FrameHit::kRight;
    if (top)
        return FrameHit::kTop;
    if (bottom)
        return FrameHit::kBottom;
    return FrameHit::kClient;
}
