/*
 * Each call takes the link's lock and forwards to the stream while it is linked; once Cut has
 * cleared it, read, seek and tell return -1, close returns 0 and IsIncomplete false. Holding the
 * lock through the forwarded call makes Cut wait out any call in progress.
 */
#include "preview/sound_source_link.h"

#include "show/laser_preview_stream.h"

namespace {

constexpr int32_t kFailed = -1;

} // namespace

int64_t LSoundSourceLink::AudioRead(void* buffer, size_t size, size_t count)
{
    const std::lock_guard guard(lock_);
    return stream_ != nullptr ? stream_->AudioRead(buffer, size, count) : kFailed;
}

int32_t LSoundSourceLink::AudioSeek(int32_t offset, int32_t whence)
{
    const std::lock_guard guard(lock_);
    return stream_ != nullptr ? stream_->AudioSeek(offset, whence) : kFailed;
}

int32_t LSoundSourceLink::AudioClose()
{
    const std::lock_guard guard(lock_);
    // After a cut, close reports success with nothing to close.
    return stream_ != nullptr ? stream_->AudioClose() : 0;
}

int64_t LSoundSourceLink::AudioTell()
{
    const std::lock_guard guard(lock_);
    return stream_ != nullptr ? stream_->AudioTell() : kFailed;
}

bool LSoundSourceLink::IsIncomplete()
{
    const std::lock_guard guard(lock_);
    return stream_ != nullptr && stream_->IsIncomplete();
}

void LSoundSourceLink::Cut()
{
    const std::lock_guard guard(lock_);
    // Taken under the same lock, so no forwarded call reaches the stream after this returns.
    stream_ = nullptr;
}
