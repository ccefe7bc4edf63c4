/*
 * Builds a bitmap font atlas for the 256 Windows-1252 codes. Each glyph the font can draw is
 * measured first, and the padded areas of two copies of each set the smallest power-of-two side.
 * That side doubles until LayOut fits every cell; then the glyphs are drawn white, and again with
 * grey edges, on black. The green channel is finally copied out as coverage. Text is turned into
 * codes by AtlasCodes, and MeasureGlyphRuns measures the code runs line by line for both the
 * layout measure and the drawn width.
 */
#include "preview/font_atlas.h"

#include "foundation/pictures/memory_bitmap.h"
#include "foundation/strings/char_tables.h"
#include "foundation/text/glyph_indices.h"
#include "platform/core/font_face.h"
#include "platform/core/font_spec.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// The side of the first bitmap, which exists only to measure glyph extents before the atlas side
// is known; it is replaced only when the atlas needs a larger side.
constexpr int32_t kBitmapSide = 256;
// The plain glyph is drawn 2 pixels into its cell, and the shadowed copy spans from 1 to width
// plus 3, so a margin of 4 holds either copy.
constexpr int32_t kCellMargin = 4;
// When the font cannot report which glyphs it has, every code from this one to 255 is taken as
// present.
constexpr int32_t kFirstPrintable = 32;
constexpr RgbColour kShadowGrey = MakeRgb(0x40, 0x40, 0x40);
// The index of the green byte within a pixel; white and the shadow's grey have equal channels, so
// one channel carries the coverage.
constexpr int32_t kGreenByte = 1;
// How much wider than its glyph the measure counts a shadowed one.
constexpr int32_t kShadowGrowth = 2;

// The top-left pixel of a glyph's cell in the atlas.
struct Cell
{
    int32_t x, y;
};

// Lays the glyphs out in rows, twice (plain, then shadowed); false when they pass the bottom.
bool LayOut(const FontAtlas& atlas, int32_t side, std::array<Cell, 256>& plain,
            std::array<Cell, 256>& shadowed)
{
    // x, y and the row height carry over from the plain pass to the shadowed one, so shadowed
    // cells continue in the same rows.
    int32_t x = 0;
    int32_t y = 0;
    int32_t rowHeight = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t c = 0; c < 256; ++c) {
            const AtlasGlyph& g = atlas.glyphs[static_cast<size_t>(c)];
            if (!g.present)
                continue;
            const int32_t w = g.width + kCellMargin;
            const int32_t h = g.height + kCellMargin;
            // A cell that would cross the right edge starts a new row; for example, on a 64-pixel
            // side, cells 20 wide sit at 0, 20 and 40, and the fourth wraps because 60 plus 20
            // exceeds 64.
            if (x + w > side) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            // A cell wider than the whole side cannot fit even on a fresh row, so the caller must
            // double the side.
            if (y + h > side || w > side)
                return false;
            (pass == 0 ? plain : shadowed)[static_cast<size_t>(c)] = {x, y};
            x += w;
            rowHeight = std::max(rowHeight, h);
        }
    return true;
}

// Turns pixel edges into fractions of the side; for example, a left edge of 34 on a 256 side gives
// 0.1328125.
std::array<float, 4> Fractions(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t side)
{
    const auto f = [side](int32_t v) { return static_cast<float>(v) / static_cast<float>(side); };
    return {f(left), f(top), f(right), f(bottom)};
}

// Each present glyph counts its width and extraPerGlyph pixels.
TextBlockSize MeasureGlyphRuns(const FontAtlas& atlas, const std::vector<uint8_t>& codes,
                               int32_t extraPerGlyph)
{
    TextBlockSize size;
    // A side of 0 marks an atlas that was never built or whose build failed, and it measures as
    // zero.
    if (atlas.side == 0)
        return size;
    int32_t line = 1;
    int32_t lineWidth = 0;
    // Height counts only up to the last line holding a present glyph, so trailing breaks add
    // nothing: "i\r\n\r" measures one line high.
    int32_t lastLineWithGlyph = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const uint8_t code = codes[i];
        if (code == '\r' || code == '\n') {
            // A "\r\n" pair counts as one break.
            if (code == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n')
                ++i;
            ++line;
            lineWidth = 0;
            continue;
        }
        const AtlasGlyph& g = atlas.glyphs[code];
        if (!g.present)
            continue;
        lineWidth += g.width + extraPerGlyph;
        size.width = std::max(size.width, lineWidth);
        lastLineWithGlyph = line;
    }
    size.height = atlas.lineHeight * lastLineWithGlyph;
    return size;
}

} // namespace

