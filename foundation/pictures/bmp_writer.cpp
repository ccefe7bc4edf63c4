/*
 * Writes an HImage as a BMP file into an archive, either to any archive through WriteBmp or to a
 * named file through SaveBmp. Palettised pictures are coded as RLE8 behind a full 256-entry
 * palette. True-colour pictures become uncompressed 24-bit rows, or 32-bit rows when they carry
 * alpha, and a 555 picture is first converted to true colour. The RLE path encodes every row
 * twice: a counting pass gives the sizes the headers need, and a second pass writes the same
 * codes. SaveBmp writes a temporary file beside the target, syncs it and renames it over the
 * target, removing the temporary file on any failure.
 */
#include "foundation/archives/archive_base.h"
#include "foundation/archives/archive_file.h"
#include "foundation/files/file_sync.h"
#include "foundation/pictures/bmp_header.h"
#include "foundation/pictures/h_image.h"
#include "foundation/pictures/internal/bmp_rle.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The palette is always written as 256 four-byte entries (1024 bytes), however many the picture
// has.
constexpr int32_t kPaletteEntries = 256;
// 54 bytes, as the tests expect: the pixel offset of a picture without palette.
constexpr int32_t kHeadersBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
// mkstemp needs the template to end in six X's, which it replaces in place.
constexpr const char* kTemporarySuffix = ".XXXXXX";

// The pixels as stored: bottom row first, 24-bit rows as blue, green, red and zero padding,
// 32-bit rows as they are.
void WriteTrueColourRows(const HImage& image, const uint8_t* pixels, int32_t bitCount, int32_t rowBytes,
                         uint8_t* row, LArchiveBase& archive)
{
    // Stops at the first archive error, so a failed write is not followed by more rows.
    for (int32_t r = image.Height() - 1; r >= 0 && !archive.HasError(); --r) {
        const uint8_t* in = pixels + static_cast<int64_t>(r) * image.Pitch();
        // With alpha the stored row is 4 bytes a pixel, the same layout as the picture's row, so
        // it goes out unchanged.
        if (bitCount == 32) {
            archive.WriteBlock(in, rowBytes);
            continue;
        }
        // Only the bytes past 3 x width are padding; clearing the whole row keeps them zero.
        std::fill(row, row + rowBytes, uint8_t{0});
        // Drops the fourth byte of each source pixel: a 2-pixel row gives 6 bytes plus 2 of
        // padding, 8 in all.
        for (int32_t i = 0; i < image.Width(); ++i, in += 4) {
            row[3 * i] = in[0];
            row[3 * i + 1] = in[1];
            row[3 * i + 2] = in[2];
        }
        archive.WriteBlock(row, rowBytes);
    }
}

// RLE8 rows, bottom row first, the last one ending the picture. The first pass only counts, so
// that the headers can carry the coded size without seeking back.
int64_t EncodeRows(const HImage& image, const uint8_t* pixels, uint8_t* coded, LArchiveBase* archive)
{
    int64_t total = 0;
    for (int32_t r = image.Height() - 1; r >= 0; --r) {
        const uint8_t* in = pixels + static_cast<int64_t>(r) * image.Pitch();
        // `coded` must hold Rle8RowBound(width) bytes, the most one row can take.
        const int32_t n = EncodeRle8Row(in, image.Width(), coded, r == 0);
        if (archive)
            archive->WriteBlock(coded, n);
        total += n;
    }
    return total;
}

// Entries past PaletteCount, or all 256 when there is no palette block, stay zero, and each
// entry's fourth byte is zero. An entry {zero 0, red 1, green 2, blue 3} is stored as 3, 2, 1, 0.
void WritePalette(const HImage& image, LArchiveBase& archive)
{
    uint8_t bytes[4 * kPaletteEntries] = {};
    const HMemRef palette = image.LockPalette();
    const auto* entries = palette.As<const HImagePaletteEntry>();
    const int32_t n = entries ? std::min(image.PaletteCount(), kPaletteEntries) : 0;
    for (int32_t i = 0; i < n; ++i) {
        bytes[4 * i] = entries[i].blue;
        bytes[4 * i + 1] = entries[i].green;
        bytes[4 * i + 2] = entries[i].red;
    }
    archive.WriteBlock(bytes, sizeof bytes);
}

void WriteHeaders(const HImage& image, int32_t bitCount, int32_t compression, int32_t paletteEntries,
                  int32_t imageSize, LArchiveBase& archive)
{
    // For RLE8 the offset is 54 + 1024 = 1078, and 12 coded bytes make a file size of 1090. For
    // true colour the offset is 54 alone.
    const int32_t pixelOffset = kHeadersBytes + 4 * paletteEntries;
    uint8_t fileBytes[kBmpFileHeaderBytes];
    StoreBmpFileHeader(
        {kBmpMagic, static_cast<uint32_t>(pixelOffset + imageSize), static_cast<uint32_t>(pixelOffset)},
        fileBytes);
    BmpInfoHeader info;
    info.headerSize = kBmpInfoHeaderBytes;
    info.width = image.Width();
    info.height = image.Height();
    info.planes = 1;
    info.bitCount = bitCount;
    info.compression = compression;
    info.imageSize = imageSize;
    info.xPixelsPerMetre = kBmpPixelsPerMetre;
    info.yPixelsPerMetre = kBmpPixelsPerMetre;
    info.coloursUsed = paletteEntries;
    info.coloursImportant = paletteEntries;
    uint8_t infoBytes[kBmpInfoHeaderBytes];
    StoreBmpInfoHeader(info, infoBytes);
    archive.WriteBlock(fileBytes, kBmpFileHeaderBytes);
    archive.WriteBlock(infoBytes, kBmpInfoHeaderBytes);
}

