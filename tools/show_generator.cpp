/*
 * Writes a synthetic laser show file. GenerateShow checks the options, then Record drives one
 * LLaserPreviewStream through a fixed sequence: parameter records for every channel, background
 * bitmaps, optional user data, the sound track before or after the frames, a frame or dark entry
 * for every channel at every frame time, and the close. Afterwards the file may be made
 * streamable, or coded and then optionally cut short. One SeededRandom is drawn from in that
 * order, so whether the Vorbis tune comes first changes every pattern drawn after it.
 */
#include "tools/show_generator.h"

#include "show/chan_out_pars.h"
#include "show/frame.h"
#include "show/frame_commands.h"
#include "show/laser_preview_stream.h"
#include "show/show_file_converter.h"
#include "tools/background_picture.h"
#include "tools/ogg_vorbis_encoder.h"
#include "tools/show_patterns.h"

#include <cmath>
#include <memory>
#include <unistd.h>

namespace {

constexpr const char* kInvalidOptionsText = "Invalid show generator options!";
constexpr int32_t kMaxChannelsPerServer = ShowFile::kRecordChannels;
// Stream index i is server i / channelsPerServer and channel i % channelsPerServer; channel c is
// then addressed as unit c % kHeaderUnits with sub-index c / kHeaderUnits.
constexpr int32_t kHeaderUnits = LChanOutParsTable::kChannels;
// Frame codec qualities.
constexpr int32_t kLowestQuality = 0;
constexpr int32_t kBestQuality = 100;
constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr float kScanRate = 30000.0f;
constexpr float kShutterTime = 0.5f;
// Sequence numbers run 1..65535; 0 would reset the count.
constexpr uint32_t kSequenceMask = 0xFFFF;
// A FILETIME in 2023; the seed moves it, so that every seed enciphers differently.
constexpr uint64_t kStartValueBase = 0x01D9A00000000000;
// A 32-bit seed times this value adds the seed to both 32-bit halves: seed 2 adds
// 0x0000000200000002.
constexpr uint64_t kStartValuePerSeed = 0x100000001;
// Notes of the sound track change twice a second.
constexpr double kNotesPerSecond = 2.0;
// Pitches are 220 Hz times 2^(s/12) for a step s of 0..23: two octaves, up to about 830 Hz.
constexpr double kLowestNoteHz = 220.0;
constexpr int32_t kNoteSteps = 12;
constexpr int32_t kSoundSerial = 1;
// Numbered frames come every 10 ms; the frame builder cuts coordinates to whole steps of its
// full deflection, so a point in the middle of a step lands on that step.
constexpr double kNumberedFramesPerSecond = 100.0;
// Frame n's point i sits at (n + i + 0.5) / 32767, so with n = 100 its points land on steps 100 to
// 107, the first of them blank.
constexpr double kFullDeflection = 32767.0;
constexpr double kMidStep = 0.5;
constexpr int32_t kNumberedPoints = 8;
// Raw sound is four bytes per frame and, by Valid, always two channels.
constexpr int32_t kRawSoundChannels = 2;
constexpr int32_t kRawBytesPerFrame = 4;
constexpr int32_t kPictureWidth = 64;
constexpr int32_t kPictureHeight = 48;
// The demo's hall has the shape of the player's preview, which it fills.
constexpr int32_t kVenueWidth = 320;
constexpr int32_t kVenueHeight = 200;
// Size, position and intensity as the preview's picture loader gives them.
constexpr LLaserPreviewBitmap::Parameters kPictureParameters = {1.0f, 1.0f, 0.0f, 0.0f, 1.0f};

// The recording's own console lines would follow the show's clock, one every third of a second
// of show, and flood the console of a generator that records an hour in seconds.
class QuietRecording : public LShowRecordProgress
{
  public:
    void OnRecordProgress(int64_t, int32_t, int32_t, int32_t, int32_t) override {}
};

// splitmix64: small, and the same on every platform.
class SeededRandom
{
  public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    }
    // n must not be zero; callers pass 2 * kNoteSteps and ShowPattern::kCount.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }

