/*
 * Drives one sound track for the preview from the GUI thread. Start builds a decoder over a link
 * to the show stream, checks that the format can be played, and hands the decoder, the link and
 * the starting state to a new LSoundFeed, which a feeder runner passes over. Seek, Pause, Resume,
 * SetMute and SetHold only post commands to that feed and wake the runner. Stop halts the runner,
 * cuts the link and banks the dry-silence count before dropping the feed. The readers ask the
 * current feed and give neutral values when there is none.
 */
#include "preview/audio_pump.h"

#include "foundation/tasks/sys_clock.h"
#include "preview/playback_time.h"
#include "preview/sound_source_link.h"
#include "show/sound_output.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// How long Stop waits for a feeder that answers: it closes its device in far less.
constexpr auto kStopWait = std::chrono::milliseconds(500);

// on carries restart for a seek and the new state for mute and hold, as the callers below pass it.
LSoundFeed::Command CommandOf(LSoundFeed::CommandKind kind, int64_t time, bool on = false,
                              bool silence = false)
{
    LSoundFeed::Command command;
    command.kind = kind;
    command.time = time;
    command.on = on;
    command.silence = silence;
    return command;
}

} // namespace

// runner_ is made once here; StartFeeder may swap it for an inline feeder, which then serves every
// later track because feedingInline_ is never cleared.
LAudioPump::LAudioPump(SoundDeviceOpener opener, DecoderFactory decoders, const FeederRunnerFactory& feeder)
    : opener_(std::move(opener)), decoders_(std::move(decoders)), runner_(feeder())
{
}

LAudioPump::~LAudioPump()
{
    // The runner is stopped and the stream link cut before the pump's members go away.
    Stop();
}

int64_t LAudioPump::TargetTime(int64_t time) const
{
    // Converts the time to a frame index at the track's rate and back, so the result lands on a
    // frame start; it reads rate_, which Start sets.
    return LSoundFeed::TimeOfFrame(LSoundFeed::FrameAt(time, rate_), rate_);
}

bool LAudioPump::Start(LLaserPreviewStream& stream, int64_t start, bool paused, bool complete)
{
    // Any earlier track is stopped first, so the pump holds at most one feed.
    Stop();
    auto source = std::make_shared<LSoundSourceLink>(stream);
    std::unique_ptr<LSoundDecoder> decoder = decoders_();
    // A missing decoder, a stream it cannot open, or a rate and channel count the output cannot
    // play at the feed's sample width fails Start, and the link is cut before it is dropped.
    if (!decoder || !decoder->Open(source.get()) ||
        !LW32DSnd::IsSupported(decoder->Rate(), decoder->Channels(), LSoundFeed::kSampleBits)) {
        source->Cut();
        return false;
    }
    // Set before TargetTime is used below, because TargetTime reads it.
    rate_ = decoder->Rate();
    track_ = {rate_, decoder->Channels(), decoder->Bitrate()};
    paused_ = paused;
    LSoundFeed::Initial initial;
    // A negative start leaves the initial clock unset; a paused track's clock gets rate 0, so it
    // stands still.
    if (start >= 0)
        initial.clock.Set(TargetTime(start), paused ? 0 : LTimeRamp::kRealTime, PlaybackTick());
    initial.paused = paused;
    initial.muted = muted_;
    initial.hold = hold_;
    initial.complete = complete;
    // deviceInUse_ is shared by every feed this pump makes, including one that a Stop left behind.
    feed_ = std::make_shared<LSoundFeed>(opener_, std::move(decoder), source, deviceInUse_, initial);
    source_ = std::move(source);
    StartFeeder();
    return true;
}

void LAudioPump::StartFeeder()
{
    // Each lambda holds its own reference to the feed, so the feed lives on after feed_ is reset
    // while a feeder still runs it.
    auto pass = [feed = feed_] { feed->Pass(); };
    auto finish = [feed = feed_] { feed->Finish(); };
    if (runner_->Start(pass, finish))
        return;
    // When the thread cannot start, the pump switches to feeding on the GUI thread, and
    // OnPlaybackStep then wakes it at each step.
    runner_ = MakeInlineFeeder();
    feedingInline_ = true;
    runner_->Start(pass, finish);
}

