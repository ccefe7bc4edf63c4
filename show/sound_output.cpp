/*
 * Drives one looping ring on a sound device and keeps two stream byte counters, written_ and
 * played_, whose difference is the sound still waiting in the ring. Open gets the device through
 * the opener, and CreateBuffer then makes the ring, so a ring needs an open device. ReadPositions
 * turns the device's play cursor into advances of played_ and restarts the ring empty when played_
 * passes written_. Write copies into the ring at writeOffset_, and StartRule starts playback once
 * the threshold is buffered. Start and AddPlayed move both counters to follow the stream's
 * position.
 */
#include "show/sound_output.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int64_t kDefaultRingSeconds = 5;
constexpr int64_t kThresholdPerSecond = 10; // playback starts with 100 ms buffered
constexpr int32_t kLeadRateDivisor = 5;     // a moving start leads by a fifth of the rate in bytes
constexpr int32_t kUnderrunLimitPart = 10;  // an advance of 90 % of the ring or more is no advance

// Rounds up to a multiple of step, which must be positive: RoundUp(1001, 4) gives 1004, and 1004
// stays 1004.
int64_t RoundUp(int64_t value, int64_t step)
{
    return (value + step - 1) / step * step;
}

} // namespace

bool LW32DSnd::IsSupported(int32_t rate, int32_t channels, int32_t bits)
{
    return rate >= kMinRate && rate <= kMaxRate && channels >= 1 && channels <= kMaxChannels &&
           (bits == 8 || bits == 16);
}

LW32DSnd::LW32DSnd(SoundDeviceOpener opener) : opener_(std::move(opener))
{
}

LW32DSnd::~LW32DSnd()
{
    Close();
}

// Close comes first, so reopening drops any earlier ring; the error is cleared so that a success
// leaves LastError empty.
bool LW32DSnd::Open(int32_t rate, int32_t channels, int32_t bits, const char* device)
{
    Close();
    lastError_.clear();
    if (!IsSupported(rate, channels, bits)) {
        return false;
    }
    device_ = opener_(device, lastError_);
    if (device_ == nullptr) {
        return false;
    }
    if (!device_->SetFormat({rate, channels, bits})) {
        // The error is copied before Close, which leaves lastError_ alone.
        lastError_ = device_->LastError();
        Close();
        return false;
    }
    primaryFormat_ = device_->Format();
    created_ = true;
    return true;
}

bool LW32DSnd::CreateBuffer(int32_t rate, int32_t channels, int32_t bits, int32_t size)
{
    // Without a device the reason is still the failed Open's.
    if (device_ == nullptr) {
        return false;
    }
    lastError_.clear();
    ReleaseBuffer();
    const SoundFormat format{rate, channels, bits};
    if (!IsSupported(rate, channels, bits)) {
        // Each failure past this point also closes the device, so a failed CreateBuffer needs a
        // fresh Open before another try.
        Close();
        return false;
    }
    const int64_t bytes =
        size > 0 ? RoundUp(size, format.BlockAlign()) : kDefaultRingSeconds * format.BytesPerSecond();
    if (bytes > kMaxBufferBytes) {
        Close();
        return false;
    }
    buffer_ = device_->CreateBuffer(format, static_cast<int32_t>(bytes));
    if (buffer_ == nullptr) {
        lastError_ = device_->LastError();
        Close();
        return false;
    }
    format_ = format;
    bytesPerFrame_ = bits * channels / 8;
    bufferSize_ = static_cast<int32_t>(bytes);
    // A ring smaller than the threshold could never reach it, so the threshold is capped at the
    // ring's size.
    startThreshold_ = static_cast<int32_t>(std::min(format.BytesPerSecond() / kThresholdPerSecond, bytes));
    // With a 1000-byte ring this gives 900: an apparent advance of 900 bytes or more counts as
    // none.
    underrunLimit_ = bufferSize_ - bufferSize_ / kUnderrunLimitPart;
    // Empties the counters and puts the ring at offset 0 before any Write.
    if (!Restart(false, false, 0)) {
        Close();
        return false;
    }
    return true;
}

