/*
 * Tests LLaserPreviewBitmap's loading, its on-demand decoding and its record format. Small PNG,
 * BMP and JPEG pictures are built with fixtures, and records made by Write or written by hand are
 * compared byte for byte. Recorded and ReadRecord round-trip a bitmap through an in-memory
 * archive. RecordOf writes a version-1 record as a show holds it, always tagged PNG, so Decode
 * must find any other type by itself. The cases cover the type taken from the extension, unknown
 * stored types, hostile counts, reading from a file and refusing oversized pictures.
 */
#include "show/l_laser_preview_bitmap.h"

#include "foundation/archives/archive_xstring.h"
#include "foundation/pictures/test_support/picture_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using fixtures::Bytes;

XAString AsString(const Bytes& bytes)
{
    // The length is passed explicitly, so the zero bytes inside a picture file stay in the string.
    return XAString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes Recorded(const LLaserPreviewBitmap& bitmap)
{
    LArchiveXString writer;
    writer.OpenWrite(256);
    bitmap.Write(writer);
    return fixtures::ArchiveBytes(writer);
}

// Reads a record into the bitmap; returns the archive's error text.
XAString ReadRecord(LLaserPreviewBitmap& bitmap, const Bytes& record)
{
    LArchiveXString reader;
    reader.OpenReadMemory(record.data(), static_cast<int32_t>(record.size()), false);
    bitmap.Read(reader);
    // An empty text means the read succeeded.
    return reader.Status().ErrorText();
}

Bytes SmallPng()
{
    fixtures::PngBuild png;
    png.rows = {{10, 20, 30}};
    return fixtures::WritePng(png);
}

Bytes SmallPalettisedBmp()
{
    fixtures::BmpBuild bmp;
    bmp.palette = {30, 20, 10, 0};
    bmp.coloursUsed = 1;
    // Every pixel uses palette index 0.
    bmp.pixels = {0, 0, 0, 0};
    return fixtures::BuildBmp(bmp);
}

// A picture record as a show or a parameter file holds it.
Bytes RecordOf(const char* name, const Bytes& bytes)
{
    LArchiveXString writer;
    writer.OpenWrite(256);
    writer.WriteVersion(1, 1);
    writer.WriteCounted(bytes.data(), static_cast<int32_t>(bytes.size()));
    writer.WriteString(XAString(name));
    // The record is always tagged PNG, so for "wide.bmp" or "wide.jpg" the PNG reader fails first
    // and the other readers are tried.
    writer.WriteCount(LLaserPreviewBitmap::kTypePng);
    for (int i = 0; i < LLaserPreviewBitmap::kParameterCount; ++i)
        writer.WriteFloat(1.0f);
    return fixtures::ArchiveBytes(writer);
}

const LLaserPreviewBitmap::Parameters kLoaderParameters = {1.0f, 1.0f, 0.0f, 0.0f, 1.0f};
// The bytes Write gives for kLoaderParameters: four bytes for each of the five floats, 20 in all.
const Bytes kLoaderParameterBytes = {0x3F, 0x80, 0, 0, 0x3F, 0x80, 0,    0,    0, 0,
                                     0,    0,    0, 0, 0,    0,    0x3F, 0x80, 0, 0};

// a is taken by value, so the result is a new vector and the caller's first operand is unchanged.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(LLaserPreviewBitmap, PngRecordsHaveVersionZeroAndNoType)
{
    const Bytes png = SmallPng();
    const XAString bytes = AsString(png);
    LLaserPreviewBitmap bitmap;
    ASSERT_FALSE(bitmap.Load("/some/folder/x.png", &bytes, kLoaderParameters).Failed());
    EXPECT_EQ(bitmap.Name(), "x.png");
    EXPECT_EQ(bitmap.Type(), LLaserPreviewBitmap::kTypePng);
    // The record is the version block 0, 0, the file-byte count, the bytes, the name with its
    // length 5, and then the parameters. There is no type, because PNG uses version 0. The count
    // is spelled as one byte, which only holds while the fixture stays small.
    const Bytes expect = Bytes{0, 0, static_cast<uint8_t>(png.size())} + png +
                         Bytes{5, 'x', '.', 'p', 'n', 'g'} + kLoaderParameterBytes;
    EXPECT_EQ(Recorded(bitmap), expect);
}

TEST(LLaserPreviewBitmap, OtherRecordsHaveVersionOneAndTheirType)
{
    const Bytes bmp = SmallPalettisedBmp();
    const XAString bytes = AsString(bmp);
    LLaserPreviewBitmap bitmap;
    // The upper-case extension still gives BMP.
    ASSERT_FALSE(bitmap.Load("p.DIB", &bytes, kLoaderParameters).Failed());
    EXPECT_EQ(bitmap.Type(), LLaserPreviewBitmap::kTypeBmp);
    const Bytes expect = Bytes{1, 1, static_cast<uint8_t>(bmp.size())} + bmp +
                         Bytes{5, 'p', '.', 'D', 'I', 'B', 2} + kLoaderParameterBytes;
    EXPECT_EQ(Recorded(bitmap), expect);

    LLaserPreviewBitmap back;
    EXPECT_TRUE(ReadRecord(back, expect).IsEmpty());
    EXPECT_EQ(back.Type(), LLaserPreviewBitmap::kTypeBmp);
    EXPECT_EQ(back.Name(), "p.DIB");
    EXPECT_EQ(back.FileBytes(), bytes);
    EXPECT_EQ(back.GetParameters(), kLoaderParameters);
    EXPECT_TRUE(back.Picture().IsEmpty()) << "decoded only when asked";
    const HImageRef& picture = back.Decode();
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(picture->Flags(), kImageTrueColour) << "converted to true colour";
    // Since every pixel uses index 0, the true-colour row repeats palette entry 0 as given.
    EXPECT_EQ(fixtures::PixelRows(*picture), (Bytes{30, 20, 10, 0}));
}

TEST(LLaserPreviewBitmap, AnEmptyRecordIsTheVersionBlockAndAZero)
{
    LLaserPreviewBitmap bitmap;
    EXPECT_EQ(Recorded(bitmap), (Bytes{0, 0, 0}));
    const XAString bytes = AsString(SmallPng());
    ASSERT_FALSE(bitmap.Load("a.png", &bytes, kLoaderParameters).Failed());
    // Read clears first, so the empty record wipes the picture loaded just before.
    EXPECT_TRUE(ReadRecord(bitmap, {0, 0, 0}).IsEmpty());
    EXPECT_TRUE(bitmap.FileBytes().IsEmpty());
    EXPECT_TRUE(bitmap.Name().IsEmpty());
    EXPECT_TRUE(bitmap.Picture().IsEmpty());
}

TEST(LLaserPreviewBitmap, APngNamedJpgIsFoundByTheOtherReaders)
{
    const Bytes png = SmallPng();
    // The record is version 0, so the name "x.jpg" sets JPEG. Decode's JPEG attempt fails, the PNG
    // reader succeeds, and Type is updated.
    const Bytes record = Bytes{0, 0, static_cast<uint8_t>(png.size())} + png +
                         Bytes{5, 'x', '.', 'j', 'p', 'g'} + kLoaderParameterBytes;
    LLaserPreviewBitmap bitmap;
    EXPECT_TRUE(ReadRecord(bitmap, record).IsEmpty());
    EXPECT_EQ(bitmap.Type(), LLaserPreviewBitmap::kTypeJpeg) << "from the name";
    ASSERT_FALSE(bitmap.Decode().IsEmpty());
    EXPECT_EQ(bitmap.Type(), LLaserPreviewBitmap::kTypePng);
}

TEST(LLaserPreviewBitmap, TypeFromTheNamesExtension)
{
    struct Case
    {
        const char* path;
        int32_t type;
    };
    const XAString bytes = AsString(SmallPng());
    // "dir.bmp/e" gives JPEG because only the last path component's extension counts;
    // "noextension" also gives JPEG.
    for (const Case c : {Case{"a.bmp", 2}, Case{"b.DiB", 2}, Case{"c.PNG", 0}, Case{"d.jpeg", 1},
                         Case{"noextension", 1}, Case{"dir.bmp/e", 1}}) {
        LLaserPreviewBitmap bitmap;
        // A single file byte 'z' is enough, because Read never decodes.
        const Bytes record = Bytes{0, 0, 1, 'z', static_cast<uint8_t>(std::strlen(c.path))} +
                             Bytes(c.path, c.path + std::strlen(c.path)) + kLoaderParameterBytes;
        EXPECT_TRUE(ReadRecord(bitmap, record).IsEmpty());
        EXPECT_EQ(bitmap.Type(), c.type) << c.path;
    }
}

TEST(LLaserPreviewBitmap, AnUnknownStoredTypeIsAnError)
{
    // A version-1 record whose stored type 7 lies outside 0 through 2.
    const Bytes record = Bytes{1, 1, 1, 'z', 5, 'x', '.', 'b', 'm', 'p', 7} + kLoaderParameterBytes;
    LLaserPreviewBitmap bitmap;
    EXPECT_EQ(ReadRecord(bitmap, record), "Incompatible format (481)!");
    EXPECT_EQ(bitmap.Type(), LLaserPreviewBitmap::kTypeBmp) << "from the name";
}

TEST(LLaserPreviewBitmap, HostileRecordsFailWithoutAllocating)
{
    LLaserPreviewBitmap bitmap;
    EXPECT_FALSE(ReadRecord(bitmap, {0, 0, 255, 0x7F, 0xFF, 0xFF, 0xFF, 1, 2}).IsEmpty()) << "2 GB of bytes";
    // After each failed count, FileBytes stays empty, because Read cleared first.
    EXPECT_TRUE(bitmap.FileBytes().IsEmpty());
    EXPECT_FALSE(ReadRecord(bitmap, {0, 0, 255, 0xFF, 0xFF, 0xFF, 0xFF}).IsEmpty()) << "negative count";
    EXPECT_FALSE(ReadRecord(bitmap, {2, 2, 0}).IsEmpty()) << "newer version";
    EXPECT_TRUE(bitmap.FileBytes().IsEmpty());
}

TEST(LLaserPreviewBitmap, LoadReadsTheFileAndRefusesWhatNoReaderReads)
{
    const std::string path = testing::TempDir() + "preview_bitmap_test.bmp";
    const Bytes bmp = SmallPalettisedBmp();
    // Writes the BMP to a temporary file so that Load with nullptr bytes has to read it.
    FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bmp.data(), 1, bmp.size(), out);
    std::fclose(out);
    LLaserPreviewBitmap bitmap;
    ASSERT_FALSE(bitmap.Load(path.c_str(), nullptr, kLoaderParameters).Failed());
    EXPECT_EQ(bitmap.Name(), "preview_bitmap_test.bmp");
    EXPECT_EQ(bitmap.FileBytes(), AsString(bmp));
    EXPECT_FALSE(bitmap.Picture().IsEmpty());

    const XAString junk("not a picture");
    // No reader accepts the junk, and none reports too large, so the generic text is returned and
    // the bytes are cleared.
    EXPECT_EQ(bitmap.Load("junk.png", &junk, kLoaderParameters).ErrorText(),
              "Can't read image! (invalid/unknown format)");
    EXPECT_TRUE(bitmap.FileBytes().IsEmpty());
    std::remove(path.c_str());
    // With the file removed, opening fails and Clear leaves the name empty.
    EXPECT_TRUE(bitmap.Load(path.c_str(), nullptr, kLoaderParameters).Failed());
    EXPECT_TRUE(bitmap.Name().IsEmpty());
}

