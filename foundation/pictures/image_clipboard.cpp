/*
 * Moves pictures between HImage and the current clipboard service, on the GUI thread only. Reading
 * opens the clipboard, takes its picture and closes it before decoding. A DIB goes to
 * HImageFromDIB, and BMP, PNG or JPEG bytes go to their readers over a memory archive. Writing
 * encodes the picture as a BMP in memory, converts that to a DIB and puts it on the clipboard.
 */
#include "foundation/archives/archive_xstring.h"
#include "foundation/pictures/dib_exchange.h"
#include "foundation/pictures/h_image.h"
#include "foundation/pictures/jpeg_reader.h"
#include "foundation/pictures/png_reader.h"
#include "platform/core/clipboard.h"
#include "platform/core/gui_thread.h"

#include <climits>

namespace {

constexpr const char* kOpenText = "Can not open Clipboard!";
constexpr const char* kEmptyText = "No bitmap on Clipboard!";
constexpr const char* kPutText = "Can not put bitmap to Clipboard!";
// The starting capacity of the in-memory BMP writer.
constexpr int32_t kBmpWriteCapacity = 64 * 1024;

// Pictures of other programs come as BMP, PNG or JPEG files; each is read from memory by its
// own reader.
CError ReadFilePicture(HImageRef& target, const ClipboardPicture& picture, const char* name, bool trueColour,
                       bool alpha)
{
    LArchiveXString archive;
    // The archive reads the clipboard bytes in place; if it cannot open, its status is returned.
    if (!archive.OpenReadMemory(picture.bytes.data(), static_cast<int32_t>(picture.bytes.size()), false))
        return archive.Status();
    switch (picture.format) {
    case ClipboardPictureFormat::Png:
        return LPngReader(alpha).Read(nullptr, &archive, target);
    case ClipboardPictureFormat::Jpeg:
        // No limit on the sides beyond the reader's own.
        return LJPegReader().Read(nullptr, &archive, INT32_MAX, INT32_MAX, target);
    // BMP and any other format land here, and ReadBmp's errors are carried back in the archive
    // status.
    default:
        HImage::ReadBmp(target, archive, name, trueColour, alpha);
        return archive.Status();
    }
}

} // namespace

CError HImage::FromClipboard(HImageRef& target, const char* name, bool trueColour, bool alpha)
{
    ZYL_GUI_THREAD_ONLY("HImage::FromClipboard");
    // The target is released first, so on every failure it stays empty.
    target.Release();
    ClipboardService& clipboard = CurrentClipboardService();
    if (!clipboard.Open())
        return CError::CErrorFromText(kOpenText, 0);
    ClipboardPicture picture;
    const bool held = clipboard.GetPicture(picture);
    // The clipboard is closed before any decoding, so it never stays open, on success or failure.
    clipboard.Close();
    if (!held || picture.bytes.empty())
        return CError::CErrorFromText(kEmptyText, 0);
    // The archive length is 32-bit.
    if (picture.bytes.size() > static_cast<size_t>(INT32_MAX - 1))
        return CError::CErrorFromText(kImageTooLargeText, 0);
    if (picture.format != ClipboardPictureFormat::Dib)
        return ReadFilePicture(target, picture, name, trueColour, alpha);
    const XAString dib(
        std::string_view(reinterpret_cast<const char*>(picture.bytes.data()), picture.bytes.size()));
    // The bytes are not empty, so an empty copy means the copy could not be made.
    if (dib.IsEmpty())
        return CError::CErrorOutOfMemory();
    return HImageFromDIB(target, dib, name, trueColour, alpha);
}

CError HImage::ToClipboard() const
{
    ZYL_GUI_THREAD_ONLY("HImage::ToClipboard");
    LArchiveXString writer;
    if (!writer.OpenWrite(kBmpWriteCapacity) || !WriteBmp(writer))
        return writer.Status();
    const XAString file = writer.TakeString();
    LArchiveXString reader;
    reader.OpenRead(file, -1);
    // Converts the written BMP file to a DIB. An empty result means the read failed, and the
    // reader's status says why.
    const XAString dib = ReadBmpAsDIB(reader);
    if (dib.IsEmpty())
        return reader.Status();
    ClipboardService& clipboard = CurrentClipboardService();
    if (!clipboard.Open())
        return CError::CErrorFromText(kOpenText, 0);
    CError status;
    if (!clipboard.SetDib(reinterpret_cast<const uint8_t*>(dib.CStr()), static_cast<size_t>(dib.Length())))
        status.SetError(kPutText, 0);
    // The clipboard is closed whether or not the put succeeded.
    clipboard.Close();
    return status;
}
