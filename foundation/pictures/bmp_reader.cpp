/*
 * Decodes a BMP/DIB from an archive into an HImage in one forward pass. BmpReader reads the
 * headers, then a palette for 8 bits or fewer or the masks for 16-bit bit fields. It skips to the
 * pixel offset and reads stored or RLE-coded rows into one pixel block in the target format
 * ChooseTarget picked. consumed_ counts the bytes taken so far, so palette and masks never read
 * past the pixel offset. Each refusal sets the archive's status and yields an empty image, and
 * ReadBmp reports through that status.
 */
#include "foundation/archives/archive_base.h"
#include "foundation/archives/archive_file.h"
#include "foundation/pictures/bmp_header.h"
#include "foundation/pictures/h_image.h"
#include "foundation/pictures/internal/bmp_rle.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr const char* kNotBmpText = "Not a valid BMP/DIB file!";
constexpr const char* kUnsupportedRleText = "Unsupported format (BI_RLE4/8)!";
constexpr const char* kUnknownCompressionText = "Unknown/unsupported format (biCompression)!";
// Bit 15 of the red mask is set in the 5-6-5 red mask 0xF800 and clear in the 5-5-5 one 0x7C00.
constexpr uint32_t k565RedTopBit = 0x8000;
constexpr int32_t kMaxPaletteBits = 8;

bool DepthSupported(int32_t bits)
{
    switch (bits) {
    case 1:
    case 4:
    case 8:
    case 15:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

// 1- and 4-bit rows: one index byte a pixel, most significant bits first.
void UnpackRow(const uint8_t* in, int32_t width, int32_t bits, uint8_t* out)
{
    // Example: 4 bits gives two pixels per byte and mask 0xF; pixel 0 shifts by 4 and pixel 1 by
    // 0.
    const int perByte = 8 / bits;
    const uint8_t mask = static_cast<uint8_t>((1 << bits) - 1);
    for (int32_t i = 0; i < width; ++i) {
        const int shift = 8 - bits * (i % perByte + 1);
        out[i] = static_cast<uint8_t>(in[i / perByte] >> shift & mask);
    }
}

uint16_t Load16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void Store16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

uint16_t Pack555(uint8_t blue, uint8_t green, uint8_t red)
{
    // Keeps the top 5 bits of each channel: blue in bits 0-4, green in 5-9 and red in 10-14, with
    // bit 15 clear.
    return static_cast<uint16_t>(blue >> 3 | (green >> 3) << 5 | (red >> 3) << 10);
}

void Row565To555(uint8_t* row, int32_t width)
{
    for (int32_t i = 0; i < width; ++i) {
        const uint16_t p = Load16(row + 2 * i);
        // Red and green move down one bit, green losing its lowest bit, while blue stays: 0xFFFF
        // becomes 0x7FFF and red 0xF800 becomes 0x7C00.
        Store16(row + 2 * i, static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x1F)));
    }
}

void ClearFourthBytes(uint8_t* row, int32_t width)
{
    for (int32_t i = 0; i < width; ++i)
        row[4 * i + 3] = 0;
}

// 24- and 32-bit pixels (bytes apart) to blue, green, red, 0 or to 5-5-5.
void RowToTrueColour(const uint8_t* in, int32_t width, int bytes, uint8_t* out)
{
    // Input pixels are 3 or 4 bytes apart, output pixels always 4, with the fourth byte 0.
    for (int32_t i = 0; i < width; ++i, in += bytes, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 0;
    }
}

void RowTo555(const uint8_t* in, int32_t width, int bytes, uint8_t* out)
{
    for (int32_t i = 0; i < width; ++i, in += bytes)
        Store16(out + 2 * i, Pack555(in[0], in[1], in[2]));
}

void FlipRows(uint8_t* pixels, int32_t pitch, int32_t height)
{
    // Swaps rows from both ends inwards; the middle row of an odd height stays. 64-bit offsets
    // keep row times pitch from overflowing.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + static_cast<int64_t>(top) * pitch,
                         pixels + static_cast<int64_t>(top + 1) * pitch,
                         pixels + static_cast<int64_t>(bottom) * pitch);
}

