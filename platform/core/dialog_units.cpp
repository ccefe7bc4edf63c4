/*
 * Turns dialog-template rectangles into pixels using base units measured on the dialog font. The
 * font is opened once and kept. When it cannot be opened, fixed fallback units are used instead.
 * MulDiv does each scaling, rounding half away from zero and clamping to 32 bits.
 */
#include "platform/core/dialog_units.h"

#include "platform/core/text_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// DejaVu Sans at an 11-pixel em, as measured; used only when no font can be opened.
constexpr DialogBaseUnits kFallbackBaseUnits{7, 13};
constexpr int32_t kDialogEmPixels = 11;
constexpr int32_t kHorizontalDivisor = 4;
constexpr int32_t kVerticalDivisor = 8;

// The 52 letters are measured as one run, so the width is their total advance.
std::u16string Alphabet()
{
    std::u16string letters;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        letters += c;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        letters += c;
    return letters;
}

} // namespace

FontSpec DialogFontSpec()
{
    FontSpec spec;
    spec.faceName = "DejaVu Sans";
    spec.height = -kDialogEmPixels;
    return spec;
}

const FontFace* DialogFont()
{
    // Created on the first call only; a failed open is kept too, so every later call returns null
    // without trying again.
    static const std::unique_ptr<FontFace> font = FontFace::Create(DialogFontSpec());
    return font.get();
}

DialogBaseUnits MeasureDialogBaseUnits(const FontFace& font)
{
    const TextExtent extent = MeasureText(font, Alphabet());
    // If the 52 letters measure 364 pixels, 364 / 26 = 14, twice the average width, and (14 + 1) /
    // 2 = 7 rounds it to the nearest pixel.
    return {(extent.width / 26 + 1) / 2, extent.height};
}

DialogBaseUnits DialogFontBaseUnits()
{
    const FontFace* font = DialogFont();
    // Measures the font again on every call; only the opened font is cached.
    return font ? MeasureDialogBaseUnits(*font) : kFallbackBaseUnits;
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return 0;
    // The product of two 32-bit values always fits in 64 bits.
    const int64_t product = int64_t{a} * b;
    const int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    // The magnitude is rounded and the sign applied afterwards: 7 x 3 / 2 = 10.5 becomes 11, and
    // -7 x 3 / 2 becomes -11.
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    const int64_t result = negative ? -magnitude : magnitude;
    // Results past the 32-bit range, such as INT32_MAX x 2 / 1, are held at the limits.
    return static_cast<int32_t>(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
}

RasterRect ConvertDialogToPixels(const RasterRect& dialogUnits, const DialogBaseUnits& base)
{
    // With base units 7 x 13, a left edge of 50 gives 350 / 4 = 87.5, rounded to 88 pixels, and a
    // top of 14 gives 182 / 8 = 22.75, rounded to 23.
    return {MulDiv(dialogUnits.left, base.x, kHorizontalDivisor),
            MulDiv(dialogUnits.top, base.y, kVerticalDivisor),
            MulDiv(dialogUnits.right, base.x, kHorizontalDivisor),
            MulDiv(dialogUnits.bottom, base.y, kVerticalDivisor)};
}

RasterRect ConvertDialogToPixels(const RasterRect& dialogUnits)
{
    return ConvertDialogToPixels(dialogUnits, DialogFontBaseUnits());
}
