/*
 * Tests the picture clipboard against an in-memory clipboard installed for each test. They cover a
 * round trip as a DIB, foreign BMP, PNG and JPEG data, the error texts, that the clipboard is
 * always left closed, and the GUI-thread check.
 */
#include "foundation/pictures/h_image.h"
#include "foundation/pictures/test_support/picture_fixtures.h"
#include "platform/core/clipboard.h"
#include "platform/core/clipboard_memory.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using fixtures::Bytes;

class ImageClipboard : public testing::Test
{
  protected:
    MemoryClipboard clipboard;
    // Declared after `clipboard`, so it ends before the clipboard it installs is destroyed.
    ScopedClipboardService use_{&clipboard};
};

TEST_F(ImageClipboard, APictureGoesAcrossAsADib)
{
    const Bytes pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    // 1 pixel wide and 2 rows high, 4 bytes a row.
    const HImageRef image = HImageFromData(nullptr, 1, 2, 2, kImageTrueColour, 0, nullptr, pixels.data());
    ASSERT_FALSE(image->ToClipboard().Failed());
    EXPECT_FALSE(clipboard.IsOpen());
    ClipboardPicture held;
    clipboard.Open();
    ASSERT_TRUE(clipboard.GetPicture(held));
    clipboard.Close();
    EXPECT_EQ(held.format, ClipboardPictureFormat::Dib);
    // The first byte is the low byte of the info header size, 40: no 14-byte file header comes
    // first.
    EXPECT_EQ(held.bytes[0], 40) << "a packed DIB starts with its info header";

    HImageRef back;
    ASSERT_FALSE(HImage::FromClipboard(back, "pasted", true, false).Failed());
    ASSERT_FALSE(back.IsEmpty());
    // The name comes from the FromClipboard call, not from the clipboard.
    EXPECT_EQ(back->GetName(), "pasted");
    EXPECT_EQ(fixtures::PixelRows(*back), pixels);
    EXPECT_FALSE(clipboard.IsOpen());
}

TEST_F(ImageClipboard, ForeignFilesAreReadByTheirOwnReaders)
{
    fixtures::PngBuild png;
    png.rows = {{10, 20, 30}};
    const Bytes jpeg = fixtures::WriteJpeg(8, 8, 3, JCS_RGB, Bytes(8 * 8 * 3, 200));
    fixtures::BmpBuild bmp;
    bmp.bitCount = 24;
    bmp.pixels = {1, 2, 3, 0};
    struct Case
    {
        ClipboardPictureFormat format;
        Bytes bytes;
        int32_t width;
    };
    // Each case is read with true colour asked for, and it must come back true colour with the
    // width of its source.
    for (const Case& c : {Case{ClipboardPictureFormat::Png, fixtures::WritePng(png), 1},
                          Case{ClipboardPictureFormat::Jpeg, jpeg, 8},
                          Case{ClipboardPictureFormat::Bmp, fixtures::BuildBmp(bmp), 1}}) {
        clipboard.PutPicture({c.format, c.bytes});
        HImageRef image;
        const CError status = HImage::FromClipboard(image, nullptr, true, false);
        ASSERT_FALSE(status.Failed()) << status.ErrorText().CStr();
        ASSERT_FALSE(image.IsEmpty());
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_TRUE(image->IsTrueColour());
    }
}

TEST_F(ImageClipboard, FailuresHaveTheirTexts)
{
    // The target starts out holding a picture, to show that a failed read empties it.
    HImageRef image = HImage::Create(nullptr, 1, 1, true, false);
    EXPECT_EQ(HImage::FromClipboard(image, nullptr, true, false).ErrorText(), "No bitmap on Clipboard!");
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_FALSE(clipboard.IsOpen());

    // A DIB of 5 bytes is far shorter than its info header.
    clipboard.PutPicture({ClipboardPictureFormat::Dib, {40, 0, 0, 0, 1}});
    EXPECT_TRUE(HImage::FromClipboard(image, nullptr, true, false).Failed());
    clipboard.PutPicture({ClipboardPictureFormat::Png, {1, 2, 3}});
    EXPECT_EQ(HImage::FromClipboard(image, nullptr, true, false).ErrorText(), "Read error (PNG1)!");

    const HImageRef picture = HImage::Create(nullptr, 1, 1, true, false);
    // A failed put must still leave the clipboard closed.
    clipboard.SetPutFails(true);
    EXPECT_EQ(picture->ToClipboard().ErrorText(), "Can not put bitmap to Clipboard!");
    EXPECT_FALSE(clipboard.IsOpen());
    // An open failure gives the same text in both directions.
    clipboard.SetOpenFails(true);
    EXPECT_EQ(picture->ToClipboard().ErrorText(), "Can not open Clipboard!");
    EXPECT_EQ(HImage::FromClipboard(image, nullptr, true, false).ErrorText(), "Can not open Clipboard!");
}

TEST_F(ImageClipboard, UseOffTheGuiThreadEndsTheProgramNamingIt)
{
    const Bytes pixels = {1, 2, 3, 0};
    const HImageRef image = HImageFromData(nullptr, 1, 1, 2, kImageTrueColour, 0, nullptr, pixels.data());
    // The check ends the program with a message naming the caller, so the test expects death.
    EXPECT_DEATH(std::thread([&] { image->ToClipboard(); }).join(),
                 "not on the GUI thread: HImage::ToClipboard");
}

} // namespace