// How each stored row becomes a row of the picture.
enum class RowMode {
    Unpack,       // 1 and 4 bits
    Copy,         // 8 bits, 5-5-5, 32 bits with alpha
    From565,      // in place
    ClearFourth,  // 32 bits without alpha, in place
    ToTrueColour, // 24 bits
    To555,        // 24 and 32 bits
};

class BmpReader
{
  public:
    BmpReader(LArchiveBase& archive, bool trueColour, bool alpha, int32_t largestSide)
        : archive_(archive), trueColour_(trueColour), alpha_(alpha), largestSide_(largestSide)
    {
    }

    HImageRef Read(const char* name);

  private:
    // Records the text as the archive's error, which is how a refusal reaches ReadBmp's HasError
    // check; false lets callers return it directly.
    bool Fail(const XAString& text)
    {
        archive_.Status().SetError(text, 0);
        return false;
    }
    // True only when all n bytes arrived and the archive records no error.
    bool ReadBytes(void* destination, int32_t n)
    {
        return archive_.ReadBlock(destination, n, n) == n && !archive_.HasError();
    }
    // A count of zero or less succeeds without touching the archive; otherwise the bytes must be
    // present before they are skipped.
    bool SkipBytes(int32_t n)
    {
        return n <= 0 || (archive_.HasBytes(n) && archive_.Skip(n, n) == n && !archive_.HasError());
    }

    bool ReadHeaders();
    bool CheckFormat();
    void ChooseTarget();
    bool ReadPalette();
    bool ReadMasks();
    bool Coded() const { return info_.compression == kBmpRle8 || info_.compression == kBmpRle4; }
    // Checked before the pixel block is allocated, so that a short file cannot ask for much.
    bool PixelBytesPresent();
    bool ReadRows(uint8_t* pixels);
    bool ReadRle(uint8_t* pixels);
    RowMode Mode() const;

    LArchiveBase& archive_;
    const bool trueColour_;
    const bool alpha_;
    const int32_t largestSide_;
    BmpFileHeader file_;
    BmpInfoHeader info_;
    uint8_t masks_[kBmpMaskBytes] = {};
    bool masksRead_ = false;
    int64_t consumed_ = 0; // bytes of this BMP read so far
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool topDown_ = false;
    bool rgb565_ = false;
    uint32_t flags_ = 0;
    int32_t pitch_ = 0;
    // Stays 0, with palette_ empty, for pictures that are not palettised.
    int32_t paletteCount_ = 0;
    HMemRef palette_;
};

bool BmpReader::ReadHeaders()
{
    uint8_t fileBytes[kBmpFileHeaderBytes];
    uint8_t headerBytes[kBmpInfoHeaderBytes];
    // At first only the 4 bytes that give the next header's size are read, which picks the core or
    // the longer layout.
    if (!ReadBytes(fileBytes, kBmpFileHeaderBytes) || !ReadBytes(headerBytes, 4))
        return false;
    file_ = ParseBmpFileHeader(fileBytes);
    const uint32_t headerSize = LoadLe32(headerBytes);
    // The 64-bit sum stops a huge header size from wrapping. Together with the INT32_MAX cap on
    // the pixel offset, it also keeps headerSize small enough for the int32 casts below.
    if (file_.magic != kBmpMagic || file_.pixelOffset > INT32_MAX ||
        file_.pixelOffset < kBmpFileHeaderBytes + static_cast<uint64_t>(headerSize))
        return Fail(kNotBmpText);
    // From here on, consumed_ counts the whole header, including bytes still to be read or skipped
    // below.
    consumed_ = kBmpFileHeaderBytes + static_cast<int64_t>(headerSize);
    if (headerSize == kBmpCoreHeaderBytes) {
        if (!ReadBytes(headerBytes + 4, kBmpCoreHeaderBytes - 4))
            return false;
        info_ = ParseBmpCoreHeader(headerBytes);
        // A core header has no colour count, so a palette depth takes all of its 2^bits entries.
        if (info_.bitCount <= kMaxPaletteBits)
            info_.coloursUsed = 1 << info_.bitCount;
        // Nor does it have an image size: it is derived from the padded row size times the height,
        // capped at INT32_MAX.
        info_.imageSize = static_cast<int32_t>(
            std::min<int64_t>(BmpRowBytes(info_.bitCount, info_.width) * info_.height, INT32_MAX));
        return true;
    }
    if (headerSize < kBmpInfoHeaderBytes)
        return Fail(kNotBmpText);
    if (!ReadBytes(headerBytes + 4, kBmpInfoHeaderBytes - 4))
        return false;
    info_ = ParseBmpInfoHeader(headerBytes);
    int32_t rest = static_cast<int32_t>(headerSize) - kBmpInfoHeaderBytes;
    if (headerSize >= kBmpMasksInHeaderBytes) {
        if (!ReadBytes(masks_, kBmpMaskBytes))
            return false;
        masksRead_ = true;
        rest -= kBmpMaskBytes;
    }
    // Header bytes beyond the parsed fields and masks are passed over, so the palette or masks
    // start where expected.
    return SkipBytes(rest);
}

