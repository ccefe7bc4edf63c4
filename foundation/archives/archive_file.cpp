/*
 * Implements LArchiveFile as a buffered archive over a POSIX file descriptor. Open maps each
 * archive mode to open flags, accepts only regular files and hands the descriptor to Attach.
 * Attach installs a read or a write buffer and refuses a file larger than int32 positions allow.
 * The raw read and write loops retry on EINTR and short transfers, while skip, seek and size use
 * lseek and fstat against the kMaxPosition limit. Close flushes a writer, drops the buffer and
 * closes the descriptor only when it is owned or the close is forced.
 */
#include "foundation/archives/archive_file.h"

#include "foundation/files/fs_entry.h"
#include "foundation/files/regular_file_open.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kDiskFullText = "UnbufferedWriteRaw: Disk full!";
// Positions are int32, so any offset or file end beyond this is refused with the too-large error.
constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();
// The process umask still narrows this mode when a file is created.
constexpr mode_t kNewFileMode = 0666;

int OpenFlags(int32_t mode)
{
    // Rewrite keeps an existing file and never creates one. The Create modes truncate. Append
    // creates a missing file but keeps existing contents. Every other mode is read-only.
    switch (mode) {
    case kArchiveFileRewrite:
        return O_RDWR;
    case kArchiveFileCreate:
    case kArchiveFileCreateDirs:
        return O_RDWR | O_CREAT | O_TRUNC;
    case kArchiveFileAppend:
        return O_RDWR | O_CREAT;
    default:
        return O_RDONLY;
    }
}

bool IsWriterMode(int32_t mode)
{
    // Any mode that maps to flags other than plain O_RDONLY opens a writer.
    return OpenFlags(mode) != O_RDONLY;
}

} // namespace

LArchiveFile::~LArchiveFile()
{
    Close(false);
}

void LArchiveFile::SetSystemError()
{
    if (errno == kNotRegularFileError)
        Status().SetError(kNotRegularFileText, 0);
    else
        Status().FromSystemCode(errno);
}

bool LArchiveFile::TooLarge(int64_t end)
{
    if (end <= kMaxPosition)
        return false;
    Status().SetError(kArchiveTooLargeText, 0);
    return true;
}

bool LArchiveFile::Open(const char* name, int32_t mode, bool owned)
{
    Close(false);
    // A null name is treated as an empty path, so no folders are made.
    if (mode == kArchiveFileCreateDirs) {
        const std::filesystem::path folder = std::filesystem::path(name ? name : "").parent_path();
        // A folder that cannot be made shows in the open's own error.
        if (!folder.empty())
            MakeDirs(folder.c_str());
    }
    // Only a regular file: a folder opens for reading on this system but reads nothing, and a FIFO
    // would hold the open until something wrote to it.
    const int handle = OpenRegularFile(name, OpenFlags(mode), kNewFileMode);
    if (!Attach(handle, IsWriterMode(mode), owned))
        return false;
    // Moves both the raw offset and the logical position to the end, so writing continues there.
    // An empty file needs no move.
    if (mode == kArchiveFileAppend) {
        const int32_t size = GetFileSize();
        if (size > 0) {
            if (UnbufferedSkipRaw(size, size) != size)
                return false;
            SetPosition(size);
        }
    }
    return !HasError();
}

bool LArchiveFile::Attach(int handle, bool writer, bool owned)
{
    // Saved first because Close and Reset may change errno, and a failed open must report the
    // open's own error.
    const int openError = errno;
    Close(false);
    Reset();
    if (handle == kNoHandle) {
        errno = openError;
        SetSystemError();
        return false;
    }
    // When the allocation fails, the smaller fallback_ of kFallbackBytes serves as the buffer.
    uint8_t* base =
        static_cast<uint8_t*>(buffer_.Alloc(kIoBufferBytes, &XABlock::ReleasePlain, kIoBufferBytes));
    const int32_t size = base ? kIoBufferBytes : kFallbackBytes;
    if (!base)
        base = fallback_;
    if (writer)
        SetWriteBuffer(base, size);
    else
        SetReadBuffer(base, size);
    handle_ = handle;
    owned_ = owned;
    struct stat info = {};
    // The size is checked only when fstat succeeds and the file is regular.
    if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && TooLarge(info.st_size)) {
        Close(false);
        return false;
    }
    return true;
}