  private:
    uint64_t state_;
};

// Bounds every count by the show file's limits, the total channel count by
// ShowFile::kStreamChannels besides the per-server limit, and allows raw sound only in stereo and
// with a form that does not go through the converter.
bool Valid(const ShowGeneratorOptions& o)
{
    return o.servers >= 1 && o.servers <= ShowFile::kServers && o.channelsPerServer >= 1 &&
           o.channelsPerServer <= kMaxChannelsPerServer &&
           o.servers * o.channelsPerServer <= ShowFile::kStreamChannels && o.durationUs > 0 &&
           o.framesPerSecond > 0.0 && o.pointsPerFrame > 0 && o.startTimeUs >= 0 && o.soundRate > 0 &&
           o.soundChannels >= 1 && o.soundChannels <= 2 && o.truncateBytes >= 0 && o.blankingPeriodS >= 0 &&
           o.bitmaps >= 0 && o.bitmaps <= ShowFile::kBitmapSlots && o.quality >= kLowestQuality &&
           o.quality <= kBestQuality &&
           (!o.rawSound || (o.soundChannels == kRawSoundChannels && o.form != ShowForm::kCoded &&
                            o.form != ShowForm::kTruncated));
}

// The same source goes to the recording and to the later streamable or coded conversion, so all of
// them see one start value for a seed.
LArchiveCrypt::StartValueSource StartValueFor(uint32_t seed)
{
    return [seed] { return kStartValueBase + seed * kStartValuePerSeed; };
}

// A tune of sine notes picked by the seed, one note per half second and channel.
std::vector<uint8_t> MakeSound(const ShowGeneratorOptions& o, SeededRandom& random)
{
    // Sample frames in the show: 10 s at 44100 Hz gives 441000. Notes round up, so 2.3 s gives 5
    // notes per channel.
    const int64_t frames = o.durationUs * o.soundRate / static_cast<int64_t>(kMicrosecondsPerSecond);
    const int64_t notes =
        static_cast<int64_t>(std::ceil(o.durationUs / kMicrosecondsPerSecond * kNotesPerSecond));
    std::vector<double> pitch(static_cast<size_t>(notes * o.soundChannels));
    for (double& hz : pitch)
        hz = kLowestNoteHz * std::pow(2.0, random.Below(2 * kNoteSteps) / static_cast<double>(kNoteSteps));
    const double framesPerNote = o.soundRate / kNotesPerSecond;
    const int32_t channels = o.soundChannels;
    const int32_t rate = o.soundRate;
    return EncodeOggVorbis(
        channels, rate, frames,
        [&](int channel, int64_t frame) {
            const auto note = static_cast<size_t>(frame / framesPerNote);
            // In stereo at 44100 Hz, frame 30000 is note 1, so channel 1 uses pitch[3]; the min
            // keeps any index past the end on the last pitch.
            const double hz = pitch[std::min(note * channels + channel, pitch.size() - 1)];
            return static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * hz * frame / rate));
        },
        kSoundSerial);
}

// Sample frame k holds k + 1, so silence (0) is never a frame of the track.
std::vector<uint8_t> MakeRawSound(const ShowGeneratorOptions& o)
{
    // Each frame is k + 1 in four little-endian bytes: frame 0 is 01 00 00 00.
    const int64_t frames = o.durationUs * o.soundRate / static_cast<int64_t>(kMicrosecondsPerSecond);
    std::vector<uint8_t> bytes(static_cast<size_t>(frames * kRawBytesPerFrame));
    for (int64_t k = 0; k < frames; ++k) {
        const auto value = static_cast<uint32_t>(k + 1);
        for (int32_t b = 0; b < kRawBytesPerFrame; ++b)
            bytes[static_cast<size_t>(k * kRawBytesPerFrame + b)] = static_cast<uint8_t>(value >> (8 * b));
    }
    return bytes;
}

