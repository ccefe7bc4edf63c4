#include "preview/audio_pump.h"

#include "foundation/strings/saturating_int.h"
#include "preview/playback_time.h"
#include "show/laser_preview_stream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kSampleBits = 16;
constexpr int64_t kMicrosecondsPerSecond = 1000000;
// The staging chunk holds a fifth of a second.
constexpr int32_t kChunksPerSecond = 5;

} // namespace

LAudioPump::LAudioPump(SoundDeviceOpener opener, DecoderFactory decoders, const FeederRunnerFactory& feeder)
    : runner_(feeder()), decoders_(std::move(decoders)), sound_(std::move(opener))
{
    commands_.reserve(kReservedCommands);
    taken_.reserve(kReservedCommands);
}

LAudioPump::~LAudioPump()
{
    Stop();
}

int64_t LAudioPump::FrameAt(int64_t time) const
{
    return MulDivFloor(SaturatingSub(time, kTrackStartUs), sound_.Rate(), kMicrosecondsPerSecond);
}

int64_t LAudioPump::TimeOfFrame(int64_t frame) const
{
    return SaturatingAdd(kTrackStartUs, MulDivFloor(frame, kMicrosecondsPerSecond, sound_.Rate()));
}

int64_t LAudioPump::TargetTime(int64_t time) const
{
    const int64_t frame = MulDivFloor(SaturatingSub(time, kTrackStartUs), rate_, kMicrosecondsPerSecond);
    return SaturatingAdd(kTrackStartUs, MulDivFloor(frame, kMicrosecondsPerSecond, rate_));
}

bool LAudioPump::Start(LLaserPreviewStream& stream, int64_t start, bool paused, bool complete)
{
    Stop();
    soundComplete_ = complete;
    stream_ = &stream;
    decoder_ = decoders_();
    if (!decoder_ || !decoder_->Open(&stream)) {
        Stop();
        return false;
    }
    const int32_t rate = decoder_->Rate();
    const int32_t channels = decoder_->Channels();
    if (!sound_.Open(rate, channels, kSampleBits, nullptr) ||
        !sound_.CreateBuffer(rate, channels, kSampleBits, 0) || !sound_.Play(true)) {
        Stop();
        return false;
    }
    paused_ = audioPaused_ = paused;
    audioMuted_ = muted_;
    audioHold_ = hold_;
    // Whole sample frames: 7 channels do not divide the largest chunk.
    const int32_t blockAlign = BlockAlign();
    const int64_t chunk = std::min<int64_t>(int64_t{blockAlign} * (rate / kChunksPerSecond), kStagingBytes);
    stagingChunk_ = static_cast<int32_t>(chunk - chunk % blockAlign);
    hasBuffer_ = true;
    rate_ = rate;
    track_ = {rate, channels, decoder_->Bitrate()};
    // The ring has played nothing yet: it starts at the position, with no lead of unwritten
    // bytes before the sound.
    if (start >= 0)
        ApplySeek(start, true, false);
    Publish(0);
    runner_->Start([this] { FeedPass(); });
    return true;
}

void LAudioPump::Stop()
{
    runner_->Stop();
    drySilenceBefore_ += sound_.DrySilenceBytes();
    sound_.Close();
    decoderFrame_ = 0;
    decoderBehind_ = false;
    if (decoder_)
        decoder_->Close();
    decoder_.reset();
    stream_ = nullptr;
    soundComplete_ = true;
    stagingFill_ = stagingUsed_ = stagingChunk_ = 0;
    audioClock_.Reset();
    audioPaused_ = paused_ = false;
    // Commands the feeder did not get to: the GUI thread's states stand.
    audioMuted_ = muted_;
    audioHold_ = hold_;
    hasBuffer_ = false;
    rate_ = 0;
    track_ = {};
    std::lock_guard guard(lock_);
    commands_.clear();
    posted_ = published_ = 0;
    postedClock_.Reset();
    publishedClock_.Reset();
    publishedQueued_ = 0;
}