// Create may hand back a substitute face, so a face counts only if its name matches the requested
// one without regard to case.
std::unique_ptr<FontFace> OpenAtlasFont()
{
    for (const char* name : kAtlasFaceNames) {
        std::unique_ptr<FontFace> face =
            FontFace::Create(FontSpec{name, kAtlasFontHeight, kFontWeightNormal, false, true});
        if (face && strcasecmp(face->FaceName().c_str(), name) == 0)
            return face;
    }
    return FontFace::Create(FontSpec{"", kAtlasFontHeight, kFontWeightNormal, false, true});
}

bool BuildFontAtlas(const FontFace& font, FontAtlas& atlas)
{
    // Side stays 0 until the build succeeds, so a failed build measures as empty.
    atlas = FontAtlas{};
    LWBmp bitmap;
    RasterSurface* surface = bitmap.CreateDIB(kBitmapSide, kBitmapSide, 32, nullptr);
    if (surface == nullptr)
        return false;
    surface->SelectFont(&font);
    std::array<uint8_t, 256> presence{};
    // When presence cannot be read, every code from 32 up is assumed present.
    if (!LW32GetGlyphIndices(surface).GetPresence(presence.data(), 255)) {
        for (int32_t c = kFirstPrintable; c < 256; ++c)
            presence[static_cast<size_t>(c)] = 1;
    }
    const char16_t* unicode = AnsiToUnicodeTable();
    int64_t area = 0;
    for (int32_t c = 0; c < 256; ++c) {
        AtlasGlyph& g = atlas.glyphs[static_cast<size_t>(c)];
        if (presence[static_cast<size_t>(c)] == 0)
            continue;
        const char16_t character[1] = {unicode[c]};
        const TextExtent extent = surface->GetTextExtent(std::u16string_view(character, 1));
        g.present = true;
        g.width = extent.width;
        g.height = extent.height;
        atlas.lineHeight = std::max(atlas.lineHeight, g.height);
        // The area counts both copies of each glyph with their margins, in 64 bits.
        area += 2 * int64_t{g.width + kCellMargin} * (g.height + kCellMargin);
    }
    int32_t side = 1;
    // The smallest power of two whose square covers the area; an area of 40000 gives 256, because
    // 128 squared is only 16384.
    while (int64_t{side} * side < area)
        side *= 2;
    std::array<Cell, 256> plain{};
    std::array<Cell, 256> shadowed{};
    // Packing wastes space, so the side keeps doubling until LayOut succeeds, failing past the
    // raster's largest side.
    while (!LayOut(atlas, side, plain, shadowed)) {
        side *= 2;
        if (side > RasterBitmap::kMaxSide)
            return false;
    }
    // A larger bitmap means a new surface, which needs the font selected again; a smaller side
    // reuses the 256 bitmap, and only its top-left side by side square is copied out.
    if (side > bitmap.Width() && (surface = bitmap.CreateDIB(side, side, 32, nullptr)) == nullptr)
        return false;
    surface->SelectFont(&font);
    // The whole bitmap is cleared to black, so areas outside any cell read as zero coverage.
    surface->FillRect(RasterRect{0, 0, bitmap.Width(), bitmap.Height()}, kRgbBlack);
    for (int32_t c = 0; c < 256; ++c) {
        AtlasGlyph& g = atlas.glyphs[static_cast<size_t>(c)];
        if (!g.present)
            continue;
        const std::u16string_view text(&unicode[c], 1);
        const Cell p = plain[static_cast<size_t>(c)];
        surface->SetTextColour(kRgbWhite);
        surface->TextOut(p.x + 2, p.y + 2, text);
        // The plain rectangle covers exactly width by height from the cell's offset of 2.
        g.plain = Fractions(p.x + 2, p.y + 2, p.x + 2 + g.width, p.y + 2 + g.height, side);
    }
    for (int32_t c = 0; c < 256; ++c) {
        AtlasGlyph& g = atlas.glyphs[static_cast<size_t>(c)];
        if (!g.present)
            continue;
        const std::u16string_view text(&unicode[c], 1);
        const Cell s = shadowed[static_cast<size_t>(c)];
        surface->SetTextColour(kShadowGrey);
        // Three grey copies up and to the left, then three white copies down and to the right,
        // give a rectangle width plus 2 wide, from offset 1 to offset 3 plus width.
        surface->TextOut(s.x + 1, s.y + 1, text);
        surface->TextOut(s.x + 2, s.y + 1, text);
        surface->TextOut(s.x + 1, s.y + 2, text);
        surface->SetTextColour(kRgbWhite);
        surface->TextOut(s.x + 3, s.y + 3, text);
        surface->TextOut(s.x + 3, s.y + 2, text);
        surface->TextOut(s.x + 2, s.y + 3, text);
        g.shadowed = Fractions(s.x + 1, s.y + 1, s.x + 3 + g.width, s.y + 3 + g.height, side);
    }
    atlas.side = side;
    atlas.alpha.resize(static_cast<size_t>(side) * side);
    const uint8_t* bits = bitmap.Bits();
    // The stride follows the bitmap's width, which can exceed the atlas side.
    const int32_t stride = bitmap.Width() * RasterBitmap::kBytesPerPixel;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            atlas.alpha[static_cast<size_t>(y) * side + x] =
                bits[static_cast<int64_t>(y) * stride + x * RasterBitmap::kBytesPerPixel + kGreenByte];
    return true;
}