bool BmpReader::CheckFormat()
{
    if (!DepthSupported(info_.bitCount))
        return Fail(XAString::Format("%d bit/pixel not supported!", info_.bitCount));
    // INT32_MIN has no positive counterpart, so negating it below would overflow.
    if (info_.width <= 0 || info_.height == 0 || info_.height == INT32_MIN)
        return Fail(kNotBmpText);
    topDown_ = info_.height < 0;
    width_ = info_.width;
    height_ = topDown_ ? -info_.height : info_.height;
    if (width_ > largestSide_ || height_ > largestSide_)
        return Fail(ImageTooLargeText(largestSide_, largestSide_));
    switch (info_.compression) {
    case kBmpRgb:
    case kBmpBitFields:
        return true;
    case kBmpRle8:
    case kBmpRle4:
        // RLE8 is accepted only with 8 bits and RLE4 only with 4.
        if (info_.bitCount != (info_.compression == kBmpRle8 ? 8 : 4))
            return Fail(kUnsupportedRleText);
        return true;
    default:
        return Fail(kUnknownCompressionText);
    }
}

void BmpReader::ChooseTarget()
{
    // Examples: 24 bits with trueColour gives true colour; 32 bits with trueColour and alpha adds
    // kImageAlpha. 15 and 16 bits, and any depth above 8 without trueColour, become 5-5-5.
    if (info_.bitCount <= kMaxPaletteBits)
        flags_ = kImagePalettised;
    else if (info_.bitCount > 16 && trueColour_)
        flags_ = kImageTrueColour | (alpha_ && info_.bitCount == 32 ? kImageAlpha : 0);
    else
        flags_ = kImage555;
    // pitch_ serves as the byte stride of a picture row; the image receives pitch_ / 2 back.
    pitch_ = 2 * HImageWordsPerLine(width_, flags_);
}

// Palette entries in the file: triples after a core header, quads after the others. Only those
// before the pixel offset are read; the rest stay black.
bool BmpReader::ReadPalette()
{
    const int32_t most = 1 << info_.bitCount;
    // Example: 4 bits with coloursUsed 0 or 20 gives 16 entries; with coloursUsed 5 it gives 5.
    paletteCount_ = info_.coloursUsed < 1 || info_.coloursUsed > most ? most : info_.coloursUsed;
    auto* entries = static_cast<HImagePaletteEntry*>(palette_.Alloc(4 * paletteCount_, 0, nullptr, 0));
    if (!entries) {
        archive_.Status().SetOutOfMemory();
        return false;
    }
    std::memset(entries, 0, static_cast<size_t>(4 * paletteCount_));
    const int32_t entryBytes = info_.headerSize == kBmpCoreHeaderBytes ? 3 : 4;
    // Only whole entries before the pixel offset count, so a short gap reads fewer entries and
    // never reads into the pixels.
    const int64_t present = (file_.pixelOffset - consumed_) / entryBytes;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(paletteCount_, present));
    uint8_t bytes[4 * kImageMaxPalette];
    if (n > 0 && !ReadBytes(bytes, n * entryBytes))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        const uint8_t* quad = bytes + i * entryBytes;
        // Entries in the file start blue, green, red, and a fourth byte after the longer headers
        // is ignored; the entry takes them reversed after a leading 0.
        entries[i] = HImagePaletteEntry{0, quad[2], quad[1], quad[0]};
    }
    consumed_ += static_cast<int64_t>(n) * entryBytes;
    return true;
}