void LAudioPump::ApplySeek(int64_t time, bool restart, bool silence)
{
    const int32_t blockAlign = BlockAlign();
    int64_t played = 0;
    int64_t written = 0;
    int64_t frame = 0;
    if (time < 0) {
        // Where the ring plays now; unknown, nothing moves.
        if (!sound_.GetCounters(played, written))
            return;
        frame = MulDivFloor(played, 1, blockAlign);
    } else {
        frame = FrameAt(time);
    }
    const int64_t targetTime = TimeOfFrame(frame);
    if (!sound_.Start(MulDivFloor(frame, blockAlign, 1), restart, silence))
        return;
    // The next bytes land at the written counter, a lead ahead of the play cursor when the ring
    // kept playing: the decoder delivers from there, so the sound stays with the picture.
    const int64_t decodeFrom =
        sound_.GetCounters(played, written) ? MulDivFloor(written, 1, blockAlign) : frame;
    SeekDecoder(decodeFrom);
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

bool LAudioPump::ReopenDecoder()
{
    decoder_->Close();
    return decoder_->Open(stream_);
}

// The decoder is at the track's start and cannot leave it: the ring starts again there, so that
// what it plays and what its counters say stay together. Shifting both counters back would
// leave the play counter a lead before the track and step the list back a show.
bool LAudioPump::SeekDecoderFailed()
{
    decoderFrame_ = 0;
    sound_.Start(0, true, false);
    return false;
}

bool LAudioPump::SeekDecoder(int64_t frame)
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
    if (stream_ != nullptr && stream_->IsIncomplete()) {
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

int32_t LAudioPump::Silence(uint8_t* buffer, int32_t length)
{
    std::memset(buffer, 0, static_cast<size_t>(length));
    decoderFrame_ = SaturatingAdd(decoderFrame_, length / BlockAlign());
    return length;
}

int32_t LAudioPump::ReadSoundData(uint8_t* buffer, int32_t length)
{
    const int32_t blockAlign = BlockAlign();
    if (decoderFrame_ < 0)
        return Silence(buffer, static_cast<int32_t>(
                                   std::min<int64_t>(length, MulDivFloor(-decoderFrame_, blockAlign, 1))));
    if (decoderBehind_)
        SeekDecoder(decoderFrame_);
    const int32_t read = decoderBehind_ || !decoder_ ? 0 : decoder_->Read(buffer, length);
    if (read > 0) {
        decoderFrame_ = SaturatingAdd(decoderFrame_, read / blockAlign);
        return read;
    }
    if (stream_ != nullptr && stream_->IsIncomplete())
        decoderBehind_ = true;
    // The end of the track (or damaged data) becomes endless silence.
    return Silence(buffer, length);
}

int32_t LAudioPump::Pump()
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
    // A failed read of the counters keeps the clock running as it was.
    if (!audioPaused_ && sound_.GetCounters(played, written))
        audioClock_.Set(TimeOfFrame(MulDivFloor(played, 1, BlockAlign())), LTimeRamp::kRealTime,
                        PlaybackTick());
    return writtenNow;
}

void LAudioPump::ApplyPause(int64_t time)
{
    if (audioPaused_)
        return;
    audioClock_.Set(time, 0, PlaybackTick());
    audioPaused_ = true;
    ApplySeek(time, true, false);
}

void LAudioPump::ApplyResume(int64_t time)
{
    if (!audioPaused_)
        return;
    audioPaused_ = false;
    ApplySeek(time, false, false);
}

void LAudioPump::ApplyMute(bool on)
{
    if (audioMuted_ == on)
        return;
    audioMuted_ = on;
    // Paused, the ring plays silence either way and resuming seeks to the pause point: a seek to
    // where the ring plays now would queue sound from past that point and move the clock there.
    if (!audioPaused_)
        ApplySeek(-1, on, false);
}

void LAudioPump::Apply(const Command& command)
{
    switch (command.kind) {
    case CommandKind::kSeek:
        ApplySeek(command.time, command.on, command.silence);
        break;
    case CommandKind::kPause:
        ApplyPause(command.time);
        break;
    case CommandKind::kResume:
        ApplyResume(command.time);
        break;
    case CommandKind::kMute:
        ApplyMute(command.on);
        break;
    case CommandKind::kHold:
        audioHold_ = command.on;
        break;
    }
}

bool LAudioPump::CommandWaiting()
{
    std::lock_guard guard(lock_);
    return !commands_.empty();
}

void LAudioPump::Publish(uint64_t generation)
{
    int64_t played = 0;
    int64_t written = 0;
    const int64_t queued = sound_.GetCounters(played, written) ? std::max<int64_t>(0, written - played) : 0;
    std::lock_guard guard(lock_);
    publishedClock_ = audioClock_;
    publishedQueued_ = queued;
    published_ = generation;
}

// The commands first, in the order they came; then the ring is filled a chunk at a time as far
// as the device has made room, going back to the commands as soon as one waits.
void LAudioPump::FeedPass()
{
    uint64_t generation = 0;
    {
        std::lock_guard guard(lock_);
        taken_.swap(commands_);
        generation = posted_;
    }
    for (const Command& command : taken_)
        Apply(command);
    taken_.clear();
    while (Pump() > 0 && !CommandWaiting()) {
    }
    Publish(generation);
}

void LAudioPump::Post(const Command& command, const LTimeRamp* clock)
{
    {
        std::lock_guard guard(lock_);
        commands_.push_back(command);
        if (clock != nullptr) {
            ++posted_;
            postedClock_ = *clock;
        }
    }
    runner_->Wake();
}

LTimeRamp LAudioPump::AudioClock() const
{
    std::lock_guard guard(lock_);
    return published_ == posted_ ? publishedClock_ : postedClock_;
}

int64_t LAudioPump::QueuedBytes() const
{
    std::lock_guard guard(lock_);
    return publishedQueued_;
}

bool LAudioPump::Seek(int64_t time, bool restart, bool silence)
{
    if (!HasBuffer())
        return false;
    if (time < 0) {
        Post({CommandKind::kSeek, time, restart, silence}, nullptr);
        return true;
    }
    LTimeRamp clock;
    clock.Set(TargetTime(time), paused_ ? 0 : LTimeRamp::kRealTime, PlaybackTick());
    Post({CommandKind::kSeek, time, restart, silence}, &clock);
    return true;
}

bool LAudioPump::Pause(int64_t time)
{
    if (!HasBuffer())
        return false;
    if (paused_)
        return true;
    paused_ = true;
    LTimeRamp clock;
    clock.Set(time, 0, PlaybackTick());
    Post({CommandKind::kPause, time}, &clock);
    return true;
}

bool LAudioPump::Resume(int64_t time)
{
    if (!HasBuffer())
        return false;
    if (paused_) {
        paused_ = false;
        LTimeRamp clock;
        clock.Set(TargetTime(time), LTimeRamp::kRealTime, PlaybackTick());
        Post({CommandKind::kResume, time}, &clock);
    }
    return true;
}

bool LAudioPump::SetMute(bool on)
{
    if (muted_ == on)
        return false;
    muted_ = on;
    if (HasBuffer())
        Post({CommandKind::kMute, 0, on}, nullptr);
    else
        audioMuted_ = on;
    return true;
}

void LAudioPump::SetHold(bool hold)
{
    if (hold_ == hold)
        return;
    hold_ = hold;
    if (HasBuffer())
        Post({CommandKind::kHold, 0, hold}, nullptr);
    else
        audioHold_ = hold;
}
