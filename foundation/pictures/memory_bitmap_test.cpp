/*
 * Checks LWBmp's two ways of making a surface and its copy into a picture: the size a device
 * bitmap ends with under its limits, its black or white fill, that CreateDIB hands out the
 * selected bitmap's own bits and refuses depths other than 32, that ToImage keeps the top row
 * first in blue, green, red order with alpha on request, and a font drawn into a device bitmap.
 * Each test makes its own LWBmp, so no state passes between tests.
 */
#include "foundation/pictures/memory_bitmap.h"

#include "foundation/pictures/h_image.h"
#include "foundation/text/glyph_indices.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

TEST(LWBmp, DeviceBitmapSizeIsGrownThenShrunkIntoTheLimits)
{
    struct Case
    {
        int32_t width, height, maxWidth, maxHeight, minWidth, minHeight;
        // Expected size after growing and shrinking; 0 x 0 marks a case where nothing may be
        // created.
        int32_t madeWidth, madeHeight; // 0 x 0: no surface
    };
    // Traced cases: 3000x1000 under 1024 is halved twice, 1500x500 then 750x250; 5x3 under 0x0
    // goes 2x1, 1x0, 0x0 and nothing is made; 300x10 with minimum 1 is already within its limits
    // and kept.
    const Case cases[] = {
        {100, 50, 1024, 1024, 256, 256, 800, 400}, // both double until neither is below its minimum
        {3000, 1000, 1024, 1024, 1, 1, 750, 250},
        {256, 256, 256, 256, 256, 256, 256, 256},
        {300, 10, 1024, 1024, 1, 1, 300, 10},
        {5, 3, 0, 0, 1, 1, 0, 0},                         // halved to nothing
        {0, 10, 64, 64, 32, 32, 0, 0},                    // a side of 0 stays 0
        {10, 10, -1, 64, 1, 1, 0, 0},                     // a negative maximum is refused, not halved towards
        {10, 10, 64, -1, 1, 1, 0, 0},                     //
        {1, 1, kIntMax, kIntMax, kIntMax, kIntMax, 0, 0}, // grows past 32 bits, then too large
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " max " << c.maxWidth << "x"
                                        << c.maxHeight << " min " << c.minWidth << "x" << c.minHeight);
        LWBmp bitmap;
        RasterSurface* surface = bitmap.CreateDeviceBitmap(c.width, c.height, c.maxWidth, c.maxHeight,
                                                           c.minWidth, c.minHeight, true);
        // A refusal must leave both the return value and Surface() null, so failure holds nothing.
        if (c.madeWidth == 0) {
            EXPECT_EQ(surface, nullptr);
            EXPECT_EQ(bitmap.Surface(), nullptr);
            continue;
        }
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(bitmap.Width(), c.madeWidth);
        EXPECT_EQ(bitmap.Height(), c.madeHeight);
        EXPECT_EQ(bitmap.BitsPerPixel(), 32);
        // Rect spans the made size from the origin.
        EXPECT_EQ(bitmap.Rect().right, c.madeWidth);
        EXPECT_EQ(bitmap.Rect().bottom, c.madeHeight);
        EXPECT_EQ(surface->SelectedBitmap()->Width(), c.madeWidth);
        EXPECT_EQ(surface->SelectedBitmap()->Height(), c.madeHeight);
        EXPECT_EQ(bitmap.Bits(), nullptr); // a device bitmap's bits are not handed out
    }
}

TEST(LWBmp, DeviceBitmapIsFilledBlackOrWhite)
{
    for (const bool black : {true, false}) {
        LWBmp bitmap;
        RasterSurface* surface = bitmap.CreateDeviceBitmap(3, 2, 16, 16, 1, 1, black);
        ASSERT_NE(surface, nullptr);
        const uint8_t value = black ? 0 : 255;
        RasterBitmap& pixels = *surface->SelectedBitmap();
        for (int32_t y = 0; y < 2; ++y) {
            for (int32_t x = 0; x < 3; ++x) {
                // Bytes 0 and 2 carry the fill for black and for white alike, while the fourth
                // byte stays 0 even for white.
                EXPECT_EQ(pixels.PixelAt(x, y)[0], value);
                EXPECT_EQ(pixels.PixelAt(x, y)[2], value);
                EXPECT_EQ(pixels.PixelAt(x, y)[3], 0);
            }
        }
    }
}

