#include "preview/sound_feed.h"

#include "foundation/strings/saturating_int.h"
#include "foundation/tasks/sys_clock.h"
#include "platform/core/sound_log.h"
#include "preview/playback_time.h"
#include "preview/sound_source_link.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1000000;
// The staging chunk holds a fifth of a second.
constexpr int32_t kChunksPerSecond = 5;
// A device that failed is tried again after half a second, then after twice as long each time it
// fails again, up to a quarter of a minute; one that played for 10 s starts that count afresh,
// and has answered: what the sound system said while it failed may be said again.
constexpr int64_t kFirstRetryPauseUs = 500000;
constexpr int64_t kLongestRetryPauseUs = 16000000;
constexpr int64_t kSteadyPlayUs = 10000000;

// The stall limit in the words of the messages: "2 s".
std::string StallLimitText()
{
    static_assert(LSoundFeed::kStallLimitUs % kMicrosecondsPerSecond == 0, "the messages say whole seconds");
    return std::to_string(LSoundFeed::kStallLimitUs / kMicrosecondsPerSecond) + " s";
}

std::string WhatWasThrown(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown error";
    }
}

} // namespace

LSoundFeed::LSoundFeed(SoundDeviceOpener opener, std::unique_ptr<LSoundDecoder> decoder,
                       std::shared_ptr<LSoundSourceLink> source,
                       std::shared_ptr<std::atomic<bool>> deviceInUse, const Initial& start)
    : decoder_(std::move(decoder)), source_(std::move(source)), deviceInUse_(std::move(deviceInUse)),
      sound_(std::move(opener)), rate_(decoder_->Rate()), channels_(decoder_->Channels()),
      blockAlign_(channels_ * (kSampleBits / 8)), soundComplete_(start.complete), audioClock_(start.clock),
      audioPaused_(start.paused), audioMuted_(start.muted), audioHold_(start.hold),
      retryPauseUs_(kFirstRetryPauseUs)
{
    commands_.reserve(kReservedCommands);
    taken_.reserve(kReservedCommands);
    // Whole sample frames: 7 channels do not divide the largest chunk.
    const int64_t chunk = std::min<int64_t>(int64_t{blockAlign_} * (rate_ / kChunksPerSecond), kStagingBytes);
    stagingChunk_ = static_cast<int32_t>(chunk - chunk % blockAlign_);
    // Until the first pass publishes, the clock is the one the sound starts with.
    if (start.clock.IsValid()) {
        posted_ = 1;
        postedClock_ = start.clock;
    }
}

// Finish has closed the device, unless no feeder ever ran the feed: then it closes here, so that
// the next feed may open it.
LSoundFeed::~LSoundFeed()
{
    CloseDevice();
}

// ---- The GUI thread's side

void LSoundFeed::Post(const Command& command)
{
    const std::lock_guard guard(lock_);
    commands_.push_back(command);
    if (command.clock.IsValid()) {
        ++posted_;
        postedClock_ = command.clock;
    }
}

bool LSoundFeed::StalledLocked(int64_t nowUs) const
{
    return inPass_ && nowUs - passBeganUs_ >= kStallLimitUs;
}

bool LSoundFeed::Stalled(int64_t nowUs) const
{
    const std::lock_guard guard(lock_);
    return StalledLocked(nowUs);
}

LTimeRamp LSoundFeed::AudioClock(int64_t nowUs) const
{
    const std::lock_guard guard(lock_);
    if (StalledLocked(nowUs))
        return LTimeRamp();
    return published_ == posted_ ? publishedClock_ : postedClock_;
}

bool LSoundFeed::HasDevice(int64_t nowUs) const
{
    const std::lock_guard guard(lock_);
    return publishedDevice_ && !StalledLocked(nowUs);
}

int64_t LSoundFeed::QueuedBytes() const
{
    const std::lock_guard guard(lock_);
    return publishedQueued_;
}

int64_t LSoundFeed::DrySilenceBytes() const
{
    const std::lock_guard guard(lock_);
    return publishedDrySilence_;
}

std::string LSoundFeed::StopReason(int64_t nowUs) const
{
    const std::lock_guard guard(lock_);
    if (StalledLocked(nowUs))
        return "the sound device has not answered for " + StallLimitText();
    if (stopReason_.empty() && failure_)
        return "the sound feed failed (" + WhatWasThrown(failure_) + ")";
    return stopReason_;
}

// ---- Between the two

