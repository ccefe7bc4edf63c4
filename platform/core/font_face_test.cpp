/*
 * Tests font matching and opened faces against the installed fonts: which family name comes back,
 * how requested heights become cell metrics, bold and two-level rendering, and reading table
 * bytes. Every face is opened through FontFace::Create, so the current text raster does the work,
 * and the default face must be installed.
 */
#include "platform/core/font_face.h"

#include "platform/core/internal/font_match.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kCmap = FontTableTag('c', 'm', 'a', 'p');

// Sets only name and height, so weight stays normal, slant upright and edges antialiased.
std::unique_ptr<FontFace> OpenFont(const std::string& name, int32_t height)
{
    FontSpec spec;
    spec.faceName = name;
    spec.height = height;
    return FontFace::Create(spec);
}

TEST(FontMatch, ActualFaceNameIsTheInstalledFamilyOrTheDefault)
{
    struct Case
    {
        const char* asked;
        const char* actual;
    };
    // A missing or empty name falls back to the default face, and a case-folded name comes back as
    // the font spells it.
    const Case cases[] = {
        {"DejaVu Sans", "DejaVu Sans"},
        {"dejavu SANS", "DejaVu Sans"}, // the font's own spelling comes back
        {"DejaVu Serif", "DejaVu Serif"},
        {"No Such Face Anywhere", kDefaultFontFace},
        {"", kDefaultFontFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const std::unique_ptr<FontFace> font = OpenFont(c.asked, 16);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->FaceName(), c.actual);
    }
}

TEST(FontMatch, MissingFamilyIsNotExact)
{
    // MatchFontFamily alone still answers with a substitute file but marks it not exact. Only
    // MatchFontSpec goes on to the default face.
    const std::optional<FontMatch> match = MatchFontFamily("No Such Face Anywhere", kFontWeightNormal, false);
    ASSERT_TRUE(match);
    EXPECT_FALSE(match->exact);
    EXPECT_FALSE(match->file.empty());
}

TEST(FontFace, PositiveHeightIsTheCellHeight)
{
    for (const int32_t height : {1, 11, 16, 20, 100}) {
        SCOPED_TRACE(height);
        const std::unique_ptr<FontFace> font = OpenFont(kDefaultFontFace, height);
        ASSERT_TRUE(font);
        const FontMetrics& metrics = font->Metrics();
        EXPECT_EQ(metrics.height, height);
        EXPECT_EQ(metrics.ascent + metrics.descent, height);
        EXPECT_GE(metrics.descent, 0);
    }
}

TEST(FontFace, NegativeHeightIsTheEmHeight)
{
    const std::unique_ptr<FontFace> font = OpenFont(kDefaultFontFace, -16);
    ASSERT_TRUE(font);
    const FontMetrics& metrics = font->Metrics();
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
    EXPECT_GT(metrics.height, 16); // the cell holds the accents above and the descenders below the em
    // At height -16 the em is 16 pixels, so internal leading is whatever the cell adds beyond it.
    EXPECT_EQ(metrics.internalLeading, metrics.height - 16);
}

TEST(FontFace, ZeroHeightTakesTheDefaultCell)
{
    const std::unique_ptr<FontFace> font = OpenFont(kDefaultFontFace, 0);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Metrics().height, FontFace::kDefaultCellHeight);
}

TEST(FontFace, BoldIsWider)
{
    FontSpec spec;
    spec.faceName = kDefaultFontFace;
    spec.height = 32;
    const std::unique_ptr<FontFace> regular = FontFace::Create(spec);
    spec.weight = kFontWeightBold;
    const std::unique_ptr<FontFace> bold = FontFace::Create(spec);
    ASSERT_TRUE(regular && bold);
    EXPECT_EQ(bold->FaceName(), kDefaultFontFace);
    // The same family is asked for at both weights, so a wider W shows that a heavier face was
    // used.
    EXPECT_GT(bold->Advance(U'W'), regular->Advance(U'W'));
}

TEST(FontFace, GlyphCoverageIsGreyWhenAntialiasedAndTwoLevelsWhenNot)
{
    for (const bool antialiased : {true, false}) {
        SCOPED_TRACE(antialiased);
        FontSpec spec;
        spec.height = 24;
        spec.antialiased = antialiased;
        const std::unique_ptr<FontFace> font = FontFace::Create(spec);
        ASSERT_TRUE(font);
        GlyphCoverage glyph;
        ASSERT_TRUE(font->RenderGlyph(U'O', glyph));
        ASSERT_EQ(glyph.coverage.size(), static_cast<size_t>(glyph.width) * glyph.rows);
        // Both modes must reach 255 somewhere. Only antialiased coverage may also hold values
        // strictly between 0 and 255.
        bool full = false;
        bool partial = false;
        for (const uint8_t value : glyph.coverage) {
            full |= value == 255;
            partial |= value != 0 && value != 255;
        }
        EXPECT_TRUE(full);
        EXPECT_EQ(partial, antialiased);
        // Drawing and measuring must agree on how far the pen moves.
        EXPECT_EQ(glyph.advance, font->Advance(U'O'));
    }
}

TEST(FontFace, GetFontDataReadsTablesAndCutsAtTheirEnd)
{
    const std::unique_ptr<FontFace> font = OpenFont(kDefaultFontFace, 16);
    ASSERT_TRUE(font);
    std::array<uint8_t, 4> header{};
    // The first four bytes of cmap are two big-endian 16-bit fields: version, then the count of
    // encoding records.
    ASSERT_EQ(font->GetFontData(kCmap, 0, header.data(), 4), 4);
    EXPECT_EQ(header[0] << 8 | header[1], 0); // table version
    EXPECT_GT(header[2] << 8 | header[3], 0); // encoding records

    std::array<uint8_t, 16> bytes{};
    const uint32_t missing = FontTableTag('z', 'z', 'z', 'z');
    EXPECT_EQ(font->GetFontData(missing, 0, bytes.data(), 4), FontDataSource::kNoData);

    const uint32_t head = FontTableTag('h', 'e', 'a', 'd');
    constexpr uint32_t kHeadSize = 54;
    // Near the table's end with 16 bytes asked: offset 52 copies the 2 left, offset 54 copies 0,
    // and offset 55 lies beyond the table and gives kNoData.
    EXPECT_EQ(font->GetFontData(head, kHeadSize - 2, bytes.data(), 16), 2);
    EXPECT_EQ(font->GetFontData(head, kHeadSize, bytes.data(), 16), 0);
    EXPECT_EQ(font->GetFontData(head, kHeadSize + 1, bytes.data(), 16), FontDataSource::kNoData);
    // The head table's magic number sits at offset 12.
    ASSERT_EQ(font->GetFontData(head, 12, bytes.data(), 4), 4);
    EXPECT_EQ(std::memcmp(bytes.data(), "\x5F\x0F\x3C\xF5", 4), 0);
}

} // namespace