bool WritePalettised(const HImage& image, const uint8_t* pixels, LArchiveBase& archive)
{
    // Holds one coded row at a time; it is reused for every row in both passes.
    std::unique_ptr<uint8_t[]> coded(new (std::nothrow)
                                         uint8_t[static_cast<size_t>(Rle8RowBound(image.Width()))]);
    if (!coded) {
        archive.Status().SetOutOfMemory();
        return false;
    }
    const int64_t codedBytes = EncodeRows(image, pixels, coded.get(), nullptr);
    // Rounds up to whole 4-byte words: 13 coded bytes become 16, while 12 stay 12.
    const int64_t padded = (codedBytes + 3) / 4 * 4;
    // Keeps the file size, offset plus padded data, within the headers' 32-bit fields.
    if (padded > INT32_MAX - kHeadersBytes - 4 * kPaletteEntries) {
        archive.Status().SetError(kArchiveTooLargeText, 0);
        return false;
    }
    WriteHeaders(image, 8, kBmpRle8, kPaletteEntries, static_cast<int32_t>(padded), archive);
    WritePalette(image, archive);
    // The second pass gets the same inputs as the first, so it writes exactly codedBytes bytes.
    EncodeRows(image, pixels, coded.get(), &archive);
    const uint8_t zeros[4] = {};
    // Between 0 and 3 zero bytes, to reach the size the headers announced.
    archive.WriteBlock(zeros, static_cast<int32_t>(padded - codedBytes));
    return !archive.HasError();
}

bool WriteTrueColour(const HImage& image, const uint8_t* pixels, LArchiveBase& archive)
{
    const int32_t bitCount = image.Flags() & kImageAlpha ? 32 : 24;
    // Computed in 64 bits. A 2-pixel row at 24 bits is 8 bytes.
    const int64_t rowBytes = BmpRowBytes(bitCount, image.Width());
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[static_cast<size_t>(rowBytes)]);
    if (!row) {
        archive.Status().SetOutOfMemory();
        return false;
    }
    WriteHeaders(image, bitCount, kBmpRgb, 0, static_cast<int32_t>(rowBytes * image.Height()), archive);
    WriteTrueColourRows(image, pixels, bitCount, static_cast<int32_t>(rowBytes), row.get(), archive);
    return !archive.HasError();
}

} // namespace

bool HImage::WriteBmp(LArchiveBase& archive) const
{
    // Neither true colour nor palettised means 555. Convert yields a true-colour copy, so the
    // recursive call takes the true-colour path.
    if (!IsPalettised() && !IsTrueColour()) {
        const HImageRef converted = Convert();
        if (converted.IsEmpty()) {
            archive.Status().SetOutOfMemory();
            return false;
        }
        return converted->WriteBmp(archive);
    }
    // A pixel block that cannot be locked is reported as out of memory.
    const HMemRef pixels = LockPixels();
    if (!pixels.GetData()) {
        archive.Status().SetOutOfMemory();
        return false;
    }
    if (IsPalettised())
        return WritePalettised(*this, pixels.As<const uint8_t>(), archive);
    return WriteTrueColour(*this, pixels.As<const uint8_t>(), archive);
}

CError HImage::SaveBmp(const char* path) const
{
    // For a symbolic link, as the tests show, this is the file it names, so the link itself stays.
    const XAString target = ReplacementTarget(path);
    const char* fileName = target.CStr();
    std::string temporary = std::string(fileName) + kTemporarySuffix;
    char* name = temporary.data();
    // The temporary file lies in the target's folder, so the rename below stays within one file
    // system.
    const int handle = ::mkstemp(name);
    if (handle < 0) {
        CError error;
        error.FromSystemCode(errno);
        return error;
    }
    ::fchmod(handle, ReplacementFileMode(fileName));
    LArchiveFile file;
    file.Attach(handle, true, true);
    // Its result is not needed: every failure, including an allocation failure, is read from the
    // archive status below.
    WriteBmp(file);
    file.Flush();
    // The data is synced to disk before the rename, so a crash cannot leave the target naming a
    // file whose contents are missing.
    if (!file.HasError() && SyncFileHandle(handle) != 0)
        file.SetSystemError();
    file.Close();
    CError status = file.Status();
    // rename replaces the target in one step, so readers see either the old file or the new one.
    // When the target is a directory that is not empty, the rename fails.
    if (!status.Failed() && std::rename(name, fileName) != 0)
        status.FromSystemCode(errno);
    // On failure the temporary file is removed, leaving the folder as it was.
    if (status.Failed())
        ::unlink(name);
    else
        SyncFolderOf(fileName);
    return status;
}
