/*
 * Builds HImage headers in handle-heap blocks and checks the parts they name. HImageFromData
 * copies caller buffers into new blocks, and Create allocates a fresh true-colour pixel block.
 * Both pass their blocks to HImageFromParts, which checks every size with PartsAreSound,
 * constructs the header in a block of its own with ReleaseHeader as its release routine, and takes
 * references to the name, palette and pixel blocks. The local holders in the builders keep those
 * blocks alive until the header holds its own references.
 */
#include "foundation/pictures/h_image.h"

#include <cstring>
#include <new>

namespace {

// Zero, red, green, blue: one byte each.
constexpr int32_t kPaletteEntryBytes = 4;

// False when the handle names no block as well as when the block is too small.
bool BlockHolds(int32_t handle, int64_t bytes)
{
    HMemBlockInfo info{};
    return HMemGetInfo(handle, info) && info.size >= bytes;
}

bool SizeAllowed(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && width <= kImageMaxSide && height <= kImageMaxSide;
}

// The first format bit found wins, in the order true colour, 555, palettised. No format bit gives
// 0, which PartsAreSound refuses.
int32_t FormatBytes(uint32_t flags)
{
    if (flags & kImageTrueColour)
        return 4;
    if (flags & kImage555)
        return 2;
    if (flags & kImagePalettised)
        return 1;
    return 0;
}

bool PartsAreSound(int32_t nameHandle, int32_t nameLength, int32_t width, int32_t height,
                   int32_t wordsPerLine, uint32_t flags, int32_t paletteCount, int32_t paletteHandle,
                   int32_t pixelHandle)
{
    const int32_t bytes = FormatBytes(flags);
    // An even number of 16-bit words keeps each row on a 4-byte boundary.
    if (!SizeAllowed(width, height) || bytes == 0 || wordsPerLine % 2 != 0)
        return false;
    // The row must fit its words a line: a true-colour width of 3 needs 12 bytes, so at least 6
    // words.
    if (2 * static_cast<int64_t>(wordsPerLine) < static_cast<int64_t>(width) * bytes)
        return false;
    // Computed in 64 bits, so that large sides cannot wrap.
    if (!BlockHolds(pixelHandle, 2 * static_cast<int64_t>(wordsPerLine) * height))
        return false;
    if (paletteCount < 0 || paletteCount > kImageMaxPalette)
        return false;
    // The palette block is checked only when there are entries to hold.
    if (paletteCount > 0 &&
        !BlockHolds(paletteHandle, static_cast<int64_t>(kPaletteEntryBytes) * paletteCount))
        return false;
    // The name block must hold the text and its terminator.
    return nameLength >= 0 &&
           (nameLength == 0 || BlockHolds(nameHandle, static_cast<int64_t>(nameLength) + 1));
}

} // namespace

int32_t HImage::BytesPerPixel() const
{
    return FormatBytes(flags_);
}

XAString HImage::GetName() const
{
    // Zero length means the picture has no name block.
    if (nameLength_ <= 0)
        return XAString();
    const HMemRef name(name_.GetHandle());
    return name.GetData() ? XAString(name.As<const char>(), nameLength_) : XAString();
}

// Installed by HImageFromParts as the header block's release routine. It destroys the headers in
// the payload, the last first.
void HImage::ReleaseHeader(void* payload, intptr_t count)
{
    auto* headers = static_cast<HImage*>(payload);
    for (intptr_t i = count; i-- > 0;)
        headers[i].~HImage();
}

HImageRef HImageFromParts(int32_t nameHandle, int32_t nameLength, int32_t width, int32_t height,
                          int32_t wordsPerLine, uint32_t flags, int32_t paletteCount, int32_t paletteHandle,
                          int32_t pixelHandle)
{
    if (!PartsAreSound(nameHandle, nameLength, width, height, wordsPerLine, flags, paletteCount,
                       paletteHandle, pixelHandle))
        return HImageRef();
    HImageRef ref;
    // Room for exactly one header, released through ReleaseHeader.
    void* memory = ref.Alloc(sizeof(HImage), 0, &HImage::ReleaseHeader, 1);
    if (!memory)
        return HImageRef();
    // The header is constructed in place inside its own block, and it records that block's handle.
    auto* image = ::new (memory) HImage;
    image->ownHandle_ = ref.GetHandle();
    if (nameLength > 0) {
        image->name_.AssignFromRef(HMemRef(nameHandle));
        image->nameLength_ = nameLength;
    }
    image->width_ = width;
    image->height_ = height;
    image->wordsPerLine_ = wordsPerLine;
    // In 16-bit words, not bytes.
    image->size_ = height * wordsPerLine;
    // The flag is always worked out from the parts, never taken from the caller. With 64 entries
    // and sides of at most 256 it is set; with 65 entries it is not.
    flags &= ~kImageSmallPalette;
    if ((flags & kImagePalettised) && paletteCount <= kImageSmallPaletteEntries && width <= kImageSmallSide &&
        height <= kImageSmallSide)
        flags |= kImageSmallPalette;
    image->flags_ = flags;
    if (paletteCount > 0) {
        image->paletteCount_ = paletteCount;
        image->palette_.AssignFromRef(HMemRef(paletteHandle));
    }
    image->pixels_.AssignFromRef(HMemRef(pixelHandle));
    return ref;
}