// Frame n starts at laser X = n and runs right in a short lit line.
void MakeNumberedPoints(int64_t n, LPic& out)
{
    out.SetCount(0);
    for (int32_t i = 0; i < kNumberedPoints; ++i) {
        LPicEntry entry;
        entry.x = (static_cast<double>(n + i) + kMidStep) / kFullDeflection;
        entry.color.red = entry.color.green = entry.color.blue = 255;
        entry.blank = i == 0 ? 1 : 0;
        out.Append(entry);
    }
}

bool AddSound(LLaserPreviewStream& stream, const ShowGeneratorOptions& o, SeededRandom& random)
{
    // Only the Vorbis tune draws from random; raw sound leaves the sequence of draws untouched.
    const std::vector<uint8_t> sound = o.rawSound ? MakeRawSound(o) : MakeSound(o, random);
    return stream.AddSound(0, sound.data(), static_cast<int32_t>(sound.size()));
}

// The demo's channels: beams and the cone fan out from the stage through fog, the text and the
// spiral are drawn on the screen alone.
LChanOutParsPair DemoParameters(DemoPart part)
{
    LChanOutParsPair pair(true);
    LChanOutPars& record = pair.records[0];
    switch (part) {
    case DemoPart::kLeftFan:
    case DemoPart::kRightFan:
        record.fogOn = true;
        record.fogIntensity = 1.0f;
        record.fogMinIntensity = 0.4f;
        record.beamDetectIntensity = 1.0f;
        // The fans stand at x ±0.8 and y -0.6; the cone stands between them at x 0.
        record.scannerPositionX = part == DemoPart::kLeftFan ? -0.8f : 0.8f;
        record.scannerPositionY = -0.6f;
        break;
    case DemoPart::kCone:
        record.fogOn = true;
        record.fogIntensity = 0.5f;
        record.fogMinIntensity = 0.2f;
        record.scannerPositionX = 0.0f;
        record.scannerPositionY = -0.6f;
        break;
    case DemoPart::kSpiral:
        // Small and high, behind the cone.
        record.graphicsIntensity = 1.0f;
        record.sizeX = record.sizeY = 0.4f;
        record.positionY = 0.2f;
        break;
    default:
        record.graphicsIntensity = 1.0f;
        break;
    }
    return pair;
}

DemoPart DemoPartOf(int32_t streamIndex)
{
    // Parts cycle with the stream index across all servers, so index kCount is part 0 again.
    return static_cast<DemoPart>(streamIndex % static_cast<int32_t>(DemoPart::kCount));
}

void SendParameters(LLaserPreviewStream& stream, const ShowGeneratorOptions& o)
{
    for (int32_t server = 0; server < o.servers; ++server) {
        for (int32_t channel = 0; channel < o.channelsPerServer; ++channel) {
            if (o.demo) {
                stream.OnParameterRecord(server, channel % kHeaderUnits, channel / kHeaderUnits,
                                         DemoParameters(DemoPartOf(server * o.channelsPerServer + channel)));
                continue;
            }
            LChanOutParsPair pair(true);
            if (o.stillCircle) {
                stream.OnParameterRecord(server, channel % kHeaderUnits, channel / kHeaderUnits, pair);
                continue;
            }
            // Size grows by 0.1 per unit from 0.6 and x by 0.1 per server: unit 2 on server 3 gets
            // size 0.8 at x 0.3.
            pair.records[0].sizeX = 0.6f + 0.1f * static_cast<float>(channel % kHeaderUnits);
            pair.records[0].sizeY = pair.records[0].sizeX;
            pair.records[0].positionX = 0.1f * static_cast<float>(server);
            stream.OnParameterRecord(server, channel % kHeaderUnits, channel / kHeaderUnits, pair);
        }
    }
}