uint64_t LSoundFeed::TakeCommands()
{
    const std::lock_guard guard(lock_);
    taken_.swap(commands_);
    inPass_ = true;
    passBeganUs_ = GetSysTimeUs();
    return posted_;
}

bool LSoundFeed::CommandWaiting()
{
    const std::lock_guard guard(lock_);
    return !commands_.empty();
}

void LSoundFeed::Publish(uint64_t generation)
{
    int64_t played = 0;
    int64_t written = 0;
    const bool device = DeviceOpen();
    const int64_t queued =
        device && sound_.GetCounters(played, written) ? std::max<int64_t>(0, written - played) : 0;
    const int64_t drySilence = drySilenceBefore_ + sound_.DrySilenceBytes();
    const std::lock_guard guard(lock_);
    publishedClock_ = device ? audioClock_ : LTimeRamp();
    publishedDevice_ = device;
    publishedQueued_ = queued;
    publishedDrySilence_ = drySilence;
    published_ = generation;
    inPass_ = false;
}

void LSoundFeed::NoteStop(const std::string& reason)
{
    const std::lock_guard guard(lock_);
    if (stopReason_.empty())
        stopReason_ = reason;
}

// ---- The feeder's side

void LSoundFeed::Pass()
{
    const uint64_t generation = TakeCommands();
    // What a pass throws ends here, kept without allocating anything: the feeder's thread has no
    // one to hand it to, and the words for it are made when the GUI thread asks.
    try {
        Feed();
    } catch (...) {
        StopForGood(std::current_exception());
    }
    taken_.clear();
    Publish(generation);
}

void LSoundFeed::Feed()
{
    for (const Command& command : taken_)
        Apply(command);
    OpenDeviceWhenDue();
    if (DeviceOpen()) {
        while (Pump() > 0 && !CommandWaiting()) {
        }
        WatchDevice();
    }
}

void LSoundFeed::StopForGood(std::exception_ptr failure)
{
    stoppedForGood_ = true;
    CloseDevice();
    const std::lock_guard guard(lock_);
    failure_ = std::move(failure);
}

void LSoundFeed::Finish()
{
    CloseDevice();
    if (decoder_)
        decoder_->Close();
    decoder_.reset();
    const std::lock_guard guard(lock_);
    publishedDrySilence_ = drySilenceBefore_;
    publishedDevice_ = false;
    publishedClock_.Reset();
}

void LSoundFeed::Apply(const Command& command)
{
    switch (command.kind) {
    case CommandKind::kSeek:
        if (DeviceOpen())
            ApplySeek(command.time, command.on, command.silence);
        else if (command.clock.IsValid())
            audioClock_ = command.clock;
        break;
    case CommandKind::kPause:
        ApplyPause(command);
        break;
    case CommandKind::kResume:
        ApplyResume(command);
        break;
    case CommandKind::kMute:
        ApplyMute(command.on);
        break;
    case CommandKind::kHold:
        audioHold_ = command.on;
        break;
    }
}

void LSoundFeed::ApplySeek(int64_t time, bool restart, bool silence)
{
    if (time >= 0) {
        ApplySeekToFrame(FrameAt(time, rate_), restart, silence);
        return;
    }
    // Where the ring plays now; unknown, nothing moves.
    int64_t played = 0;
    int64_t written = 0;
    if (sound_.GetCounters(played, written))
        ApplySeekToFrame(MulDivFloor(played, 1, blockAlign_), restart, silence);
}

void LSoundFeed::ApplySeekToFrame(int64_t frame, bool restart, bool silence)
{
    int64_t played = 0;
    int64_t written = 0;
    const int64_t targetTime = TimeOfFrame(frame, rate_);
    if (!sound_.Start(MulDivFloor(frame, blockAlign_, 1), restart, silence))
        return;
    // The next bytes land at the written counter, a lead ahead of the play cursor when the ring
    // kept playing: the decoder delivers from there, so the sound stays with the picture.
    const bool counted = sound_.GetCounters(played, written);
    SeekDecoder(counted ? MulDivFloor(written, 1, blockAlign_) : frame);
    // A seek is no progress of the device's.
    if (counted)
        lastPlayed_ = played;
    stagingFill_ = stagingUsed_ = 0;
    if (!audioMuted_ && !restart) {
        // Real sound goes to the ring at once, even while paused.
        const bool paused = audioPaused_;
        audioPaused_ = false;
        Pump();
        audioPaused_ = paused;
    }
    if (audioPaused_)
        audioClock_.Set(targetTime, 0, PlaybackTick());
}

