/*
 * Creates uniquely named empty files in a folder and removes them when asked. LTmpFile is itself
 * the file's name through its XAFsName base, and keeps a separate deleteName_ for the file it
 * still has to delete. The destructor and Create carry that deletion out, and the move constructor
 * takes the duty from the moved-from object, so the file is not deleted twice.
 */
#include "foundation/files/tmp_file.h"

#include "foundation/files/fs_delete.h"
#include "foundation/files/fs_entry.h"
#include "foundation/tasks/l_task.h"
#include "foundation/tasks/sys_clock.h"
#include "foundation/text/random.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

constexpr mode_t kNewFileMode = 0666;
// The pid moves up 8 bits, so its low bits fall on bits 8 and up of the other terms and its top 8
// bits drop out.
constexpr int kProcessIdShift = 8;
constexpr int64_t kMicrosecondsPerMillisecond = 1000;
// Enough to step over any number of leftovers a folder plausibly holds.
constexpr int kMaxAttempts = 100000;

std::string Absolute(const char* path)
{
    std::error_code error;
    // A null or empty path stands for the current folder. If it cannot be made absolute, the path
    // is returned as given, or "" for null.
    const std::filesystem::path absolute = std::filesystem::absolute(path && *path ? path : ".", error);
    return error ? std::string(path ? path : "") : absolute.string();
}

uint32_t Seed()
{
    const auto task = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(FindTask(nullptr)));
    const auto milliseconds = static_cast<uint32_t>(GetSysTimeUsNow() / kMicrosecondsPerMillisecond);
    return static_cast<uint32_t>(Random()) ^ static_cast<uint32_t>(GetSysTimeCs()) ^ task ^ milliseconds ^
           (static_cast<uint32_t>(::getpid()) << kProcessIdShift);
}

} // namespace

// Adopts an existing file by its absolute name and schedules it for deletion when the object goes.
LTmpFile::LTmpFile(const char* existing)
    : XAFsName(XAString(Absolute(existing).c_str())), deleteName_(static_cast<const XAString&>(*this))
{
}

// The moved-from object keeps its name but gives up the pending deletion, so only this object
// removes the file.
LTmpFile::LTmpFile(LTmpFile&& other) noexcept
    : XAFsName(static_cast<const XAString&>(other)), deleteName_(std::exchange(other.deleteName_, XAString()))
{
}

LTmpFile::~LTmpFile()
{
    DeletePending();
}

void LTmpFile::DeletePending()
{
    // Exactly our own file: names here may hold '*' and '?'.
    if (!deleteName_.IsEmpty())
        FsDeleteExact(deleteName_.CStr());
    // Emptied even after a failed delete, so the same name is never tried twice.
    deleteName_ = XAString();
}

bool LTmpFile::Create(bool deleteOnDestruction, const char* directory, const char* extension)
{
    // A file still pending is deleted before a new one is made, even when Create then fails. On
    // failure the object keeps its old name with nothing pending.
    DeletePending();
    const std::string folder = Absolute(directory);
    if (MakeDirs(XAString(folder.c_str())) != kFsOk)
        return false;
    uint32_t seed = Seed();
    // Each attempt takes the next seed, so a name that exists is stepped over rather than retried.
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt, ++seed) {
        XAString candidate = XAString(folder.c_str()) + "/" + XAString::Format("xy%h", seed);
        if (extension && *extension)
            candidate = candidate + "." + extension;
        // O_EXCL makes the existence check and the creation one step, so a name another process
        // just took fails with EEXIST.
        const int handle = ::open(candidate.CStr(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (handle < 0) {
            // Only a taken name is stepped over; any other error ends Create at once.
            if (errno == EEXIST)
                continue;
            return false;
        }
        ::close(handle);
        // The file is left empty and closed; only its name is kept.
        XAString::operator=(candidate);
        if (deleteOnDestruction)
            deleteName_ = candidate;
        return true;
    }
    // All attempts found names already taken.
    return false;
}
