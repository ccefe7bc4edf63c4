/*
 * Each test writes a PNG in memory with the fixtures' libpng writer and decodes it through
 * LPngReader. Most tests read it through an in-memory archive. The results are checked as bytes,
 * four to a pixel in the order blue, green, red, fourth byte. A table of known answers covers each
 * colour type, bit depth, transparency, background and interlacing. Separate tests cover gamma
 * correction, failures that must leave the caller's picture alone, and reading by file name.
 */
#include "foundation/archives/archive_xstring.h"
#include "foundation/pictures/png_reader.h"
#include "foundation/pictures/test_support/picture_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using fixtures::Bytes;
using fixtures::PngBuild;

// The archive's error text is captured apart from the returned status, because a failing read can
// leave its error on the archive as well.
struct PngResult
{
    CError status;
    HImageRef image;
    XAString archiveError;
};

// The file name is null, so Read takes the archive path. The archive's status is read only after
// Read returns, so it shows whatever the reader left on it.
PngResult ReadPng(const Bytes& file, bool keepAlpha)
{
    LArchiveXString archive;
    archive.OpenReadMemory(file.data(), static_cast<int32_t>(file.size()), false);
    PngResult result;
    result.status = LPngReader(keepAlpha).Read(nullptr, &archive, result.image);
    result.archiveError = archive.Status().ErrorText();
    return result;
}

// One row of RGBA samples, so the width is the byte count divided by four; for example,
// {1,2,3,0,4,5,6,255} is two pixels.
PngBuild Rgba(Bytes row)
{
    PngBuild b;
    b.width = static_cast<uint32_t>(row.size() / 4);
    b.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    b.rows = {std::move(row)};
    return b;
}

// The width is passed in because packed samples below eight bits do not give it from the byte
// count: one byte of 1-bit grey holds up to eight pixels.
PngBuild Grey(int bits, Bytes row, uint32_t width)
{
    PngBuild b;
    b.width = width;
    b.bitDepth = bits;
    b.colourType = PNG_COLOR_TYPE_GRAY;
    b.rows = {std::move(row)};
    return b;
}

// Three colours at two bits an index. The byte 0b00011000 holds, high bits first, the fields 00,
// 01, 10 and a padding 00. The transparency table gives index 0 alpha 255 and index 1 alpha 0.
// Index 2 has no entry, so in PNG it is opaque, which is why the kept case expects 255, 0, 255.
PngBuild Palette(bool transparent)
{
    PngBuild b;
    b.width = 3;
    b.bitDepth = 2;
    b.colourType = PNG_COLOR_TYPE_PALETTE;
    b.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    if (transparent)
        b.transparentIndices = {255, 0};
    b.rows = {{0b00011000}}; // indices 0, 1, 2
    return b;
}

// The fields are index, red, green, blue and grey, so this background is pure red, and a fully
// transparent pixel over it decodes to blue 0, green 0, red 255.
const png_color_16 kRedBackground{0, 255, 0, 0, 0};
// Grey level 5 is the transparent level, so a pixel of 5 is replaced by the background and a pixel
// of 6 is kept.
const png_color_16 kGreyTransparent{0, 0, 0, 0, 5};

// keepAlpha is passed to the reader. flags and pixels are the expected HImage flags and the
// unpadded pixel bytes.
struct Case
{
    const char* what;
    PngBuild build;
    bool keepAlpha;
    uint32_t flags;
    Bytes pixels; // blue, green, red, fourth byte
};

class PngKnownAnswers : public testing::TestWithParam<Case>
{
};