void LAudioPump::Stop()
{
    if (feed_) {
        // A feeder whose device does not answer would not end in time anyway.
        const bool stalled = feed_->Stalled(GetSysTimeUs());
        runner_->Stop(stalled ? std::chrono::milliseconds(0) : kStopWait);
        // Cutting the link after the wait detaches a feeder that did not end in time from the show
        // stream.
        source_->Cut();
        // The ending feed's dry silence is banked, so DrySilenceBytes keeps counting across
        // tracks.
        drySilenceBefore_ += feed_->DrySilenceBytes();
        feed_.reset();
        source_.reset();
    }
    // muted_ and hold_ are kept on purpose: the next Start hands them to its feed.
    paused_ = false;
    rate_ = 0;
    track_ = {};
}

void LAudioPump::Post(const LSoundFeed::Command& command)
{
    // Callers check feed_ first. Wake lets the runner apply the command without waiting for its
    // next pass.
    feed_->Post(command);
    runner_->Wake();
}

void LAudioPump::OnPlaybackStep()
{
    if (!feed_)
        return;
    if (feedingInline_)
        runner_->Wake();
    SayWhyTheSoundStopped();
}

void LAudioPump::SayWhyTheSoundStopped()
{
    if (saidWhy_)
        return;
    // An empty reason means the sound still plays, so nothing is said yet.
    const std::string why = feed_->StopReason(GetSysTimeUs());
    if (why.empty())
        return;
    std::fprintf(stderr, "The sound stopped: %s. The show plays on without it.\n", why.c_str());
    // saidWhy_ is never cleared, so the message appears at most once for the life of the pump.
    saidWhy_ = true;
}

bool LAudioPump::HasBuffer() const
{
    return feed_ && feed_->HasDevice(GetSysTimeUs());
}

LTimeRamp LAudioPump::AudioClock() const
{
    return feed_ ? feed_->AudioClock(GetSysTimeUs()) : LTimeRamp();
}

int64_t LAudioPump::QueuedBytes() const
{
    return feed_ ? feed_->QueuedBytes() : 0;
}

int64_t LAudioPump::DrySilenceBytes() const
{
    return drySilenceBefore_ + (feed_ ? feed_->DrySilenceBytes() : 0);
}

bool LAudioPump::Seek(int64_t time, bool restart, bool silence)
{
    if (!feed_)
        return false;
    LSoundFeed::Command command = CommandOf(LSoundFeed::CommandKind::kSeek, time, restart, silence);
    // A negative time leaves the command's clock unset, so the sound stays where the ring plays
    // now.
    if (time >= 0)
        command.clock.Set(TargetTime(time), paused_ ? 0 : LTimeRamp::kRealTime, PlaybackTick());
    Post(command);
    return true;
}

bool LAudioPump::Pause(int64_t time)
{
    if (!feed_)
        return false;
    // Pausing twice posts nothing.
    if (paused_)
        return true;
    paused_ = true;
    LSoundFeed::Command command = CommandOf(LSoundFeed::CommandKind::kPause, time);
    // The paused clock is set at time itself, not at a frame start, with rate 0.
    command.clock.Set(time, 0, PlaybackTick());
    Post(command);
    return true;
}

bool LAudioPump::Resume(int64_t time)
{
    if (!feed_)
        return false;
    // Resuming a track that is not paused succeeds without posting.
    if (paused_) {
        paused_ = false;
        LSoundFeed::Command command = CommandOf(LSoundFeed::CommandKind::kResume, time);
        command.clock.Set(TargetTime(time), LTimeRamp::kRealTime, PlaybackTick());
        Post(command);
    }
    return true;
}

bool LAudioPump::SetMute(bool on)
{
    // With no feed the state is still noted, and the next Start applies it.
    if (muted_ == on)
        return false;
    muted_ = on;
    if (feed_)
        Post(CommandOf(LSoundFeed::CommandKind::kMute, 0, on));
    return true;
}

void LAudioPump::SetHold(bool hold)
{
    if (hold_ == hold)
        return;
    hold_ = hold;
    if (feed_)
        Post(CommandOf(LSoundFeed::CommandKind::kHold, 0, hold));
}