// Channels go dark for the first half of one second in each blanking period, each at its own.
bool IsDark(const ShowGeneratorOptions& o, int32_t streamIndex, int64_t elapsedUs)
{
    // With period P, stream i is dark in seconds s where (s + i) % P == P - 1: for P = 3, stream 0
    // in seconds 2, 5, 8 and stream 1 in seconds 1, 4, 7, each time for the first 500 ms.
    if (o.blankingPeriodS == 0)
        return false;
    const int64_t second = elapsedUs / static_cast<int64_t>(kMicrosecondsPerSecond);
    const int64_t withinSecond = elapsedUs % static_cast<int64_t>(kMicrosecondsPerSecond);
    return (second + streamIndex) % o.blankingPeriodS == o.blankingPeriodS - 1 &&
           withinSecond < static_cast<int64_t>(kMicrosecondsPerSecond / 2);
}

bool RecordFrames(LLaserPreviewStream& stream, const ShowGeneratorOptions& o, SeededRandom& random,
                  int64_t& clock)
{
    // One variant per stream and then the pattern shift are drawn before any frame, whatever the
    // mode.
    const int32_t channels = o.servers * o.channelsPerServer;
    std::vector<uint32_t> variants(static_cast<size_t>(channels));
    for (uint32_t& v : variants)
        v = static_cast<uint32_t>(random.Next());
    const uint32_t patternShift = random.Below(static_cast<uint32_t>(ShowPattern::kCount));
    // Numbered shows always run at 100 frames per second, whatever framesPerSecond says.
    const double framesPerSecond = o.numbered ? kNumberedFramesPerSecond : o.framesPerSecond;
    // The frame count rounds down: 1.01 s at 30 per second gives 30 frames.
    const auto frames = static_cast<int64_t>(o.durationUs / kMicrosecondsPerSecond * framesPerSecond);
    auto frame = std::make_unique<LFrame>();
    LPic points;
    for (int64_t k = 0; k < frames; ++k) {
        // Frame times round to whole microseconds: frame 1 at 30 per second is 33333.
        const int64_t elapsed =
            static_cast<int64_t>(std::llround(k * kMicrosecondsPerSecond / framesPerSecond));
        const double seconds = elapsed / kMicrosecondsPerSecond;
        const auto sequence = static_cast<int32_t>(k % kSequenceMask + 1);
        // The clock source handed to the stream reads this variable, so it reports the show time
        // of the frame being written.
        clock = elapsed;
        for (int32_t index = 0; index < channels; ++index) {
            const int32_t server = index / o.channelsPerServer;
            const int32_t channel = index % o.channelsPerServer;
            // Numbered shows never go dark, so every frame number is written.
            if (!o.numbered && IsDark(o, index, elapsed)) {
                // A dark channel gets a NIL entry at the time a frame would have, in whole ticks.
                const int64_t time =
                    (o.startTimeUs + elapsed) / kTimeTickMicroseconds * kTimeTickMicroseconds;
                LLaserPreviewStream::Holder hold(stream);
                stream.WriteFrame(server, channel, time, nullptr, sequence, sequence);
                continue;
            }
            // Neighbouring streams take consecutive patterns, starting from the drawn shift.
            const auto pattern =
                static_cast<ShowPattern>((index + patternShift) % static_cast<uint32_t>(ShowPattern::kCount));
            if (o.demo)
                MakeDemoPoints(DemoPartOf(index), seconds, o.pointsPerFrame, points);
            else if (o.stillCircle)
                MakeStillCirclePoints(o.pointsPerFrame, points);
            else if (o.numbered)
                MakeNumberedPoints(k, points);
            else
                MakePatternPoints(pattern, seconds, variants[static_cast<size_t>(index)], o.pointsPerFrame,
                                  points);
            // The one frame object is reused, so it is reset before each build.
            frame->Init();
            frame->BuildFromPoints(points, o.startTimeUs + elapsed, kScanRate, 0, kShutterTime, kShutterTime,
                                   channel % kHeaderUnits, channel / kHeaderUnits);
            // A failed frame stops recording at once; Record then closes the stream and returns
            // its error.
            if (!stream.OnFrame(server, channel, frame.get(), sequence, sequence))
                return false;
        }
    }
    return true;
}