// WordsPerLine is expected to be exactly twice the width for every case. A picture read from an
// archive is expected to carry no name.
TEST_P(PngKnownAnswers, DecodeToFourBytesAPixel)
{
    const Case& c = GetParam();
    const Bytes file = fixtures::WritePng(c.build);
    ASSERT_FALSE(file.empty());
    const PngResult result = ReadPng(file, c.keepAlpha);
    ASSERT_FALSE(result.status.Failed()) << result.status.ErrorText().CStr();
    ASSERT_FALSE(result.image.IsEmpty());
    EXPECT_EQ(result.image->Flags(), c.flags);
    EXPECT_EQ(result.image->WordsPerLine(), 2 * static_cast<int32_t>(c.build.width));
    EXPECT_TRUE(result.image->GetName().IsEmpty());
    EXPECT_EQ(fixtures::PixelRows(*result.image), c.pixels);
}

// Takes its build by value and applies a captureless lambda, which converts to the function
// pointer, so a table entry can adjust a default build inline.
PngBuild With(PngBuild b, void (*change)(PngBuild&))
{
    change(b);
    return b;
}

// Tests are named by index because the labels contain spaces. In the grey cases, samples are
// scaled up to eight bits. Two bits 11, 10, 01, 00 give 255, 170, 85, 0. Four bits 0x1 and 0xF
// give 17 and 255. Sixteen-bit grey 0xABCD keeps its high byte 0xAB.
INSTANTIATE_TEST_SUITE_P(
    Formats, PngKnownAnswers,
    testing::Values(
        Case{"RGB",
             With({},
                  [](PngBuild& b) {
                      // Samples 1,2,3 come back as 3,2,1 because the output order is blue, green,
                      // red. The fourth byte is 0 when no alpha is kept.
                      b.width = 2, b.rows = {{1, 2, 3, 4, 5, 6}};
                  }),
             false,
             kImageTrueColour,
             {3, 2, 1, 0, 6, 5, 4, 0}},
        Case{"RGB kept: no alpha",
             With({},
                  [](PngBuild& b) {
                      // keepAlpha does not add the alpha flag to a picture that has no alpha
                      // channel.
                      b.rows = {{1, 2, 3}};
                  }),
             true,
             kImageTrueColour,
             {3, 2, 1, 0}},
        Case{"RGBA kept",
             Rgba({1, 2, 3, 0, 4, 5, 6, 255}),
             true,
             kImageTrueColour | kImageAlpha,
             {3, 2, 1, 0, 6, 5, 4, 255}},
        Case{"RGBA over the default background",
             Rgba({1, 2, 3, 0, 4, 5, 6, 255}),
             false,
             kImageTrueColour,
             {254, 255, 255, 0, 6, 5, 4, 0}},
        Case{"RGBA over its own background",
             With(Rgba({1, 2, 3, 0}), [](PngBuild& b) { b.background = &kRedBackground; }),
             false,
             kImageTrueColour,
             {0, 0, 255, 0}},
        Case{"16-bit RGBA over the default background",
             With(Rgba({}),
                  [](PngBuild& b) {
                      // At 16 bits, each sample is two big-endian bytes.
                      b.width = 2, b.bitDepth = 16;
                      // The first pixel has alpha 0, so it becomes the default background. The
                      // second has alpha 0xFFFF and keeps the high bytes 0x12, 0x56, 0x9A,
                      // reversed into blue-first order.
                      b.rows = {{0, 1, 0, 2, 0, 3, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF}};
                  }),
             false,
             kImageTrueColour,
             {255, 255, 255, 0, 0x9A, 0x56, 0x12, 0}},
        Case{"palette",
             Palette(false),
             false,
             kImageTrueColour,
             {30, 20, 10, 0, 60, 50, 40, 0, 90, 80, 70, 0}},
        Case{"palette with transparency kept",
             Palette(true),
             true,
             kImageTrueColour | kImageAlpha,
             {30, 20, 10, 255, 60, 50, 40, 0, 90, 80, 70, 255}},
        Case{"palette with transparency composited",
             Palette(true),
             false,
             kImageTrueColour,
             {30, 20, 10, 0, 254, 255, 255, 0, 90, 80, 70, 0}},
        Case{"grey 1 bit", Grey(1, {0b10000000}, 2), false, kImageTrueColour, {255, 255, 255, 0, 0, 0, 0, 0}},
        Case{"grey 2 bits",
             Grey(2, {0b11100100}, 4),
             false,
             kImageTrueColour,
             {255, 255, 255, 0, 170, 170, 170, 0, 85, 85, 85, 0, 0, 0, 0, 0}},
        Case{"grey 4 bits", Grey(4, {0x1F}, 2), false, kImageTrueColour, {17, 17, 17, 0, 255, 255, 255, 0}},
        Case{"grey 8 bits", Grey(8, {7}, 1), false, kImageTrueColour, {7, 7, 7, 0}},
        Case{"grey 16 bits", Grey(16, {0xAB, 0xCD}, 1), false, kImageTrueColour, {0xAB, 0xAB, 0xAB, 0}},
        Case{"grey with a transparent level",
             With(Grey(8, {5, 6}, 2), [](PngBuild& b) { b.transparent = &kGreyTransparent; }),
             false,
             kImageTrueColour,
             {254, 255, 255, 0, 6, 6, 6, 0}},
        Case{"grey-alpha kept",
             With(Grey(8, {9, 128}, 1), [](PngBuild& b) { b.colourType = PNG_COLOR_TYPE_GRAY_ALPHA; }),
             true,
             kImageTrueColour | kImageAlpha,
             {9, 9, 9, 128}},
        Case{"grey-alpha over the default background",
             With(Grey(8, {9, 0}, 1), [](PngBuild& b) { b.colourType = PNG_COLOR_TYPE_GRAY_ALPHA; }),
             false,
             kImageTrueColour,
             {254, 255, 255, 0}},
        Case{"16-bit RGB",
             With({},
                  [](PngBuild& b) {
                      // Big-endian 16-bit samples 0x0100, 0x0200 and 0x0300 reduce to their high
                      // bytes 1, 2, 3.
                      b.bitDepth = 16, b.rows = {{1, 0, 2, 0, 3, 0}};
                  }),
             false,
             kImageTrueColour,
             {3, 2, 1, 0}},
        Case{"interlaced",
             With({},
                  [](PngBuild& b) {
                      // In an Adam7-interlaced picture the rows are stored out of order. The
                      // expected bytes, in the original row order, show the passes are put back
                      // together.
                      b.width = 3, b.height = 3, b.interlaced = true;
                      b.rows = {{1, 1, 1, 2, 2, 2, 3, 3, 3},
                                {4, 4, 4, 5, 5, 5, 6, 6, 6},
                                {7, 7, 7, 8, 8, 8, 9, 9, 9}};
                  }),
             false,
             kImageTrueColour,
             {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0, 4, 4, 4, 0, 5, 5,
              5, 0, 6, 6, 6, 0, 7, 7, 7, 0, 8, 8, 8, 0, 9, 9, 9, 0}}),
    [](const auto& info) { return std::to_string(info.index); });