TEST(LWBmp, CreateDIBHandsOutTheBitsAndDrawsOnlyAt32Bits)
{
    LWBmp bitmap;
    RasterSurface* surface = bitmap.CreateDIB(4, 3, 32, nullptr);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(bitmap.Bits(), nullptr);
    EXPECT_EQ(bitmap.Bits(), surface->SelectedBitmap()->Bits());
    EXPECT_EQ(bitmap.Rect().right, 4);
    EXPECT_EQ(bitmap.Rect().bottom, 3);

    // Each create starts by releasing what the object held.
    EXPECT_EQ(bitmap.CreateDIB(4, 3, 24, surface), nullptr);
    EXPECT_EQ(bitmap.Surface(), nullptr);
    EXPECT_EQ(bitmap.Bits(), nullptr);
    // A zero side is refused.
    EXPECT_EQ(bitmap.CreateDIB(0, 3, 32, nullptr), nullptr);
    ASSERT_NE(bitmap.CreateDIB(1, 1, 32, nullptr), nullptr);
    bitmap.Release();
    EXPECT_EQ(bitmap.Surface(), nullptr);
    EXPECT_EQ(bitmap.Bits(), nullptr);
    // A second Release on an emptied object must do nothing.
    bitmap.Release();
}

TEST(LWBmp, ToImageKeepsTheTopRowFirst)
{
    LWBmp bitmap;
    RasterSurface* surface = bitmap.CreateDIB(3, 2, 32, nullptr);
    ASSERT_NE(surface, nullptr);
    // The top row is filled with red and the bottom row with blue, so the row order can be seen in
    // the copy.
    surface->FillRect({0, 0, 3, 1}, MakeRgb(0xC0, 0, 0));
    surface->FillRect({0, 1, 3, 2}, MakeRgb(0, 0, 0xB0));
    bitmap.Bits()[3] = 0x7F; // the first pixel's fourth byte
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha);
        HImageRef image;
        ASSERT_TRUE(bitmap.ToImage(image, alpha));
        EXPECT_EQ(image->Width(), 3);
        EXPECT_EQ(image->Height(), 2);
        EXPECT_EQ(image->WordsPerLine(), 6);
        // Asking for alpha adds 0x100 to the flags; the rest stays 0x4.
        EXPECT_EQ(image->Flags(), alpha ? 0x104u : 0x4u);
        EXPECT_TRUE(image->GetName().IsEmpty());
        const HMemRef pixels = image->LockPixels();
        const auto* bytes = pixels.As<const uint8_t>();
        EXPECT_EQ(bytes[2], 0xC0); // top row red: blue, green, red
        EXPECT_EQ(bytes[0], 0);
        // Pitch steps to the second row, which must hold the bottom row's blue.
        EXPECT_EQ(bytes[image->Pitch() + 0], 0xB0); // bottom row blue
        EXPECT_EQ(bytes[image->Pitch() + 2], 0);
        if (alpha) {
            EXPECT_EQ(bytes[3], 0x7F);
        }
    }
}

TEST(LWBmp, ToImageWithoutBitmapFails)
{
    LWBmp bitmap;
    HImageRef image;
    // Without a bitmap ToImage fails and leaves the target empty.
    EXPECT_FALSE(bitmap.ToImage(image, false));
    EXPECT_TRUE(image.IsEmpty());
}

// The preview's font texture: a black device bitmap, a font chosen by name, glyph presence from
// the selected font, text drawn in white, the bitmap copied into a picture.
TEST(LWBmp, FontTextureRoundTrip)
{
    LWBmp bitmap;
    // 64x64 is already at its minimum and under its maximum, so it stays 64x64, the size the loop
    // below counts over.
    RasterSurface* surface = bitmap.CreateDeviceBitmap(64, 64, 256, 256, 64, 64, true);
    ASSERT_NE(surface, nullptr);
    FontSpec spec;
    spec.faceName = "Tahoma";
    spec.height = 16;
    const std::unique_ptr<FontFace> font = FontFace::Create(spec);
    ASSERT_TRUE(font);
    surface->SelectFont(font.get());
    const LW32GetGlyphIndices glyphs(surface);
    uint8_t present[256] = {};
    // Glyph presence comes from the font selected into the surface, so the selection must come
    // first.
    ASSERT_TRUE(glyphs.GetPresence(present, 255));
    ASSERT_EQ(present[uint8_t{'A'}], 1);
    surface->SetTextColour(kRgbWhite);
    surface->TextOut(2, 2, u"A");
    HImageRef image;
    ASSERT_TRUE(bitmap.ToImage(image, false));
    const HMemRef pixels = image->LockPixels();
    const auto* bytes = pixels.As<const uint8_t>();
    int32_t lit = 0;
    for (int32_t i = 0; i < 64 * 64; ++i)
        lit += bytes[4 * i + 1] != 0;
    EXPECT_GT(lit, 10);
    // The font face is destroyed before the bitmap at the end of the scope, so it is deselected
    // first.
    surface->SelectFont(nullptr);
}

} // namespace
