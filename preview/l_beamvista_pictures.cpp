// The background pictures: the user's picture slots behind everything, the open show's own
// pictures behind its frames, each placed by its record and, where they apply, by its background
// slot's parameters.
#include "preview/l_beamvista.h"

#include "preview/background_picture_choice.h"
#include "preview/picture_placement.h"
#include "show/laser_preview_stream.h"

namespace {

// Caps how many show pictures are drawn, on top of the stream's bitmap count and the background
// count.
constexpr int32_t kShowPictureKinds = 8;

// Takes the record's first five parameters in order, matching the field order SlotValues fills:
// size X, size Y, position X, position Y, intensity.
PictureValues ValuesOf(const LLaserPreviewBitmap& record)
{
    const LLaserPreviewBitmap::Parameters& f = record.GetParameters();
    return {f[0], f[1], f[2], f[3], f[4]};
}

} // namespace

BackgroundSlotState LBeamvista::SlotState(int32_t slot) const
{
    LBeamvistaPars& p = const_cast<LBeamvistaPars&>(livePars_);
    // Gives the slot's switch value and whether a file name is set for it.
    return {p.BgSwitch(slot), !p.BgFilename(slot).IsEmpty()};
}

PictureValues LBeamvista::SlotValues(int32_t slot) const
{
    LBeamvistaPars& p = const_cast<LBeamvistaPars&>(livePars_);
    return {p.BgReal(kBgSizeX, slot), p.BgReal(kBgSizeY, slot), p.BgReal(kBgPosX, slot),
            p.BgReal(kBgPosY, slot), p.BgReal(kBgIntensity, slot)};
}

void LBeamvista::DrawPicture(int32_t kind, const LLaserPreviewBitmap& record, int32_t slot)
{
    const TextureSlot& texture = Texture(kind);
    if (!texture.ready)
        return;
    LBeamvistaPars& p = livePars_;
    // The slot's values take part only when the slot is in range and its switch is exactly 1; a
    // negative slot or switch 2 places the picture by its record alone.
    const bool slotApplies = slot >= 0 && slot < kBeamvistaBackgroundCount && p.BgSwitch(slot) == 1;
    const PictureValues slotValues = slotApplies ? SlotValues(slot) : PictureValues{};
    // PlacePicture may give no quad, and then nothing is drawn.
    const std::optional<PictureQuad> quad = PlacePicture(
        SceneView{aspectX_, aspectY_, pixelSize_},
        PictureSource{texture.contentWidth, texture.contentHeight, texture.width, texture.height},
        p.o_graphics_size_x, p.o_graphics_size_y, ValuesOf(record), slotApplies ? &slotValues : nullptr);
    if (!quad)
        return;
    // A single grey-tinted quad, textured from 0 to sMax across and 0 to tMax down, so only the
    // content part of a larger texture shows.
    batches_.Begin(GlPrimitive::Quads, kind);
    batches_.Colour(RenderColour{quad->grey, quad->grey, quad->grey});
    batches_.TexCoord(0, 0);
    batches_.Vertex(quad->x0, quad->y0, 0);
    batches_.TexCoord(quad->sMax, 0);
    batches_.Vertex(quad->x1, quad->y0, 0);
    batches_.TexCoord(quad->sMax, quad->tMax);
    batches_.Vertex(quad->x1, quad->y1, 0);
    batches_.TexCoord(0, quad->tMax);
    batches_.Vertex(quad->x0, quad->y1, 0);
    batches_.End();
}

void LBeamvista::DrawUserPictures()
{
    // User slot n draws with texture kind kUserPictureTexture + n; all quads are submitted once,
    // after the loop.
    for (int32_t n = 0; n < kBeamvistaBackgroundCount; ++n) {
        if (DrawsUserPicture(SlotState(n)))
            DrawPicture(kUserPictureTexture + n, pictures_[static_cast<size_t>(n)], n);
    }
    SubmitBatches();
}

void LBeamvista::DrawShowPictures(const LLaserPreviewStream& stream)
{
    // For example, a stream with 6 bitmaps and 4 background slots draws at most 4 show pictures.
    const int32_t count = std::min(stream.BitmapCount(), kBeamvistaBackgroundCount);
    for (int32_t n = 0; n < count && n < kShowPictureKinds; ++n) {
        if (DrawsShowPicture(SlotState(n)))
            DrawPicture(kShowPictureTexture + n, stream.Bitmap(n), n);
    }
    SubmitBatches();
}