HMemRef HImageNameBlock(const char* name, int32_t& length)
{
    HMemRef block;
    const size_t n = name ? std::strlen(name) : 0;
    length = 0;
    // A null name, an empty name or one too long for 32 bits all give no block and length 0.
    if (n == 0 || n >= static_cast<size_t>(INT32_MAX))
        return block;
    // n + 1 bytes, so the terminator is copied too.
    auto* text = static_cast<char*>(block.Alloc(static_cast<int32_t>(n + 1), 0, nullptr, 0));
    if (!text)
        return block;
    std::memcpy(text, name, n + 1);
    length = static_cast<int32_t>(n);
    return block;
}

int32_t HImageWordsPerLine(int32_t width, uint32_t flags)
{
    const int64_t rowBytes = static_cast<int64_t>(width) * FormatBytes(flags);
    // Bytes raised to a multiple of 4, then halved. A palettised width of 301 gives 304 bytes,
    // which is 152 words; a true-colour width of 3 gives 12 bytes, which is 6 words.
    return static_cast<int32_t>((rowBytes + 3) / 4 * 2);
}

HImageRef HImageFromData(const char* name, int32_t width, int32_t height, int32_t wordsPerLine,
                         uint32_t flags, int32_t paletteCount, const HImagePaletteEntry* palette,
                         const void* pixels)
{
    // These checks run before any copy. The remaining checks come in HImageFromParts.
    if (!SizeAllowed(width, height) || wordsPerLine <= 0 || wordsPerLine > 2 * kImageMaxSide || !pixels ||
        paletteCount < 0 || paletteCount > kImageMaxPalette || (paletteCount > 0 && !palette))
        return HImageRef();
    int32_t nameLength = 0;
    const HMemRef nameBlock = HImageNameBlock(name, nameLength);
    // Within 32 bits: at most 2 x 32768 x 16384 bytes.
    const int32_t pixelBytes = 2 * wordsPerLine * height;
    HMemRef pixelBlock;
    void* pixelCopy = pixelBlock.Alloc(pixelBytes, 0, nullptr, 0);
    if (!pixelCopy)
        return HImageRef();
    std::memcpy(pixelCopy, pixels, static_cast<size_t>(pixelBytes));
    HMemRef paletteBlock;
    if (paletteCount > 0) {
        void* paletteCopy = paletteBlock.Alloc(kPaletteEntryBytes * paletteCount, 0, nullptr, 0);
        if (!paletteCopy)
            return HImageRef();
        std::memcpy(paletteCopy, palette, static_cast<size_t>(kPaletteEntryBytes * paletteCount));
    }
    return HImageFromParts(nameBlock.GetHandle(), nameLength, width, height, wordsPerLine, flags,
                           paletteCount, paletteBlock.GetHandle(), pixelBlock.GetHandle());
}

HImageRef HImage::Create(const char* name, int32_t width, int32_t height, bool clear, bool alpha)
{
    if (!SizeAllowed(width, height))
        return HImageRef();
    // 4 bytes a pixel, so the row is already a multiple of 4 and words a line is 2 x width.
    const uint32_t flags = kImageTrueColour | (alpha ? kImageAlpha : 0);
    const int32_t wordsPerLine = HImageWordsPerLine(width, flags);
    int32_t nameLength = 0;
    const HMemRef nameBlock = HImageNameBlock(name, nameLength);
    HMemRef pixelBlock;
    void* pixels = pixelBlock.Alloc(2 * wordsPerLine * height, 0, nullptr, 0);
    if (!pixels)
        return HImageRef();
    // Without `clear`, the pixel block is left as allocated.
    if (clear)
        std::memset(pixels, 0, static_cast<size_t>(2 * wordsPerLine * height));
    return HImageFromParts(nameBlock.GetHandle(), nameLength, width, height, wordsPerLine, flags, 0,
                           kHMemNoHandle, pixelBlock.GetHandle());
}

XAString ImageTooLargeText(int32_t largestWidth, int32_t largestHeight)
{
    return XAString::Format("Picture larger than %d x %d pixels!", largestWidth, largestHeight);
}