void LSoundFeed::ApplyPause(const Command& command)
{
    if (audioPaused_)
        return;
    audioClock_.Set(command.time, 0, PlaybackTick());
    audioPaused_ = true;
    if (DeviceOpen())
        ApplySeek(command.time, true, false);
}

void LSoundFeed::ApplyResume(const Command& command)
{
    if (!audioPaused_)
        return;
    audioPaused_ = false;
    if (DeviceOpen())
        ApplySeek(command.time, false, false);
    else
        audioClock_ = command.clock;
}

void LSoundFeed::ApplyMute(bool on)
{
    if (audioMuted_ == on)
        return;
    audioMuted_ = on;
    // Paused, the ring plays silence either way and resuming seeks to the pause point: a seek to
    // where the ring plays now would queue sound from past that point and move the clock there.
    if (!audioPaused_ && DeviceOpen())
        ApplySeek(-1, on, false);
}

// ---- The device

void LSoundFeed::OpenDeviceWhenDue()
{
    const int64_t now = GetSysTimeUs();
    if (stoppedForGood_ || DeviceOpen() || now - retryAtUs_ < 0)
        return;
    // A feed left behind on a device that did not answer still holds it: opening the device
    // again would most likely hang a second feeder beside the first.
    if (!holdsDevice_ && deviceInUse_->exchange(true)) {
        // The picture runs on without this feed's sound meanwhile.
        reopening_ = true;
        retryAtUs_ = now + retryPauseUs_;
        return;
    }
    holdsDevice_ = true;
    if (!sound_.Open(rate_, channels_, kSampleBits, nullptr) ||
        !sound_.CreateBuffer(rate_, channels_, kSampleBits, 0) || !sound_.Play(true)) {
        const std::string why = sound_.LastError();
        GiveUp("the sound device cannot be opened" + (why.empty() ? std::string() : " (" + why + ")"));
        return;
    }
    // From when it answered: an open that took long is no stall of the device's. One that took
    // longer than the picture waits for the sound has left the picture on the system clock.
    openedUs_ = progressUs_ = GetSysTimeUs();
    if (Stalled(openedUs_))
        reopening_ = true;
    lastPlayed_ = 0;
    // The ring has played nothing yet: it starts at the position, with no lead of unwritten
    // bytes before the sound. The first device starts where the sound was asked to start (the
    // picture then follows it from there); one that comes after the picture went on without
    // sound (a failure, a device still held by a feed left behind, an open that outlasted the
    // wait) continues where the clock has got to meanwhile, from the first whole frame there, so
    // that the clock the picture follows does not step back.
    if (!audioClock_.IsValid())
        return;
    if (reopening_)
        ApplySeekToFrame(FirstFrameFrom(audioClock_.ValueAt(PlaybackTick()), rate_), true, false);
    else
        ApplySeek(audioClock_.value, true, false);
    reopening_ = true;
}

void LSoundFeed::GiveUp(const std::string& reason)
{
    reopening_ = true;
    NoteStop(reason);
    CloseDevice();
    retryAtUs_ = GetSysTimeUs() + retryPauseUs_;
    retryPauseUs_ = std::min(retryPauseUs_ * 2, kLongestRetryPauseUs);
}

void LSoundFeed::CloseDevice()
{
    drySilenceBefore_ += sound_.DrySilenceBytes();
    sound_.Close();
    stagingFill_ = stagingUsed_ = 0;
    if (holdsDevice_) {
        holdsDevice_ = false;
        deviceInUse_->store(false);
    }
}

void LSoundFeed::NoteProgress(int64_t played)
{
    if (played == lastPlayed_)
        return;
    lastPlayed_ = played;
    progressUs_ = GetSysTimeUs();
}

void LSoundFeed::WatchDevice()
{
    const int64_t now = GetSysTimeUs();
    if (sound_.Losses() > 0) {
        // The output restored the buffer on its own, with its counters moved by what was lost:
        // the sound is no clock any more.
        GiveUp("the sound device went away");
    } else if (now - progressUs_ >= kStallLimitUs) {
        GiveUp("the sound device has taken no sound for " + StallLimitText());
    } else if (now - openedUs_ >= kSteadyPlayUs) {
        retryPauseUs_ = kFirstRetryPauseUs;
        NoteSoundDeviceAnswered();
    }
}

// ---- Decoding and pumping

int64_t LSoundFeed::FrameAt(int64_t time, int32_t rate)
{
    return MulDivFloor(SaturatingSub(time, kTrackStartUs), rate, kMicrosecondsPerSecond);
}