// 16-bit bit fields: the masks stand inside the longer headers, else right after the header.
bool BmpReader::ReadMasks()
{
    if (!masksRead_) {
        // Masks stored after the header must end before the pixels begin.
        if (file_.pixelOffset < consumed_ + kBmpMaskBytes)
            return Fail(kNotBmpText);
        if (!ReadBytes(masks_, kBmpMaskBytes))
            return false;
        consumed_ += kBmpMaskBytes;
    }
    rgb565_ = (LoadLe32(masks_) & k565RedTopBit) != 0;
    return true;
}

RowMode BmpReader::Mode() const
{
    switch (info_.bitCount) {
    case 1:
    case 4:
        return RowMode::Unpack;
    case 8:
    case 15:
        return RowMode::Copy;
    case 16:
        // A 5-5-5 file already matches the target and is copied as stored; 5-6-5 is narrowed in
        // place.
        return rgb565_ ? RowMode::From565 : RowMode::Copy;
    case 24:
        return flags_ & kImageTrueColour ? RowMode::ToTrueColour : RowMode::To555;
    default:
        // 32 bits become 5-5-5 without trueColour. With alpha the bytes stay as stored; otherwise
        // the fourth byte is cleared.
        if (!(flags_ & kImageTrueColour))
            return RowMode::To555;
        return flags_ & kImageAlpha ? RowMode::Copy : RowMode::ClearFourth;
    }
}

bool BmpReader::PixelBytesPresent()
{
    // Uncompressed rows must all be present at their padded size before anything is allocated.
    if (!Coded())
        return archive_.HasBytes(static_cast<int32_t>(BmpRowBytes(info_.bitCount, width_) * height_));
    if (info_.imageSize < 0)
        return Fail(kNotBmpText);
    return archive_.HasBytes(info_.imageSize);
}

// Stored rows bottom-up unless the file is top-down; rows that keep their size are read
// straight into the picture.
bool BmpReader::ReadRows(uint8_t* pixels)
{
    const int64_t rowBytes = BmpRowBytes(info_.bitCount, width_);
    const RowMode mode = Mode();
    // These modes read each stored row straight into its picture row and fix it there. The others
    // read into one buffer of a stored row's size and convert into the picture.
    const bool direct = mode == RowMode::Copy || mode == RowMode::From565 || mode == RowMode::ClearFourth;
    std::unique_ptr<uint8_t[]> buffer;
    if (!direct) {
        buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(rowBytes)]);
        if (!buffer) {
            archive_.Status().SetOutOfMemory();
            return false;
        }
    }
    for (int32_t r = 0; r < height_; ++r) {
        // Example: with height 3 stored bottom-up, the first stored row (r = 0) lands in picture
        // row 2.
        uint8_t* row = pixels + static_cast<int64_t>(topDown_ ? r : height_ - 1 - r) * pitch_;
        if (!ReadBytes(direct ? row : buffer.get(), static_cast<int32_t>(rowBytes)))
            return false;
        switch (mode) {
        case RowMode::Unpack:
            UnpackRow(buffer.get(), width_, info_.bitCount, row);
            break;
        case RowMode::From565:
            Row565To555(row, width_);
            break;
        case RowMode::ClearFourth:
            ClearFourthBytes(row, width_);
            break;
        case RowMode::ToTrueColour:
            RowToTrueColour(buffer.get(), width_, info_.bitCount / 8, row);
            break;
        case RowMode::To555:
            RowTo555(buffer.get(), width_, info_.bitCount / 8, row);
            break;
        case RowMode::Copy:
            break;
        }
    }
    return true;
}