void LW32DSnd::ReleaseBuffer()
{
    if (buffer_ != nullptr && playing_) {
        buffer_->Stop();
    }
    buffer_.reset();
    format_ = SoundFormat{};
    bytesPerFrame_ = kDefaultBytesPerFrame;
    bufferSize_ = 0;
    startThreshold_ = 0;
    underrunLimit_ = 0;
    restarts_ = 0;
    losses_ = 0;
    playRequested_ = false;
    looping_ = false;
    playing_ = false;
    played_ = 0;
    lastPlayCursor_ = 0;
    written_ = 0;
    writeOffset_ = 0;
}

void LW32DSnd::Close()
{
    ReleaseBuffer();
    device_.reset();
    primaryFormat_ = SoundFormat{};
    created_ = false;
}

int32_t LW32DSnd::RingDistance(int32_t from, int32_t to) const
{
    // The % operator keeps the sign, so a negative result is moved up. With a ring of 1000, going
    // from 900 to 100 gives -800, which becomes 200.
    const int32_t distance = (to - from) % bufferSize_;
    return distance < 0 ? distance + bufferSize_ : distance;
}

// A fifth of the rate counted in bytes, raised to whole sample frames: 50 ms of 16-bit stereo.
// The caller writes straight after a move, so the lead only has to cover that one write; what
// plays meanwhile is the ring's old content, which a longer lead would let the listener hear.
int32_t LW32DSnd::LeadBytes() const
{
    return static_cast<int32_t>(RoundUp(format_.rate / kLeadRateDivisor, BlockAlign()));
}

bool LW32DSnd::ReadPositions(int32_t* play, int32_t* write)
{
    int32_t realPlay = 0;
    int32_t realWrite = 0;
    if (!buffer_->GetCursors(realPlay, realWrite)) {
        return false;
    }
    // How far the device played since the last read; it becomes part of played_ only below the
    // underrun limit.
    const int32_t delta = RingDistance(lastPlayCursor_, realPlay);
    int32_t reportedPlay = realPlay;
    int32_t reportedWrite = realWrite;
    if (delta < underrunLimit_) {
        played_ += delta;
        lastPlayCursor_ = realPlay;
    } else {
        // A cursor that went back a little, or a caller that stayed away for most of a lap:
        // count no advance.
        const int32_t distance = RingDistance(realPlay, realWrite);
        reportedPlay = lastPlayCursor_;
        // Reports write past the old play cursor only by the amount it overshot a full lap. With a
        // ring of 1000, last cursor 100, play 50 and write 150, delta is 950 and distance 100, so
        // play reads as 100 and write as 150.
        reportedWrite = (lastPlayCursor_ + std::max(0, delta + distance - bufferSize_)) % bufferSize_;
    }
    if (played_ + RingDistance(reportedPlay, reportedWrite) > written_) {
        // The device has taken everything written.
        ++restarts_;
        if (!Restart(false, false, 0)) {
            return false;
        }
        // After a restart the cursors are read again, because the ones computed above no longer
        // apply.
        if ((play != nullptr || write != nullptr) && !buffer_->GetCursors(reportedPlay, reportedWrite)) {
            return false;
        }
    }
    if (play != nullptr) {
        *play = reportedPlay;
    }
    if (write != nullptr) {
        *write = reportedWrite;
    }
    return true;
}

bool LW32DSnd::Restart(bool clear, bool set, int64_t position)
{
    SoundStatus status;
    if (!buffer_->GetStatus(status)) {
        return false;
    }
    if (status.playing) {
        buffer_->Stop();
    }
    playing_ = false;
    if (set) {
        written_ = position;
    }
    // played_ equal to written_ means an empty ring; playback resumes only when Write fills it to
    // the threshold.
    played_ = written_;
    lastPlayCursor_ = 0;
    writeOffset_ = 0;
    const bool atStart = buffer_->SetPosition(0);
    // A lost buffer is restored and counted, and then a failed seek to 0 does not fail the
    // restart.
    if (status.lost) {
        ++losses_;
        if (!buffer_->Restore()) {
            return false;
        }
    } else if (!atStart) {
        return false;
    }
    if (clear) {
        buffer_->Clear();
    }
    StartRule();
    return true;
}

