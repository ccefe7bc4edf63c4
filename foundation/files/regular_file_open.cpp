#include "foundation/files/regular_file_open.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why an open handle is not a regular file's; 0 when it is.
int NotRegularReason(int handle)
{
    struct stat info = {};
    if (::fstat(handle, &info) != 0)
        return errno;
    if (S_ISREG(info.st_mode))
        return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFileError;
}

} // namespace

int OpenRegularFile(const char* path, int flags, mode_t mode)
{
    const int handle = ::open(path != nullptr ? path : "", flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (handle < 0) {
        // Writing to a FIFO that no one reads fails at once without waiting, with a text about
        // devices that would not say what was wrong.
        if (errno == ENXIO)
            errno = kNotRegularFileError;
        return -1;
    }
    int reason = NotRegularReason(handle);
    if (reason == 0 && ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK) != 0)
        reason = errno;
    if (reason == 0)
        return handle;
    ::close(handle);
    errno = reason;
    return -1;
}

bool IsOpenableRegularFile(const char* path)
{
    const int handle = OpenRegularFile(path, O_RDONLY);
    if (handle < 0)
        return false;
    ::close(handle);
    return true;
}

std::string OpenErrorText(int error)
{
    if (error == kNotRegularFileError)
        return kNotRegularFileText;
    return std::strerror(error);
}