// What a preview can show is bounded: a picture beyond it is refused from its header, whatever
// its file's size, or a JPEG is decoded at a scale that fits.
TEST(LLaserPreviewBitmap, PicturesBeyondWhatAPreviewShowsAreRefusedOrScaledDown)
{
    const int32_t side = LLaserPreviewBitmap::kLargestSide;
    const std::string tooLarge =
        "Picture larger than " + std::to_string(side) + " x " + std::to_string(side) + " pixels!";
    fixtures::BmpBuild wideBmp;
    wideBmp.bitCount = 24;
    wideBmp.width = side + 1;
    struct Case
    {
        const char* name;
        Bytes bytes;
        // The picture's sides; 0: refused.
        int32_t width;
        int32_t height;
    } cases[] = {
        {"bomb.png", fixtures::WriteUniformGreyPng(16384, 16384, 128), 0, 0},
        {"wide.png", fixtures::WriteUniformGreyPng(side + 1, 1, 128), 0, 0},
        {"high.png", fixtures::WriteUniformGreyPng(1, side + 1, 128), 0, 0},
        {"wide.bmp", fixtures::BuildBmp(wideBmp), 0, 0},
        {"largest.png", fixtures::WriteUniformGreyPng(side, 2, 128), side, 2},
        {"wide.jpg", fixtures::WriteJpeg(2 * side, 16, 3, JCS_RGB, fixtures::SmoothRgb(2 * side, 16)), side,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XAString bytes = AsString(c.bytes);
        LLaserPreviewBitmap loaded;
        const CError error = loaded.Load(c.name, &bytes, kLoaderParameters);
        // The same bytes from a show or a parameter file, decoded when shown; the record keeps them.
        LLaserPreviewBitmap recorded;
        // Reading the record succeeds even for refused pictures, because Read does not decode.
        ASSERT_EQ(ReadRecord(recorded, RecordOf(c.name, c.bytes)), "");
        const HImageRef& decoded = recorded.Decode();
        EXPECT_EQ(recorded.FileBytes(), bytes);
        if (c.width == 0) {
            EXPECT_EQ(error.ErrorText(), tooLarge.c_str());
            EXPECT_TRUE(loaded.FileBytes().IsEmpty());
            EXPECT_TRUE(decoded.IsEmpty());
            // The refusal shows up in DecodeError while FileBytes keep the bytes.
            EXPECT_EQ(recorded.DecodeError().ErrorText(), tooLarge.c_str());
            continue;
        }
        ASSERT_FALSE(error.Failed()) << error.ErrorText().CStr();
        // Both the loaded picture and the recorded picture must come out at the same size.
        for (const HImageRef* picture : {&loaded.Picture(), &decoded}) {
            ASSERT_FALSE(picture->IsEmpty());
            EXPECT_EQ((*picture)->Width(), c.width);
            EXPECT_EQ((*picture)->Height(), c.height);
        }
        EXPECT_FALSE(recorded.DecodeError().Failed());
    }
}

} // namespace