void LW32DSnd::StartRule()
{
    // Play is only asked of the device last, once it is wanted, not already playing and enough is
    // buffered.
    if (playRequested_ && !playing_ && written_ - played_ >= startThreshold_ && buffer_->Play(looping_)) {
        playing_ = true;
    }
}

bool LW32DSnd::CheckStatus()
{
    SoundStatus status;
    if (!buffer_->GetStatus(status)) {
        return false;
    }
    // The device may have stopped by itself, so playing_ follows its status.
    playing_ = status.playing;
    return !status.lost || Restart(false, false, 0);
}

bool LW32DSnd::Play(bool looping)
{
    if (buffer_ == nullptr) {
        return false;
    }
    if (looping != looping_) {
        // Stop clears looping_ and playRequested_, and both are set again below, so the device
        // starts anew with the new looping flag.
        Stop();
    }
    playRequested_ = true;
    looping_ = looping;
    if (!CheckStatus() || !ReadPositions(nullptr, nullptr)) {
        return false;
    }
    // Below the threshold, Write starts playback later through StartRule.
    if (playing_ || written_ - played_ < startThreshold_) {
        return true;
    }
    if (!buffer_->Play(looping_)) {
        return false;
    }
    playing_ = true;
    return true;
}

bool LW32DSnd::Stop()
{
    if (buffer_ == nullptr) {
        return false;
    }
    playRequested_ = false;
    looping_ = false;
    // If the device refuses to stop, playing_ stays true, but the request is still withdrawn.
    if (buffer_->Stop()) {
        playing_ = false;
    }
    return true;
}

int32_t LW32DSnd::Write(const void* bytes, int32_t length)
{
    if (buffer_ == nullptr) {
        return -1;
    }
    if (length < 1 || bytes == nullptr || !CheckStatus()) {
        return 0;
    }
    int32_t play = 0;
    int32_t write = 0;
    if (!ReadPositions(&play, &write)) {
        return -1;
    }
    const int64_t free = bufferSize_ - RingDistance(play, write);
    const int64_t room = bufferSize_ - (written_ - played_);
    // The copy is the least of the device's free space, the counters' room and the length. With a
    // ring of 1000 and 700 bytes waiting, at most 300 bytes are copied.
    const auto count = static_cast<int32_t>(std::max<int64_t>(0, std::min({free, room, int64_t{length}})));
    if (count >= 1) {
        if (!buffer_->WriteAt(writeOffset_, bytes, count)) {
            return -1;
        }
        written_ += count;
        writeOffset_ = (writeOffset_ + count) % bufferSize_;
    }
    StartRule();
    return count;
}

bool LW32DSnd::Start(int64_t position, bool clear, bool force)
{
    if (buffer_ == nullptr) {
        return false;
    }
    int32_t play = 0;
    int32_t write = 0;
    if (clear || force || !ReadPositions(&play, &write)) {
        return Restart(force, true, position);
    }
    // The lead is what the device holds plus LeadBytes, kept one block below the ring's size. With
    // 2000 bytes held at 44100 Hz and a block of 4, the lead is 2000 + 8820 = 10820.
    const int32_t lead = std::min(RingDistance(play, write) + LeadBytes(), bufferSize_ - BlockAlign());
    played_ = position;
    written_ = position + lead;
    // The next Write lands a lead past the last play cursor, which a restart inside ReadPositions
    // has set to 0.
    writeOffset_ = (lastPlayCursor_ + lead) % bufferSize_;
    return true;
}

bool LW32DSnd::AddPlayed(int64_t bytes)
{
    if (buffer_ == nullptr) {
        return false;
    }
    // The gap between the counters stays as it was, so the amount buffered does not change.
    played_ += bytes;
    written_ += bytes;
    return true;
}

bool LW32DSnd::GetCounters(int64_t& played, int64_t& written)
{
    // ReadPositions may restart on an underrun, and then played_ comes back equal to written_.
    if (buffer_ == nullptr || !ReadPositions(nullptr, nullptr)) {
        played = -1;
        written = -1;
        return false;
    }
    played = played_;
    written = written_;
    return true;
}
