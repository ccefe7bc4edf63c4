/*
 * Composes the skinned client by copying pieces of the skin bitmap into the target raster through
 * SkinPainter, which cuts every copy to one clip rectangle and repeats a source tile from a chosen
 * origin across a piece. ComposeSkin picks the large skin or the SkinMin strip from the model's
 * state and, for the large skin, widens the clip so the title bar is redrawn whole. Each layout is
 * painted back to front: fixed pieces, then the model's placed elements in their painted states,
 * then the slider, whose bar spans are cut around the knob. Negative piece and source coordinates
 * are resolved against the client and the picture before tiling.
 */
#include "shell/skin_composer.h"

#include "shell/skin_layout.h"
#include "shell/skin_slider.h"

#include "platform/core/text_raster.h"

#include <algorithm>
#include <cstring>

namespace {

// The title bar's pieces.
constexpr int32_t kTitleMinWidthForText = 148;
constexpr int32_t kTitleLeftWidth = 60;
constexpr int32_t kTitleHeight = 40;
constexpr int32_t kTitleStripHeight = 34;
constexpr int32_t kTitleTextTile = 260;
constexpr int32_t kTitleRestSource = 320;
constexpr int32_t kTitleRestTile = 233;
constexpr int32_t kTitleRightWidth = 87;
constexpr int32_t kTitleTextPadding = 10;
constexpr int32_t kTitleTextEnd = 70;
// The text is drawn twice: its shadow, then itself 2 pixels up and left.
constexpr int32_t kTitleShadowX = 64;
constexpr int32_t kTitleShadowY = 10;
constexpr int32_t kTitleTextX = 62;
constexpr int32_t kTitleTextY = 8;
// The sides.
constexpr int32_t kSideTop = 40;
constexpr int32_t kSideWidth = 14;
constexpr int32_t kSideTile = 375;
// Equals kSideTop + kPanelHeight, so the sides fill exactly the rows between the title bar and the
// bottom panel; kSidesMinHeight is the first client height that leaves them a row.
constexpr int32_t kSideHeightLess = 105;
constexpr int32_t kSidesMinHeight = 106;
// The bottom panel.
constexpr int32_t kPanelHeight = 65;
constexpr int32_t kPanelLeftWidth = 224;
constexpr int32_t kPanelMiddleHeight = 61;
constexpr int32_t kPanelMiddleTile = 391;
// Equals kPanelLeftWidth + kPanelCornerWidth, so the middle runs from the end of the left piece to
// the start of the corner.
constexpr int32_t kPanelMiddleLess = 249;
constexpr int32_t kPanelCornerWidth = 25;
// The SkinMin strip.
constexpr int32_t kStripLeftWidth = 82;
constexpr int32_t kStripSourceX = 216;
// Negative, so it counts 152 rows up from the skin bitmap's bottom edge once resolved in
// TiledFrom.
constexpr int32_t kStripSourceY = -152;
constexpr int32_t kStripMiddleSource = 298;
constexpr int32_t kStripMiddleTile = 104;
// Equals kStripLeftWidth + kStripCornerWidth, so the strip's middle ends where its corner begins.
constexpr int32_t kStripMiddleLess = 96;
constexpr int32_t kStripCornerSource = 402;
constexpr int32_t kStripCornerWidth = 14;
constexpr int32_t kStripEdgeLine = 2;

RasterRect Intersect(const RasterRect& a, const RasterRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RasterRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// Gives a remainder in [0, divisor) for a positive divisor, so tiles also repeat correctly left of
// or above their origin: Modulo(-3, 5) is -3 + 5 = 2.
int32_t Modulo(int32_t value, int32_t divisor)
{
    const int32_t m = value % divisor;
    return m < 0 ? m + divisor : m;
}

// Holds the target, skin picture and model by reference for one ComposeSkin call; every copy and
// fill is cut to clip_, which the constructor also cuts to the target's bounds so PixelAt is
// reached only inside the raster.
class SkinPainter
{
  public:
    SkinPainter(RasterBitmap& target, const SkinPicture& picture, const SkinFrameModel& model,
                const RasterRect& clip)
        : target_(target), picture_(picture), model_(model),
          clip_(Intersect(clip, {0, 0, target.Width(), target.Height()}))
    {
    }

    int32_t Width() const { return target_.Width(); }
    int32_t Height() const { return target_.Height(); }
    bool Touches(const RasterRect& rect) const { return !IsEmpty(Intersect(rect, clip_)); }

    // The piece (x, y, width, height) tiled from the source with the given tile; negative
    // coordinates count from the client's or the window picture's far edges.
    void Tiled(int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX, int32_t sourceY,
               int32_t tileWidth, int32_t tileHeight)
    {
        x = ResolveSkinCoordinate(x, Width());
        y = ResolveSkinCoordinate(y, Height());
        TiledFrom({x, y, x + width, y + height}, x, y, sourceX, sourceY, tileWidth, tileHeight);
    }

    // Copies the piece's rectangle, where client pixel (c, r) shows source pixel
    // (sourceX + (c - originX) mod tileWidth, sourceY + (r - originY) mod tileHeight).
    void TiledFrom(const RasterRect& piece, int32_t originX, int32_t originY, int32_t sourceX,
                   int32_t sourceY, int32_t tileWidth, int32_t tileHeight)
    {
        // Source coordinates resolve against the skin bitmap's fixed size, not the client's, so a
        // negative source counts from the picture's far edge.
        sourceX = ResolveSkinCoordinate(sourceX, kSkinPictureWidth);
        sourceY = ResolveSkinCoordinate(sourceY, kSkinPictureHeight);
        const RasterRect visible = Intersect(piece, clip_);
        // A piece of zero or negative width or height ends here, e.g. the title's rest when width
        // - 87 - titleEnd is not positive.
        if (IsEmpty(visible) || tileWidth <= 0 || tileHeight <= 0)
            return;
        for (int32_t row = visible.top; row < visible.bottom; ++row) {
            const int32_t sourceRow = sourceY + Modulo(row - originY, tileHeight);
            // Rows the tile would read outside the bitmap are left untouched.
            if (sourceRow < 0 || sourceRow >= picture_.height)
                continue;
            int32_t column = visible.left;
            while (column < visible.right) {
                // Each run stops at the tile's end and the next starts at its column 0: with
                // origin 224 and tile 391, column 614 reads tile column 390 and column 615 starts
                // over at 0.
                const int32_t inTile = Modulo(column - originX, tileWidth);
                const int32_t run = std::min(tileWidth - inTile, visible.right - column);
                CopyRun(column, row, sourceX + inTile, sourceRow, run);
                column += run;
            }
        }
    }

    void Element(int32_t element)
    {
        if (!model_.IsPlaced(element))
            return;
        const RasterRect rect = model_.ElementRect(element);
        const SkinImage& image = model_.Table().images[model_.ImageOf(element)];
        // An image's states are stacked downward in the bitmap, each one image height plus
        // kSkinStateGap below the last, so state s starts at image.y + s * (height + gap).
        const int32_t sourceY = image.y + model_.PaintedState(element) * (image.height + kSkinStateGap);
        // The origin is the rectangle's top-left, so the image's first pixel lands on the
        // element's corner.
        TiledFrom(rect, rect.left, rect.top, image.x, sourceY, image.width, image.height);
    }

    // Cut to the clip like the copies, so edge lines never reach past the clip or the target.
    void Fill(const RasterRect& rect, RgbColour colour) { target_.FillRect(Intersect(rect, clip_), colour); }

  private:
    // Copies run source pixels of one row, cut to the skin bitmap.
    void CopyRun(int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t run)
    {
        // Cuts a run whose source starts left of the bitmap: with sourceX -3 and run 10 the copy
        // starts 3 pixels later, 7 pixels long, from column 0.
        if (sourceX < 0) {
            x -= sourceX;
            run += sourceX;
            sourceX = 0;
        }
        // Also drops pixels past the bitmap's right edge, since sourceX + inTile is not bounded by
        // the picture's width.
        run = std::min(run, picture_.width - sourceX);
        if (run <= 0)
            return;
        const uint8_t* from = picture_.bits + static_cast<size_t>(sourceY) * picture_.stride +
                              static_cast<size_t>(sourceX) * RasterBitmap::kBytesPerPixel;
        std::memcpy(target_.PixelAt(x, y), from, static_cast<size_t>(run) * RasterBitmap::kBytesPerPixel);
    }

    RasterBitmap& target_;
    const SkinPicture& picture_;
    const SkinFrameModel& model_;
    const RasterRect clip_;
};

// Lays out the full or empty bar as one bar of the given length from slider.x0 and paints only its
// pieces between clipLeft and clipRight, each tiled from the piece's own origin and source column.
void PaintBar(SkinPainter& painter, const SkinSliderGeometry& slider, bool large, bool full, int32_t length,
              int32_t clipLeft, int32_t clipRight)
{
    const SkinBarImage bar = SliderBarImage(large, full);
    for (const SkinBarPiece& piece : SliderBarPieces(bar, slider.x0, length, clipLeft, clipRight)) {
        painter.TiledFrom({piece.x, slider.y, piece.x + piece.width, slider.y + bar.height}, piece.originX,
                          slider.y, piece.sourceX, bar.sourceY, piece.tileWidth, bar.height);
    }
}

// The track in spans round the knob: full bar left of the fill end, empty bar right of it.
void PaintSlider(SkinPainter& painter, const SkinFrameModel& model, bool large)
{
    const SkinSliderGeometry slider = model.Slider();
    if (!painter.Touches(model.SliderRect()))
        return;
    const int32_t knobX = model.KnobX();
    const int32_t fillEnd = model.FillEndX();
    // Two spans leave out the knob's columns, which the knob element then covers last. With x0
    // 216, knob 413 and fill end 521, the first span gets full bar from 216 to 413 and no empty
    // bar; the second gets full bar from the knob's right edge to 521 and empty bar from 521 to
    // x1.
    const int32_t spans[2][2] = {{slider.x0, std::min(knobX, slider.x1)},
                                 {std::max(knobX + slider.knobWidth, slider.x0), slider.x1}};
    for (const auto& span : spans) {
        // The full bar is laid out only up to the fill end so its right cap lands there; the empty
        // bar is laid out over the whole track and shows only from the fill end on.
        PaintBar(painter, slider, large, true, fillEnd - slider.x0, span[0], std::min(span[1], fillEnd));
        PaintBar(painter, slider, large, false, slider.Length(), std::max(span[0], fillEnd), span[1]);
    }
    painter.Element(kSkinSeek);
}

// Paints the bar left to right and each later piece covers what it overlaps, so the right end,
// drawn after the text, hides it while the window is narrow.
void PaintTitle(SkinPainter& painter, RasterBitmap& target, const SkinTitle& title)
{
    const int32_t width = painter.Width();
    painter.Tiled(0, 0, kTitleLeftWidth, kTitleHeight, 0, 0, kTitleLeftWidth, kTitleHeight);
    painter.Element(kSkinMenu);
    painter.Element(kSkinOpenFile);
    int32_t titleEnd = kTitleLeftWidth;
    // Below 148 pixels no text strip is drawn and titleEnd stays 60: at width 147 the rest has
    // width 147 - 87 - 60 = 0 and the right end starts at x 60.
    if (width >= kTitleMinWidthForText) {
        const bool hasText = title.font != nullptr && !title.text.empty();
        const int32_t textWidth = hasText ? MeasureText(*title.font, title.text).width : 0;
        painter.Tiled(kTitleLeftWidth, 0, textWidth + kTitleTextPadding, kTitleStripHeight, kTitleLeftWidth,
                      0, kTitleTextTile, kTitleStripHeight);
        // DrawText takes the target, not the painter, so it is not cut to the clip; this test only
        // skips the text when the clip misses the bar.
        if (hasText && painter.Touches({0, 0, width, kTitleHeight})) {
            DrawText(target, *title.font, kTitleShadowX, kTitleShadowY, title.text, kSkinTitleShadow);
            DrawText(target, *title.font, kTitleTextX, kTitleTextY, title.text, kRgbWhite);
        }
        // Equals 60 + textWidth + 10, the text strip's right end, so the rest of the bar starts
        // where that strip stops.
        titleEnd = textWidth + kTitleTextEnd;
    }
    painter.Tiled(titleEnd, 0, width - kTitleRightWidth - titleEnd, kTitleStripHeight, kTitleRestSource, 0,
                  kTitleRestTile, kTitleStripHeight);
    // Copies the picture's last 87 columns to the client's last 87 columns, whatever the client's
    // width.
    painter.Tiled(-kTitleRightWidth, 0, kTitleRightWidth, kTitleHeight, -kTitleRightWidth, 0,
                  kTitleRightWidth, kTitleHeight);
    painter.Element(kSkinMinimize);
    painter.Element(kSkinMaximize);
    painter.Element(kSkinClose);
}

void PaintLargeSkin(SkinPainter& painter, RasterBitmap& target, const SkinFrameModel& model,
                    const SkinTitle& title)
{
    const int32_t width = painter.Width(), height = painter.Height();
    PaintTitle(painter, target, title);
    // Heights up to 105 leave the sides no rows; at 106 each side is one row at y 40 and the
    // bottom panel starts at y 41.
    if (height >= kSidesMinHeight) {
        painter.Tiled(0, kSideTop, kSideWidth, height - kSideHeightLess, 0, kSideTop, kSideWidth, kSideTile);
        painter.Tiled(-kSideWidth, kSideTop, kSideWidth, height - kSideHeightLess, -kSideWidth, kSideTop,
                      kSideWidth, kSideTile);
    }
    painter.Tiled(0, -kPanelHeight, kPanelLeftWidth, kPanelHeight, 0, -kPanelHeight, kPanelLeftWidth,
                  kPanelHeight);
    for (int32_t element : {kSkinPrevious, kSkinStop, kSkinPlay, kSkinNext, kSkinMute})
        painter.Element(element);
    // The middle is tiled every 391 pixels from x 224 and stops where the 25-pixel corner begins.
    painter.Tiled(kPanelLeftWidth, -kPanelMiddleHeight, width - kPanelMiddleLess, kPanelMiddleHeight,
                  kPanelLeftWidth, -kPanelMiddleHeight, kPanelMiddleTile, kPanelMiddleHeight);
    painter.Tiled(-kPanelCornerWidth, -kPanelHeight, kPanelCornerWidth, kPanelHeight, -kPanelCornerWidth,
                  -kPanelHeight, kPanelCornerWidth, kPanelHeight);
    PaintSlider(painter, model, true);
}

void PaintStrip(SkinPainter& painter, const SkinFrameModel& model, const SkinSystemColours& colours)
{
    const int32_t width = painter.Width(), height = painter.Height();
    painter.Tiled(0, -kPlaybackStripHeight, kStripLeftWidth, kPlaybackStripHeight, kStripSourceX,
                  kStripSourceY, kStripLeftWidth, kPlaybackStripHeight);
    for (int32_t element : {kSkinStop, kSkinPlay, kSkinMute})
        painter.Element(element);
    painter.Tiled(kStripLeftWidth, -kPlaybackStripHeight, width - kStripMiddleLess, kPlaybackStripHeight,
                  kStripMiddleSource, kStripSourceY, kStripMiddleTile, kPlaybackStripHeight);
    painter.Tiled(-kStripCornerWidth, -kPlaybackStripHeight, kStripCornerWidth, kPlaybackStripHeight,
                  kStripCornerSource, kStripSourceY, kStripCornerWidth, kPlaybackStripHeight);
    PaintSlider(painter, model, false);
    // The edge lines follow the strip so they overwrite its outer pixels: a two-pixel activeBorder
    // band above it, then a sunken rectangle with shadow on top and left and light on bottom and
    // right, the light lines drawn last and so owning the shared corner pixels.
    if (model.State().viewClientEdge) {
        const int32_t top = height - kPlaybackStripHeight;
        painter.Fill({0, top - kStripEdgeLine, width, top}, colours.activeBorder);
        painter.Fill({0, top, width, top + 1}, colours.buttonShadow);
        painter.Fill({0, top, 1, height}, colours.buttonShadow);
        painter.Fill({0, height - 1, width, height}, colours.buttonLight);
        painter.Fill({width - 1, top, width, height}, colours.buttonLight);
    }
}

} // namespace

FontSpec SkinTitleFontSpec()
{
    FontSpec spec;
    spec.faceName = "Arial";
    spec.height = 20;
    spec.weight = kFontWeightBold;
    spec.antialiased = true;
    return spec;
}

void ComposeSkin(RasterBitmap& target, const SkinPicture& picture, const SkinFrameModel& model,
                 const SkinTitle& title, const SkinSystemColours& colours, const RasterRect& clip)
{
    const SkinFrameState& state = model.State();
    // Nothing is painted when the state shows no skin or the picture has no pixels.
    if (!IsSkinDrawn(state) || picture.bits == nullptr)
        return;
    RasterRect area = clip;
    // A clip {100, 10, 200, 20} becomes {0, 0, width, 40}; a clip that starts at row 40 or lower
    // is kept as given.
    if (IsLargeSkin(state) && area.top < kTitleHeight) {
        // Text is blended over what lies below it, so the title is always painted whole.
        area = {0, 0, target.Width(), std::max(area.bottom, kTitleHeight)};
    }
    SkinPainter painter(target, picture, model, area);
    if (IsLargeSkin(state))
        PaintLargeSkin(painter, target, model, title);
    else
        PaintStrip(painter, model, colours);
}