int64_t LSoundFeed::FirstFrameFrom(int64_t time, int32_t rate)
{
    // -floor(-x) is x rounded up.
    return -MulDivFloor(-SaturatingSub(time, kTrackStartUs), rate, kMicrosecondsPerSecond);
}

int64_t LSoundFeed::TimeOfFrame(int64_t frame, int32_t rate)
{
    return SaturatingAdd(kTrackStartUs, MulDivFloor(frame, kMicrosecondsPerSecond, rate));
}

bool LSoundFeed::ReopenDecoder()
{
    decoder_->Close();
    return decoder_->Open(source_.get());
}

// The decoder is at the track's start and cannot leave it: the ring starts again there, so that
// what it plays and what its counters say stay together. Shifting both counters back would
// leave the play counter a lead before the track and step the list back a show.
bool LSoundFeed::SeekDecoderFailed()
{
    decoderFrame_ = 0;
    sound_.Start(0, true, false);
    return false;
}

bool LSoundFeed::SeekDecoder(int64_t frame)
{
    if (!decoder_)
        return false;
    if (frame < 0) {
        if (!SeekDecoder(0))
            return false;
        // The frames before the track's start are made as silence.
        decoderFrame_ = frame;
        return true;
    }
    if (soundComplete_)
        frame = std::min(frame, decoder_->TotalFrames());
    if (decoder_->Seek(frame)) {
        decoderFrame_ = frame;
        decoderBehind_ = false;
        return true;
    }
    if (source_->IsIncomplete()) {
        // The sound there has not arrived yet: silence until it has.
        decoderFrame_ = frame;
        decoderBehind_ = true;
        return true;
    }
    decoderFrame_ = 0;
    decoderBehind_ = false;
    if (!ReopenDecoder())
        return SeekDecoderFailed();
    frame = std::min(frame, decoder_->TotalFrames());
    if (frame == 0)
        return true;
    if (!decoder_->Seek(frame))
        return SeekDecoderFailed();
    decoderFrame_ = frame;
    return true;
}

int32_t LSoundFeed::Silence(uint8_t* buffer, int32_t length)
{
    std::memset(buffer, 0, static_cast<size_t>(length));
    decoderFrame_ = SaturatingAdd(decoderFrame_, length / blockAlign_);
    return length;
}

int32_t LSoundFeed::ReadSoundData(uint8_t* buffer, int32_t length)
{
    if (decoderFrame_ < 0)
        return Silence(buffer, static_cast<int32_t>(
                                   std::min<int64_t>(length, MulDivFloor(-decoderFrame_, blockAlign_, 1))));
    if (decoderBehind_)
        SeekDecoder(decoderFrame_);
    const int32_t read = decoderBehind_ || !decoder_ ? 0 : decoder_->Read(buffer, length);
    if (read > 0) {
        decoderFrame_ = SaturatingAdd(decoderFrame_, read / blockAlign_);
        return read;
    }
    if (source_->IsIncomplete())
        decoderBehind_ = true;
    // The end of the track (or damaged data) becomes endless silence.
    return Silence(buffer, length);
}

int32_t LSoundFeed::Pump()
{
    int32_t writtenNow = 0;
    for (;;) {
        if (stagingFill_ < 1) {
            stagingUsed_ = 0;
            const bool quiet = audioPaused_ || audioHold_ || audioMuted_;
            const int32_t read = quiet ? 0 : ReadSoundData(staging_.data(), stagingChunk_);
            if (read < 1) {
                std::memset(staging_.data(), 0, static_cast<size_t>(stagingChunk_));
                stagingFill_ = stagingChunk_;
            } else {
                stagingFill_ = read;
            }
        }
        const int32_t offered = stagingFill_ - stagingUsed_;
        const int32_t accepted = sound_.Write(staging_.data() + stagingUsed_, offered);
        if (accepted < 1)
            break;
        stagingUsed_ += accepted;
        if (stagingUsed_ >= stagingFill_)
            stagingFill_ = stagingUsed_ = 0;
        writtenNow += accepted;
        if (accepted < offered || writtenNow >= stagingChunk_)
            break;
    }
    int64_t played = 0;
    int64_t written = 0;
    // A failed read of the counters keeps the clock running as it was, and so do counters that
    // a lost device moved.
    if (sound_.Losses() == 0 && sound_.GetCounters(played, written)) {
        NoteProgress(played);
        if (!audioPaused_)
            audioClock_.Set(TimeOfFrame(MulDivFloor(played, 1, blockAlign_), rate_), LTimeRamp::kRealTime,
                            PlaybackTick());
    }
    return writtenNow;
}
