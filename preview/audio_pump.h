#pragma once
// The sound side of the preview: the show's sound track, decoded into a staging buffer of 200 ms
// and pumped into one looping sound ring, and the audio clock read from the ring's play counter,
// which the picture follows. Start, stop, seek, pause, resume and mute position both the decoder
// and the ring.
//
// The feeding runs on a thread of its own (see LFeederRunner), driven by what the device has
// played, so that the sound never waits for the picture. Who owns what:
// - The GUI thread calls every public operation. Start and Stop open and close the track with no
//   feeder running; in between, Seek, Pause, Resume, SetMute and SetHold only queue a command,
//   and the operations that read (AudioClock, QueuedBytes, the track's facts) read what the
//   feeder published or what Start noted.
// - The feeder thread alone, while it runs, touches the decoder, the sound output and the
//   staging buffer: it applies the queued commands in order, then fills the ring a chunk at a
//   time, and publishes the audio clock.
// - They meet only in the command queue and the published clock, under the pump's own lock;
//   the decoder reads the show stream under the stream's lock. Neither lock is held while the
//   other is taken by this class, and neither thread holds GlobalMutex here.
// Nothing allocates while pumping.

#include "preview/feeder_runner.h"
#include "show/l_time_ramp.h"
#include "show/sound_decoder.h"
#include "show/sound_output.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class LLaserPreviewStream;

class LAudioPump
{
  public:
    // The show time at which a track's first sample plays: recordings begin one hour in.
    static constexpr int64_t kTrackStartUs = 3600000000;
    // 200 ms of 16-bit stereo at 48,000 Hz.
    static constexpr int32_t kStagingBytes = 38400;

    using DecoderFactory = std::function<std::unique_ptr<LSoundDecoder>()>;

    explicit LAudioPump(SoundDeviceOpener opener = OpenSoundDevice,
                        DecoderFactory decoders = MakeOggSoundDecoder,
                        const FeederRunnerFactory& feeder = MakeFeederThread);
    ~LAudioPump();
    LAudioPump(const LAudioPump&) = delete;
    LAudioPump& operator=(const LAudioPump&) = delete;

    // Opens sound for the stream's track at show time start (negative: without positioning) and
    // starts feeding it.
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

    bool HasBuffer() const { return hasBuffer_; }
    bool IsMuted() const { return muted_; }
    bool IsPaused() const { return paused_; }
    // The show time of the sound the device plays now. A command not yet applied shows at once:
    // the clock is then the one it will set.
    LTimeRamp AudioClock() const;
    int64_t AudioBase() const { return kTrackStartUs; }
    // Bytes written to the ring and not played yet, as last published; 0 without sound.
    int64_t QueuedBytes() const;
    // The open track's format, as it opened; 0 without one.
    int32_t TrackRate() const { return track_.rate; }
    int32_t TrackChannels() const { return track_.channels; }
    int32_t TrackBitrate() const { return track_.bitrate; }
    // What the device played as silence for want of data, over every ring this pump opened.
    int64_t DrySilenceBytes() const { return drySilenceBefore_ + sound_.DrySilenceBytes(); }

  private:
    // Commands rarely come more than a few between two passes.
    static constexpr int32_t kReservedCommands = 16;

    enum class CommandKind { kSeek, kPause, kResume, kMute, kHold };
    struct Command
    {
        CommandKind kind;
        int64_t time = 0;
        bool on = false;      // Seek's restart; Mute's and Hold's state
        bool silence = false; // Seek's
    };
    struct TrackFacts
    {
        int32_t rate = 0;
        int32_t channels = 0;
        int32_t bitrate = 0;
    };

    // ---- The GUI thread's side
    // Queues a command and wakes the feeder; a command that sets the clock gives it at once.
    void Post(const Command& command, const LTimeRamp* clock);
    int64_t TargetTime(int64_t time) const;

    // ---- The feeder's side (the GUI thread's too while no feeder runs)
    void FeedPass();
    void Apply(const Command& command);
    void ApplySeek(int64_t time, bool restart, bool silence);
    void ApplyPause(int64_t time);
    void ApplyResume(int64_t time);
    void ApplyMute(bool on);
    // One staging chunk at most; the bytes the ring took.
    int32_t Pump();
    void Publish(uint64_t generation);
    bool CommandWaiting();
    int32_t BlockAlign() const { return sound_.BlockAlign(); }
    int64_t FrameAt(int64_t time) const;
    int64_t TimeOfFrame(int64_t frame) const;
    bool SeekDecoder(int64_t frame);
    int32_t ReadSoundData(uint8_t* buffer, int32_t length);
    bool ReopenDecoder();
    bool SeekDecoderFailed();
    int32_t Silence(uint8_t* buffer, int32_t length);

    // The GUI thread's.
    std::unique_ptr<LFeederRunner> runner_;
    bool hasBuffer_ = false;
    bool paused_ = false;
    bool muted_ = false;
    bool hold_ = false;
    int32_t rate_ = 0;
    TrackFacts track_;
    int64_t drySilenceBefore_ = 0;

    // Shared, under lock_.
    mutable std::mutex lock_;
    std::vector<Command> commands_;
    uint64_t posted_ = 0;    // commands that set the clock, posted so far
    uint64_t published_ = 0; // of those, applied when the clock was last published
    LTimeRamp postedClock_;
    LTimeRamp publishedClock_;
    int64_t publishedQueued_ = 0;

    // The feeder's.
    std::vector<Command> taken_;
    DecoderFactory decoders_;
    std::unique_ptr<LSoundDecoder> decoder_;
    LLaserPreviewStream* stream_ = nullptr;
    LW32DSnd sound_;
    int64_t decoderFrame_ = 0;
    // An empty read while the show was still arriving: the decoder is sought to decoderFrame_
    // before it decodes again, so the sound does not trail by the stall.
    bool decoderBehind_ = false;
    bool soundComplete_ = true;
    std::array<uint8_t, kStagingBytes> staging_{};
    int32_t stagingFill_ = 0;
    int32_t stagingUsed_ = 0;
    int32_t stagingChunk_ = 0;
    LTimeRamp audioClock_;
    bool audioPaused_ = false;
    bool audioMuted_ = false;
    bool audioHold_ = false;
};
