/*
 * Implements the in-memory clipboard as one held picture plus open and failure flags. The service
 * calls require the clipboard to be open, while PutPicture and Empty change the content directly
 * whether or not it is open.
 */
#include "platform/core/clipboard_memory.h"

#include <utility>

bool MemoryClipboard::Open()
{
    // A second Open before Close fails, as does every Open while openFails_ is set.
    if (openFails_ || open_)
        return false;
    open_ = true;
    return true;
}

void MemoryClipboard::Close()
{
    open_ = false;
}

bool MemoryClipboard::GetPicture(ClipboardPicture& picture)
{
    if (!open_ || !holdsPicture_)
        return false;
    picture = picture_;
    return true;
}

bool MemoryClipboard::SetDib(const uint8_t* dib, size_t length)
{
    // A null dib is refused; with a non-null dib, a zero length stores an empty picture.
    if (!open_ || putFails_ || !dib)
        return false;
    PutPicture({ClipboardPictureFormat::Dib, std::vector<uint8_t>(dib, dib + length)});
    return true;
}

void MemoryClipboard::PutPicture(ClipboardPicture picture)
{
    picture_ = std::move(picture);
    holdsPicture_ = true;
}

void MemoryClipboard::Empty()
{
    picture_ = {};
    holdsPicture_ = false;
}

MemoryClipboard& ProcessMemoryClipboard()
{
    // Built on the first call and kept until the process exits.
    static MemoryClipboard clipboard;
    return clipboard;
}