// Converts the text to UTF-16 and looks each unit up in the 256-entry table; the index where a
// unit is found becomes its code, units not in the table are left out, and a zero unit is
// excluded.
std::vector<uint8_t> AtlasCodes(const char* text)
{
    std::vector<uint8_t> codes;
    if (text == nullptr)
        return codes;
    const XWString wide = Str8To16(text, 0);
    const char16_t* unicode = AnsiToUnicodeTable();
    for (int32_t i = 0; i < wide.Length(); ++i) {
        char16_t unit = wide.CStr()[i];
        // A return on its own is a break of its own: as a "\n" it cannot meet a line feed that a
        // left-out character kept apart from it, which would make the two one break.
        if (unit == u'\r' && (i + 1 >= wide.Length() || wide.CStr()[i + 1] != u'\n'))
            unit = u'\n';
        const char16_t* found = std::find(unicode, unicode + 256, unit);
        if (found != unicode + 256 && unit != 0)
            codes.push_back(static_cast<uint8_t>(found - unicode));
    }
    return codes;
}

// Counts on the raw bytes: "\r\n" is one break, while "\n\r" is two, so "a\n\rb" has 3 lines.
int32_t CountTextLines(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    int32_t lines = 1;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' && p[1] == '\n')
            ++p;
        if (*p == '\r' || *p == '\n')
            ++lines;
    }
    return lines;
}

TextBlockSize MeasureAtlasText(const FontAtlas& atlas, const std::vector<uint8_t>& codes, bool shadow)
{
    // The layout measure gives each shadowed glyph 2 extra pixels; for example, "ww" measures 2w
    // plus 4.
    return MeasureGlyphRuns(atlas, codes, shadow ? kShadowGrowth : 0);
}

int32_t DrawnAtlasTextWidth(const FontAtlas& atlas, const std::vector<uint8_t>& codes, bool shadow)
{
    // The drawn width advances a shadowed glyph by 1, so the same "ww" is 2w plus 2.
    return MeasureGlyphRuns(atlas, codes, shadow ? kAtlasShadowAdvance : 0).width;
}
