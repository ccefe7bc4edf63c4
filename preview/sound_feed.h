#pragma once
// The feeder's side of the audio pump (see LAudioPump): one show's sound track, its decoder, the
// sound output and its device, and the staging buffer of 200 ms between them. It applies the
// commands the GUI thread queued, in order, fills the ring a chunk at a time as the device makes
// room, and publishes the audio clock for the GUI thread to read.
//
// The device is the feed's alone, and the feed gives it up when it fails: when it cannot be
// opened, when its hardware goes away, or when it takes no sound for 2 s. The feed then goes on
// without it, keeping the sound's position as the clock says it would have played (the picture
// meanwhile follows the system clock, as without a device), and opens the device again after a
// pause that doubles with each failure in a row; there the sound continues from that position.
// A device that does not answer at all hangs the feed's pass instead: the GUI thread asks
// Stalled, and takes a feed whose pass has run for 2 s for one without a device. A pass that
// throws (an allocation that fails while decoding) leaves the device and the decoder in a state
// nobody knows: the feed closes the device for good and goes on without sound, saying why.
//
// Threads: Post and the reading operations are the GUI thread's; Pass and Finish run on the
// feeder's thread (the runner's), one at a time. They meet only under the feed's lock. The feed
// is shared: a feeder left behind keeps it, and only it, alive until it ends.
#include "platform/core/sound_device.h"
#include "show/l_time_ramp.h"
#include "show/sound_decoder.h"
#include "show/sound_output.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LSoundSourceLink;

class LSoundFeed
{
  public:
    // The show time at which a track's first sample plays: recordings begin one hour in.
    static constexpr int64_t kTrackStartUs = 3600000000;
    // 200 ms of 16-bit stereo at 48,000 Hz.
    static constexpr int32_t kStagingBytes = 38400;
    // A device that makes no progress for this long is given up.
    static constexpr int64_t kStallLimitUs = 2000000;
    static constexpr int32_t kSampleBits = 16;

    // Where the frames of a track at rate lie in show time: the frame that plays at time, the
    // first frame that starts at or after it, and the time at which a frame starts.
    static int64_t FrameAt(int64_t time, int32_t rate);
    static int64_t FirstFrameFrom(int64_t time, int32_t rate);
    static int64_t TimeOfFrame(int64_t frame, int32_t rate);

    enum class CommandKind { kSeek, kPause, kResume, kMute, kHold };
    struct Command
    {
        CommandKind kind = CommandKind::kSeek;
        int64_t time = 0;
        bool on = false;      // Seek's restart; Mute's and Hold's state
        bool silence = false; // Seek's
        // The audio clock the command sets, as the GUI thread gives it at once; invalid for one
        // that keeps the clock.
        LTimeRamp clock;
    };

    // What the feed starts with.
    struct Initial
    {
        // The position at which the sound starts; invalid: where the track begins.
        LTimeRamp clock;
        bool paused = false;
        bool muted = false;
        bool hold = false;
        // The show's data is all there: seeks are clamped to the track's length.
        bool complete = true;
    };

    // The decoder is open over source, and its format is one the sound output takes. Only one
    // feed at a time holds a device: deviceInUse is shared by the feeds of one pump.
    LSoundFeed(SoundDeviceOpener opener, std::unique_ptr<LSoundDecoder> decoder,
               std::shared_ptr<LSoundSourceLink> source, std::shared_ptr<std::atomic<bool>> deviceInUse,
               const Initial& start);
    ~LSoundFeed();
    LSoundFeed(const LSoundFeed&) = delete;
    LSoundFeed& operator=(const LSoundFeed&) = delete;

    // ---- The GUI thread's side
    void Post(const Command& command);
    // A pass has been running for 2 s or more at nowUs: the device does not answer.
    bool Stalled(int64_t nowUs) const;
    // The show time of the sound the device plays now. A command not yet applied shows at once:
    // the clock is then the one it will set. Invalid while no device plays, or while stalled.
    LTimeRamp AudioClock(int64_t nowUs) const;
    bool HasDevice(int64_t nowUs) const;
    // Bytes written to the ring and not played yet, as last published.
    int64_t QueuedBytes() const;
    // What the devices played as silence for want of data, as last published.
    int64_t DrySilenceBytes() const;
    // Why the sound stopped, in words for the user; empty while it was never given up.
    std::string StopReason(int64_t nowUs) const;

