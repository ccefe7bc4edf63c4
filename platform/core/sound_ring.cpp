/*
 * Keeps a sound buffer as a ring that a writer fills at any offset and a device drains in order
 * from next_ through Take, either from the device's own callback (Feed) or by the clock when the
 * device plays nothing (FeedByClock). Taken bytes are silenced, and fresh_ marks the written ones,
 * so unwritten silence that gets handed out counts as dry. cursor_ learns of every pull, jump and
 * stop, and Cursors derives the play cursor from it. The device thread and the owner meet under
 * lock_.
 */
#include "platform/core/internal/sound_ring.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;

} // namespace

// Empty when accepted. With 4-byte frames over a 4096-byte device buffer, 4100 bytes pass, 4096 is
// refused as no larger than the buffer, and 4098 is refused as not whole frames.
std::string SoundRing::Refusal(const SoundFormat& format, int32_t size, int32_t deviceBuffer)
{
    const int32_t blockAlign = format.BlockAlign();
    if (blockAlign < 1) {
        return "the format has no sample frames";
    }
    if (size < 1 || size % blockAlign != 0) {
        return "a ring of " + std::to_string(size) + " bytes is not a whole number of " +
               std::to_string(blockAlign) + "-byte frames";
    }
    if (size <= deviceBuffer) {
        return "a ring of " + std::to_string(size) + " bytes is no larger than the device's buffer of " +
               std::to_string(deviceBuffer) + " bytes";
    }
    return {};
}

// blockAlign_ is kept at least 1 so that FeedByClock's rounding to frames never divides by zero.
SoundRing::SoundRing(const SoundFormat& format, int32_t size)
    : bytes_(static_cast<size_t>(std::max(0, size)), format.SilenceByte()), fresh_(bytes_.size(), 0),
      silence_(format.SilenceByte()), bytesPerSecond_(format.BytesPerSecond()),
      blockAlign_(std::max(1, format.BlockAlign()))
{
    cursor_.SetFormat(format.BytesPerSecond(), format.BlockAlign());
}

void SoundRing::SetDeviceBuffer(int32_t bytes)
{
    std::lock_guard guard(lock_);
    deviceBuffer_ = bytes;
    cursor_.LimitHeld(deviceBuffer_);
}

// Its callers hold lock_. Without looping, reaching the ring's end rewinds next_, stops and sets
// ended, and the rest of length is left to the caller. A null stream takes the bytes without
// copying them.
int32_t SoundRing::Take(uint8_t* stream, int32_t length, bool& ended)
{
    int32_t done = 0;
    ended = false;
    while (done < length && playing_) {
        const int32_t n = std::min(length - done, Size() - next_);
        if (stream != nullptr) {
            std::memcpy(stream + done, bytes_.data() + next_, n);
        }
        // A lap that nobody rewrites then plays silence. Bytes taken while still unmarked in
        // fresh_ are counted as dry.
        std::memset(bytes_.data() + next_, silence_, n);
        drySilence_ += std::count(fresh_.begin() + next_, fresh_.begin() + next_ + n, 0);
        std::memset(fresh_.data() + next_, 0, n);
        done += n;
        next_ += n;
        if (next_ == Size()) {
            next_ = 0;
            if (!looping_) {
                playing_ = false;
                ended = true;
            }
        }
    }
    return done;
}

void SoundRing::Feed(uint8_t* stream, int32_t length, int64_t nowUs)
{
    std::lock_guard guard(lock_);
    bool ended = false;
    const int32_t done = Take(stream, length, ended);
    if (done < length) {
        std::memset(stream + done, silence_, static_cast<size_t>(length - done));
    }
    if (done > 0) {
        cursor_.OnPull(done, std::min(deviceBuffer_, cursor_.Held() + done), nowUs);
    }
    if (ended) {
        cursor_.Settle();
    }
}

void SoundRing::FeedByClock(int64_t nowUs)
{
    std::lock_guard guard(lock_);
    if (!playing_) {
        clockStartUs_ = -1;
        return;
    }
    int64_t due = 0;
    if (clockStartUs_ >= 0) {
        const int64_t played = (nowUs - clockStartUs_) * bytesPerSecond_ / kMicrosecondsPerSecond;
        // due keeps the device a buffer ahead of the clock, in whole frames. At 16 bytes a ms with
        // a 320-byte buffer, started at 1000 µs with 320 pulled, a call at 23000 µs gives played
        // 352 and due 0 + 352 + 320 − 320 = 352.
        due = clockStartPulled_ + played - played % blockAlign_ + deviceBuffer_ - cursor_.Pulled();
    }
    // A first call, or one after a stall longer than the ring: start following the clock anew.
    if (clockStartUs_ < 0 || due > Size()) {
        clockStartUs_ = nowUs;
        clockStartPulled_ = cursor_.Pulled();
        due = deviceBuffer_;
    }
    if (due <= 0) {
        return;
    }
    bool ended = false;
    const int32_t done = Take(nullptr, static_cast<int32_t>(due), ended);
    if (done > 0) {
        cursor_.OnPull(done, deviceBuffer_, nowUs);
    }
    if (ended) {
        cursor_.Settle();
        clockStartUs_ = -1;
    }
}

void SoundRing::Cursors(int32_t& play, int32_t& write, int64_t nowUs)
{
    std::lock_guard guard(lock_);
    const int64_t unheard = cursor_.Pulled() - cursor_.Heard(nowUs);
    // unheard is how far the play cursor trails next_. The double modulo keeps it in range across
    // the ring's start: next_ 1, unheard 3 and size 8 give 6.
    play = static_cast<int32_t>(((next_ - unheard) % Size() + Size()) % Size());
    write = next_;
}

bool SoundRing::Write(int32_t offset, const void* bytes, int32_t length)
{
    if (offset < 0 || offset >= Size() || length < 0 || length > Size()) {
        return false;
    }
    const auto* in = static_cast<const uint8_t*>(bytes);
    std::lock_guard guard(lock_);
    // A write wraps: in a ring of 8, offset 4 and length 6 fill bytes 4 to 7, then 0 and 1.
    const int32_t first = std::min(length, Size() - offset);
    std::memcpy(bytes_.data() + offset, in, first);
    std::memcpy(bytes_.data(), in + first, length - first);
    std::memset(fresh_.data() + offset, 1, first);
    std::memset(fresh_.data(), 1, length - first);
    return true;
}

void SoundRing::Clear()
{
    std::lock_guard guard(lock_);
    std::fill(bytes_.begin(), bytes_.end(), silence_);
    std::fill(fresh_.begin(), fresh_.end(), 0);
}

void SoundRing::Play(bool looping)
{
    std::lock_guard guard(lock_);
    playing_ = true;
    looping_ = looping;
}

void SoundRing::Stop()
{
    std::lock_guard guard(lock_);
    playing_ = false;
    cursor_.Settle();
    clockStartUs_ = -1;
}

bool SoundRing::Playing()
{
    std::lock_guard guard(lock_);
    return playing_;
}

bool SoundRing::SetPosition(int32_t offset)
{
    if (offset < 0 || offset >= Size()) {
        return false;
    }
    std::lock_guard guard(lock_);
    next_ = offset;
    cursor_.Settle();
    return true;
}

int64_t SoundRing::DrySilenceBytes()
{
    std::lock_guard guard(lock_);
    return drySilence_;
}

std::vector<uint8_t> SoundRing::Bytes()
{
    std::lock_guard guard(lock_);
    return bytes_;
}