bool LArchiveFile::Close(bool force)
{
    if (IsWriter()) {
        // Flushing before the buffer is dropped lets the buffered bytes reach the file, and any
        // flush failure shows in the result.
        Flush();
        SetWriteBuffer(nullptr, 0);
    } else {
        SetReadBuffer(nullptr, 0);
    }
    buffer_.Clear();
    // A descriptor that is not owned stays open unless force is set.
    if (handle_ != kNoHandle && (owned_ || force) && ::close(handle_) != 0)
        SetSystemError();
    handle_ = kNoHandle;
    owned_ = false;
    return !HasError();
}

int32_t LArchiveFile::UnbufferedReadRaw(void* destination, int32_t min, int32_t max)
{
    auto* out = static_cast<uint8_t*>(destination);
    int32_t total = 0;
    // Loops until max bytes are in or read returns 0 at end of file. Fewer than min bytes sets end
    // of file but still returns the count.
    while (total < max) {
        const ssize_t got = ::read(handle_, out + total, static_cast<size_t>(max - total));
        if (got > 0) {
            total += static_cast<int32_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetSystemError();
            return total;
        }
        break;
    }
    if (total < min)
        Status().SetError(kArchiveEndOfFileText, 0);
    return total;
}

int64_t LArchiveFile::RawOffset()
{
    const off_t here = ::lseek(handle_, 0, SEEK_CUR);
    if (here < 0)
        SetSystemError();
    return here;
}

int32_t LArchiveFile::UnbufferedSkipRaw(int32_t min, int32_t max)
{
    struct stat info = {};
    const int64_t here = RawOffset();
    if (here < 0)
        return 0;
    if (::fstat(handle_, &info) != 0) {
        SetSystemError();
        return 0;
    }
    const int64_t left = std::max<int64_t>(0, info.st_size - here);
    // The skip is clamped to the bytes left in the file. For example, with size 100, offset 90 and
    // min 20, n is 10 and end of file is set. A negative min gives 0.
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(std::max(min, 0), left));
    if (::lseek(handle_, n, SEEK_CUR) < 0) {
        SetSystemError();
        return 0;
    }
    if (n < min)
        Status().SetError(kArchiveEndOfFileText, 0);
    return n;
}

int32_t LArchiveFile::UnbufferedWriteRaw(const void* source, int32_t n)
{
    if (n <= 0)
        return 0;
    const int64_t here = RawOffset();
    // The whole write is refused before any byte goes out if its end would pass kMaxPosition.
    if (here < 0 || TooLarge(here + n))
        return 0;
    const auto* in = static_cast<const uint8_t*>(source);
    int32_t total = 0;
    while (total < n) {
        const ssize_t put = ::write(handle_, in + total, static_cast<size_t>(n - total));
        if (put > 0) {
            total += static_cast<int32_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes, ENOSPC or EDQUOT is reported as a full disk. The bytes already
        // written are still counted in the result.
        if (put == 0 || errno == ENOSPC || errno == EDQUOT)
            Status().SetError(kDiskFullText, 0);
        else
            SetSystemError();
        break;
    }
    return total;
}

int32_t LArchiveFile::GetFileSize()
{
    // Flushing first makes the size include bytes still in the write buffer.
    if (IsWriter())
        Flush();
    struct stat info = {};
    if (::fstat(handle_, &info) != 0) {
        SetSystemError();
        return 0;
    }
    if (TooLarge(info.st_size))
        return static_cast<int32_t>(kMaxPosition);
    return static_cast<int32_t>(info.st_size);
}

int32_t LArchiveFile::SeekRel(int32_t distance)
{
    int64_t d = 0;
    // When the move cannot be made inside the buffer, the file's offset is moved by the d that
    // SeekWithinBuffer returns.
    if (SeekWithinBuffer(distance, d))
        return Tell();
    const int64_t from = RawOffset();
    if (from < 0)
        return 0;
    if (TooLarge(from + d))
        return 0;
    const off_t to = ::lseek(handle_, static_cast<off_t>(from + d), SEEK_SET);
    if (to < 0) {
        SetSystemError();
        return 0;
    }
    // With the buffer empty the logical position is the file's offset.
    SetPosition(static_cast<int32_t>(to));
    return Tell();
}

XAString LArchiveFile::ReadAll()
{
    // Reads GetFileSize() bytes from the current position.
    return ReadAString(GetFileSize());
}

XAString LoadFileToString(const char* name)
{
    // Open and read errors are not reported to the caller, so the text may be empty or short.
    LArchiveFile file(name, kArchiveFileRead, true);
    XAString text = file.ReadAll();
    file.Close(false);
    return text;
}