// Without a gAMA chunk the sample is left alone. With a gamma of 1.0 the stored value is linear
// and is raised toward the display, so 128 becomes about 186. With 1/2.2 the file already matches,
// so 128 stays within one.
TEST(LPngReader, AGammaChunkIsCorrectedForTheScreen)
{
    PngBuild b = Grey(8, {128}, 1);
    const PngResult plain = ReadPng(fixtures::WritePng(b), false);
    b.gamma = 1.0;
    const PngResult linear = ReadPng(fixtures::WritePng(b), false);
    b.gamma = 1 / 2.2;
    const PngResult matched = ReadPng(fixtures::WritePng(b), false);
    ASSERT_FALSE(plain.image.IsEmpty() || linear.image.IsEmpty() || matched.image.IsEmpty());
    EXPECT_EQ(fixtures::PixelRows(*plain.image)[0], 128);
    EXPECT_NEAR(fixtures::PixelRows(*linear.image)[0], 186, 1) << "255 x (128 / 255)^(1 / 2.2)";
    EXPECT_NEAR(fixtures::PixelRows(*matched.image)[0], 128, 1);
}

// Each bad file is read into a 1x1 target whose handle is recorded first. The test then expects
// the error text, an error on the archive, and the same handle afterwards.
TEST(LPngReader, FailuresKeepTheTarget)
{
    PngBuild b;
    b.rows = {{1, 2, 3}};
    const Bytes good = fixtures::WritePng(b);
    struct Bad
    {
        const char* what;
        Bytes file;
        const char* text;
    };
    // In this file, bytes 29 to 32 are the IHDR chunk's CRC, after the 8-byte signature and the
    // chunk's length, type and 13 data bytes. Flipping byte 30 damages the header check.
    Bytes badCrc = good;
    badCrc[30] ^= 0xFF;
    // One pixel wider than kImageMaxSide. The reader's default largestSide is kImageMaxSide, so
    // the picture is refused at its header, before its row is decoded.
    PngBuild wide;
    wide.width = kImageMaxSide + 1;
    wide.rows = {Bytes(3 * wide.width, 0)};
    // The error texts are compared exactly, punctuation included. Dropping the last 20 bytes
    // removes the 12-byte IEND chunk and part of the image data.
    for (const Bad& bad : {Bad{"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}, "Read error (PNG1)!"},
                           Bad{"signature only", Bytes(good.begin(), good.begin() + 8), "Read error! (PNG5)"},
                           Bad{"cut short", Bytes(good.begin(), good.end() - 20), "Read error! (PNG5)"},
                           Bad{"damaged header", badCrc, "Read error! (PNG5)"},
                           Bad{"too wide", fixtures::WritePng(wide), kImageTooLargeText}}) {
        LArchiveXString archive;
        archive.OpenReadMemory(bad.file.data(), static_cast<int32_t>(bad.file.size()), false);
        HImageRef image = HImage::Create(nullptr, 1, 1, true, false);
        const int32_t before = image.GetHandle();
        LPngReader reader(false);
        const CError status = reader.Read(nullptr, &archive, image);
        EXPECT_EQ(status.ErrorText(), bad.text) << bad.what;
        // The archive must report a failure too, not only the returned status.
        EXPECT_TRUE(archive.HasError()) << bad.what;
        EXPECT_EQ(image.GetHandle(), before) << bad.what;
        // The same reader reads the next picture.
        LArchiveXString next;
        next.OpenReadMemory(good.data(), static_cast<int32_t>(good.size()), false);
        EXPECT_FALSE(reader.Read(nullptr, &next, image).Failed()) << bad.what;
        // A successful read replaces the target, so its handle changes.
        EXPECT_NE(image.GetHandle(), before);
    }
}

// With no archive, Read opens the file by name, and the expected texts show that a missing file
// and a non-PNG file get separate codes.
TEST(LPngReader, ByNameFailuresHaveTheirOwnTexts)
{
    const std::string path = testing::TempDir() + "png_reader_test.png";
    HImageRef image;
    // Expects that no file exists at the path yet.
    EXPECT_EQ(LPngReader(false).Read(path.c_str(), nullptr, image).ErrorText(), "Read error (PNG1)!");
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fputs("not a png at all", out);
    std::fclose(out);
    EXPECT_EQ(LPngReader(false).Read(path.c_str(), nullptr, image).ErrorText(), "Read error (PNG2)!");
    PngBuild b;
    b.rows = {{1, 2, 3}};
    const Bytes good = fixtures::WritePng(b);
    out = std::fopen(path.c_str(), "wb");
    std::fwrite(good.data(), 1, good.size(), out);
    std::fclose(out);
    // keepAlpha is true here, but an RGB picture still reads with fourth byte 0.
    EXPECT_FALSE(LPngReader(true).Read(path.c_str(), nullptr, image).Failed());
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(fixtures::PixelRows(*image), (Bytes{3, 2, 1, 0}));
    std::remove(path.c_str());
}

} // namespace