// The coded bytes, at most what the densest legal coding of the picture takes, decoded in file
// row order and flipped unless the file is top-down.
bool BmpReader::ReadRle(uint8_t* pixels)
{
    // The cap keeps an oversized imageSize from being allocated or read in full.
    const int64_t bound = Rle8RowBound(width_) * height_ + 2;
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(info_.imageSize, bound));
    std::unique_ptr<uint8_t[]> coded(new (std::nothrow) uint8_t[static_cast<size_t>(n) + 1]);
    if (!coded) {
        archive_.Status().SetOutOfMemory();
        return false;
    }
    if (!ReadBytes(coded.get(), n))
        return false;
    // Pixels that the coding never writes stay at 0.
    std::memset(pixels, 0, static_cast<size_t>(pitch_) * height_);
    if (info_.compression == kBmpRle8)
        DecodeRle8(coded.get(), n, pixels, pitch_, height_);
    else
        DecodeRle4(coded.get(), n, pixels, pitch_, height_);
    // Decoding runs in file row order, so a bottom-up file comes out upside down until flipped.
    if (!topDown_)
        FlipRows(pixels, pitch_, height_);
    return true;
}

HImageRef BmpReader::Read(const char* name)
{
    if (!ReadHeaders() || !CheckFormat())
        return HImageRef();
    ChooseTarget();
    if (flags_ & kImagePalettised) {
        if (!ReadPalette())
            return HImageRef();
    } else if (info_.bitCount == 16 && info_.compression == kBmpBitFields && !ReadMasks()) {
        return HImageRef();
    }
    // consumed_ never passes the pixel offset here, so this skips only the gap, if any, before the
    // pixels.
    if (!SkipBytes(static_cast<int32_t>(file_.pixelOffset - consumed_)) || !PixelBytesPresent())
        return HImageRef();
    HMemRef pixelBlock;
    auto* pixels = static_cast<uint8_t*>(pixelBlock.Alloc(pitch_ * height_, 0, nullptr, 0));
    if (!pixels) {
        archive_.Status().SetOutOfMemory();
        return HImageRef();
    }
    // An error the archive recorded while reading fails the picture even when the reader itself
    // returned true.
    if (!(Coded() ? ReadRle(pixels) : ReadRows(pixels)) || archive_.HasError())
        return HImageRef();
    int32_t nameLength = 0;
    const HMemRef nameBlock = HImageNameBlock(name, nameLength);
    HImageRef image = HImageFromParts(nameBlock.GetHandle(), nameLength, width_, height_, pitch_ / 2, flags_,
                                      paletteCount_, palette_.GetHandle(), pixelBlock.GetHandle());
    if (image.IsEmpty())
        archive_.Status().SetOutOfMemory();
    return image;
}

} // namespace

bool HImage::ReadBmp(HImageRef& target, LArchiveBase& archive, const char* name, bool trueColour, bool alpha,
                     int32_t largestSide)
{
    // Released first, so every failure leaves target empty.
    target.Release();
    if (archive.HasError())
        return false;
    // The side limit never exceeds kImageMaxSide, whatever the caller passes.
    HImageRef image = BmpReader(archive, trueColour, alpha, std::min(largestSide, kImageMaxSide)).Read(name);
    // Fail and SetOutOfMemory both set the archive's status, so any refusal the reader reported
    // ends here with target empty.
    if (archive.HasError())
        return false;
    target = image;
    // Also false when a short read left the image empty without an archive error.
    return !target.IsEmpty();
}

CError HImage::LoadBmpFile(HImageRef& target, const char* fileName, bool trueColour, bool alpha)
{
    target.Release();
    LArchiveFile file(fileName, kArchiveFileRead, true);
    // Reads only when the file opened.
    if (!file.HasError())
        ReadBmp(target, file, fileName, trueColour, alpha);
    // The status carries the open error or the reader's refusal, whichever came first.
    return file.Status();
}
