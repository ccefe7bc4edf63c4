/*
 * Reads and writes the frame's placement under the key of the deliverable that is running. Loading
 * starts from SkinPlacement's defaults and replaces only what is read: Maximized on its own,
 * SkinMin only once all four sides were read, and the rectangle only when it also passes
 * IsUsableStoredRect.
 */
#include "shell/skin_placement.h"

#include "foundation/registry/reg_key.h"
#include "platform/core/deliverable_policy.h"

bool IsUsableStoredRect(const RasterRect& rect)
{
    // 64-bit sizes keep INT_MIN to INT_MAX from overflowing; a reversed rectangle gives a negative
    // size and fails.
    const int64_t width = int64_t{rect.right} - rect.left;
    const int64_t height = int64_t{rect.bottom} - rect.top;
    return width > kMinStoredSide && height > kMinStoredSide && width <= kMaxStoredSide &&
           height <= kMaxStoredSide;
}

const char* SkinPlacementKey()
{
    return CurrentDeliverablePolicy().placementKey;
}

SkinPlacement LoadSkinPlacement()
{
    SkinPlacement placement;
    LRegKey key(SkinPlacementKey(), false);
    key.ReadBool("Maximized", placement.maximized);
    RasterRect rect;
    const bool left = key.ReadInt("Left", rect.left);
    const bool top = key.ReadInt("Top", rect.top);
    const bool right = key.ReadInt("Right", rect.right);
    const bool bottom = key.ReadInt("Bottom", rect.bottom);
    if (left && top && right && bottom) {
        key.ReadBool("SkinMin", placement.skinMin);
        if (IsUsableStoredRect(rect))
            placement.rect = rect;
    }
    return placement;
}

void SaveSkinPlacement(bool maximized, const RasterRect* rect, bool skinMin)
{
    LRegKey key(SkinPlacementKey(), true);
    key.WriteBool("Maximized", maximized);
    // Without a rectangle, the stored sides stay as they were.
    if (rect != nullptr) {
        key.WriteInt("Left", rect->left);
        key.WriteInt("Top", rect->top);
        key.WriteInt("Right", rect->right);
        key.WriteInt("Bottom", rect->bottom);
    }
    key.WriteBool("SkinMin", skinMin);
}