    // ---- The feeder's side
    // The commands first, in the order they came; the device opened when it is due; then the ring
    // filled a chunk at a time as far as the device has made room, going back to the commands as
    // soon as one waits; then the clock published.
    void Pass();
    // The last act: closes the device and the decoder.
    void Finish();

  private:
    // Commands rarely come more than a few between two passes.
    static constexpr int32_t kReservedCommands = 16;

    bool StalledLocked(int64_t nowUs) const;
    // Takes the queued commands and marks the pass begun; the clock generation they reach.
    uint64_t TakeCommands();
    bool CommandWaiting();
    void Publish(uint64_t generation);
    void NoteStop(const std::string& reason);
    // The pass's work between taking the commands and publishing.
    void Feed();
    // After a pass threw: the device closes and never opens again.
    void StopForGood(std::exception_ptr failure);

    void Apply(const Command& command);
    void ApplySeek(int64_t time, bool restart, bool silence);
    void ApplySeekToFrame(int64_t frame, bool restart, bool silence);
    void ApplyPause(const Command& command);
    void ApplyResume(const Command& command);
    void ApplyMute(bool on);

    // ---- The device
    bool DeviceOpen() const { return sound_.HasBuffer(); }
    void OpenDeviceWhenDue();
    // Closes the device and tries it again after the pause; reason is said once.
    void GiveUp(const std::string& reason);
    void CloseDevice();
    // The played counter moved: the device takes sound.
    void NoteProgress(int64_t played);
    void WatchDevice();

    // One staging chunk at most; the bytes the ring took.
    int32_t Pump();
    bool SeekDecoder(int64_t frame);
    int32_t ReadSoundData(uint8_t* buffer, int32_t length);
    bool ReopenDecoder();
    bool SeekDecoderFailed();
    int32_t Silence(uint8_t* buffer, int32_t length);

    // Shared, under lock_.
    mutable std::mutex lock_;
    std::vector<Command> commands_;
    uint64_t posted_ = 0;    // commands that set the clock, posted so far
    uint64_t published_ = 0; // of those, applied when the clock was last published
    LTimeRamp postedClock_;
    LTimeRamp publishedClock_;
    bool publishedDevice_ = false;
    int64_t publishedQueued_ = 0;
    int64_t publishedDrySilence_ = 0;
    bool inPass_ = false;
    int64_t passBeganUs_ = 0;
    std::string stopReason_;
    // What a pass threw; said when no other reason came first.
    std::exception_ptr failure_;

    // The feeder's.
    std::vector<Command> taken_;
    std::unique_ptr<LSoundDecoder> decoder_;
    std::shared_ptr<LSoundSourceLink> source_;
    std::shared_ptr<std::atomic<bool>> deviceInUse_;
    bool holdsDevice_ = false;
    LW32DSnd sound_;
    const int32_t rate_;
    const int32_t channels_;
    const int32_t blockAlign_;
    int64_t decoderFrame_ = 0;
    // An empty read while the show was still arriving: the decoder is sought to decoderFrame_
    // before it decodes again, so the sound does not trail by the stall.
    bool decoderBehind_ = false;
    const bool soundComplete_;
    std::array<uint8_t, kStagingBytes> staging_{};
    int32_t stagingFill_ = 0;
    int32_t stagingUsed_ = 0;
    int32_t stagingChunk_ = 0;
    // Where the sound is: read from the device while it plays, carried on as the clock runs while
    // there is none.
    LTimeRamp audioClock_;
    bool audioPaused_;
    bool audioMuted_;
    bool audioHold_;
    // The device's health: whether the picture went on without this feed's sound before (a device
    // opened, tried, held elsewhere or slow to answer); when it may be opened again
    // and the pause after the next failure; when it opened, and when its played counter last
    // moved (and to what).
    bool reopening_ = false;
    bool stoppedForGood_ = false;
    int64_t retryAtUs_ = 0;
    int64_t retryPauseUs_;
    int64_t openedUs_ = 0;
    int64_t progressUs_ = 0;
    int64_t lastPlayed_ = 0;
    int64_t drySilenceBefore_ = 0;
};