CError Record(const char* path, const ShowGeneratorOptions& o)
{
    SeededRandom random(o.seed);
    // The recording's real-time clock follows the show, so that nothing depends on the machine.
    int64_t clock = 0;
    QuietRecording quiet;
    LLaserPreviewStream stream;
    // Both sources are installed before Create; the clock reads 0 until the first frame sets it.
    stream.SetStartValueSource(StartValueFor(o.seed));
    stream.SetClockSource([&clock] { return clock; });
    if (!stream.Create(path))
        return stream.GetError();
    // Set after Create, which starts the stream afresh.
    stream.SetRecordProgress(&quiet, 0);
    SendParameters(stream, o);
    // In a demo slot 0 is the 320 x 200 venue picture; every other slot gets a 64 x 48 background
    // seeded with seed + slot.
    for (int32_t slot = 0; slot < o.bitmaps; ++slot) {
        const XAString file = o.demo && slot == 0 ? MakeVenueBmp(kVenueWidth, kVenueHeight)
                                                  : MakeBackgroundBmp(o.seed + static_cast<uint32_t>(slot),
                                                                      kPictureWidth, kPictureHeight);
        LLaserPreviewBitmap bitmap;
        const CError loaded =
            bitmap.Load(XAString::Format("background%d.bmp", slot).CStr(), &file, kPictureParameters);
        if (loaded.Failed())
            return loaded;
        stream.AddBitmap(bitmap, slot);
    }
    // The seed is printed as a signed 32-bit number, so seeds from 2^31 up show as negative.
    if (o.userData)
        stream.SetUserData(1, XAString::Format("Generated show, seed %d", static_cast<int32_t>(o.seed)));
    // Sound before the frames draws its pitches first and so shifts the frame variants and pattern
    // shift that follow.
    if (o.sound && !o.soundAfterFrames && !AddSound(stream, o, random))
        return stream.GetError();
    if (!RecordFrames(stream, o, random, clock)) {
        // Closes with true, as an aborted show does at its end, then reports the stream's error.
        stream.Close(true);
        return stream.GetError();
    }
    if (o.sound && o.soundAfterFrames && !AddSound(stream, o, random))
        return stream.GetError();
    if (!stream.Close(o.form == ShowForm::kAborted))
        return stream.GetError();
    return CError();
}

CError Truncate(const char* path, int32_t bytes)
{
    LArchiveFile file(path, kArchiveFileRead, true);
    const int32_t size = file.GetFileSize();
    file.Close();
    // A positive byte count keeps at most that many bytes; zero keeps half, so a 10000-byte file
    // keeps 5000.
    const int32_t keep = bytes > 0 ? std::min(bytes, size) : size / 2;
    if (truncate(path, keep) != 0)
        return CError::CErrorFromLastError();
    return CError();
}

} // namespace

CError GenerateShow(const char* path, const ShowGeneratorOptions& options)
{
    // Invalid options fail before anything is written to path.
    if (!Valid(options))
        return CError::CErrorFromText(kInvalidOptionsText, 0);
    CError error = Record(path, options);
    if (error.Failed())
        return error;
    // Only the streamable, coded and truncated forms are converted; every other form stays as
    // recorded.
    switch (options.form) {
    case ShowForm::kStreamable:
        return MakeShowStreamable(nullptr, 0.0f, 1.0f, path, nullptr, StartValueFor(options.seed));
    case ShowForm::kCoded:
    case ShowForm::kTruncated: {
        ShowConvertOptions convert;
        convert.inputPath = path;
        convert.compress = true;
        convert.quality = options.quality;
        convert.removeDuplicates = options.removeDuplicates;
        convert.startValue = StartValueFor(options.seed);
        error = ShowFileConverter(convert);
        // Coded stops after conversion; truncated goes on to cut the file at path.
        if (error.Failed() || options.form == ShowForm::kCoded)
            return error;
        return Truncate(path, options.truncateBytes);
    }
    default:
        return CError();
    }
}
