#pragma once
// The sound side of the preview: the show's sound track, decoded into a staging buffer of 200 ms
// and pumped into one looping sound ring, and the audio clock read from the ring's play counter,
// which the picture follows. Start, stop, seek, pause, resume and mute position both the decoder
// and the ring.
//
// The feeding runs on a thread of its own (see LFeederRunner), driven by what the device has
// played, so that the sound never waits for the picture; what it feeds and the device it feeds
// belong to the track's LSoundFeed. Who owns what:
// - The GUI thread calls every public operation. Start opens the track's decoder and hands the
//   track to a new feed and its feeder; Stop ends them. In between, Seek, Pause, Resume, SetMute
//   and SetHold only queue a command, and the operations that read (AudioClock, QueuedBytes, the
//   track's facts) read what the feeder published or what Start noted.
// - The feeder thread alone touches the decoder, the sound output and its device, from opening
//   to closing: the GUI thread never waits for a device. It waits for the feeder only in Stop,
//   for half a second at most, and not at all for a feeder whose device has not answered for
//   2 s; a feeder it stops waiting for is left to end alone, cut off from the show stream.
// - A track whose device fails, or never answers, plays on without sound: the clock is then
//   invalid and the picture follows the system clock, until the feed has the device back. The
//   pump says once on standard error why the sound stopped.
// - A feeder thread that cannot start leaves the pump feeding on the GUI thread, a pass at each
//   command and at each playback step.
// Nothing allocates while pumping.

#include "preview/feeder_runner.h"
#include "preview/sound_feed.h"
#include "show/l_time_ramp.h"
#include "show/sound_decoder.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class LLaserPreviewStream;
class LSoundSourceLink;

class LAudioPump
{
  public:
    // The show time at which a track's first sample plays: recordings begin one hour in.
    static constexpr int64_t kTrackStartUs = LSoundFeed::kTrackStartUs;

    using DecoderFactory = std::function<std::unique_ptr<LSoundDecoder>()>;

    explicit LAudioPump(SoundDeviceOpener opener = OpenSoundDevice,
                        DecoderFactory decoders = MakeOggSoundDecoder,
                        const FeederRunnerFactory& feeder = MakeFeederThread);
    ~LAudioPump();
    LAudioPump(const LAudioPump&) = delete;
    LAudioPump& operator=(const LAudioPump&) = delete;

    // Opens the stream's track, to be heard from show time start (negative: without
    // positioning), and starts feeding it; the device opens on the feeder. False when the track
    // cannot be decoded or its format cannot be played.
    bool Start(LLaserPreviewStream& stream, int64_t start, bool paused, bool complete);
    // Stops the feeding and closes the sound.
    void Stop();
    // Positions sound and audio clock at time, or with a negative time where the ring plays now.
    bool Seek(int64_t time, bool restart, bool silence);
    bool Pause(int64_t time);
    bool Resume(int64_t time);
    // True when the mute state changed.
    bool SetMute(bool on);
    // The playback's re-buffering hold: the pump writes silence while it lasts.
    void SetHold(bool hold);
    // Once per playback step.
    void OnPlaybackStep();

    // Whether the sound plays on a device now.
    bool HasBuffer() const;
    bool IsMuted() const { return muted_; }
    bool IsPaused() const { return paused_; }
    // The show time of the sound the device plays now. A command not yet applied shows at once:
    // the clock is then the one it will set. Invalid while no device plays.
    LTimeRamp AudioClock() const;
    int64_t AudioBase() const { return kTrackStartUs; }
    // Bytes written to the ring and not played yet, as last published; 0 without sound.
    int64_t QueuedBytes() const;
    // The open track's format, as it opened; 0 without one.
    int32_t TrackRate() const { return track_.rate; }
    int32_t TrackChannels() const { return track_.channels; }
    int32_t TrackBitrate() const { return track_.bitrate; }
    // What the device played as silence for want of data, over every ring this pump opened, as
    // last published.
    int64_t DrySilenceBytes() const;

  private:
    struct TrackFacts
    {
        int32_t rate = 0;
        int32_t channels = 0;
        int32_t bitrate = 0;
    };

    void Post(const LSoundFeed::Command& command);
    // The start of the sound frame that plays at time: where a seek to time puts the sound.
    int64_t TargetTime(int64_t time) const;
    // Starts the feeder over feed_, on the GUI thread when its own thread cannot start.
    void StartFeeder();
    void SayWhyTheSoundStopped();

    SoundDeviceOpener opener_;
    DecoderFactory decoders_;
    std::unique_ptr<LFeederRunner> runner_;
    bool feedingInline_ = false;
    // Set while a feed holds a device, also a feed left behind.
    std::shared_ptr<std::atomic<bool>> deviceInUse_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<LSoundFeed> feed_;
    std::shared_ptr<LSoundSourceLink> source_;
    bool paused_ = false;
    bool muted_ = false;
    bool hold_ = false;
    int32_t rate_ = 0;
    TrackFacts track_;
    int64_t drySilenceBefore_ = 0;
    bool saidWhy_ = false;
};
