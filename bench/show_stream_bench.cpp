// Reading frames from shows of the largest frames, raw and coded, in time order and jumping,
// and converting a ten-minute show of eight channels; libgcrypt's IDEA over the same amount
// of bytes is the reference (every stored byte of a show is deciphered once), and for the
// conversion also a plain copy of the recorded file with read(2) and write(2) in 64 KiB blocks.
#include "bench/throughput_ratio.h"
#include "foundation/files/test_support/temp_folder.h"
#include "show/frame.h"
#include "show/laser_preview_stream.h"
#include "show/show_file_converter.h"
#include "tools/show_generator.h"

#include <gcrypt.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Each reference iteration deciphers this many bytes in place; 64 KiB is a whole number of IDEA's
// 8-byte blocks.
constexpr size_t kIdeaBufferBytes = 64 * 1024;
constexpr const char* kReference = "libgcrypt_idea";
constexpr const char* kCopyReference = "file_copy";
constexpr size_t kCopyBlockBytes = 64 * 1024;
// Frames of this many points fill a frame to its last word.
constexpr int32_t kLargestFramePoints = 12000;
// Multiplier and increment of the linear congruential step that picks the next frame when jumping.
constexpr uint64_t kJumpMultiplier = 6364136223846793005ULL;
constexpr uint64_t kJumpIncrement = 1442695040888963407ULL;

// Takes the converter's progress reports, so that they do not go to the console between results.
class QuietProgress : public LShowConvertProgress
{
  public:
    bool OnConvertProgress(const char*, float) override { return true; }
};

// A function-local static, so every benchmark in this file shares one temporary folder and the
// shows generated in it are made only once.
const TempFolder& Folder()
{
    static const TempFolder folder("zylbench");
    return folder;
}

struct FrameEntry
{
    int32_t channel;
    int64_t time;
    // Distance from this record's file position to the next record's, or to the end of the data
    // for the last one.
    int64_t storedBytes; // the record's bytes in the file
};

// A show of the largest frames, and its entries in time order.
struct LargestFrameShow
{
    std::string path;
    std::vector<FrameEntry> entries;
};

// Generates the show for the given form on first call and caches it in a static map keyed by the
// flag; an empty path marks a show not yet made. Entries from every channel's index are sorted by
// file position to measure each record's size, then re-sorted by time.
const LargestFrameShow& LargestFrames(bool coded)
{
    static std::map<bool, LargestFrameShow> shows;
    LargestFrameShow& show = shows[coded];
    if (!show.path.empty())
        return show;
    show.path = Folder().File(coded ? "largest_coded.zyl" : "largest_raw.zyl");
    ShowGeneratorOptions options;
    options.servers = 1;
    options.channelsPerServer = 2;
    options.durationUs = 2000000;
    options.pointsPerFrame = kLargestFramePoints;
    options.blankingPeriodS = 0;
    options.form = coded ? ShowForm::kCoded : ShowForm::kStreamable;
    GenerateShow(show.path.c_str(), options);
    LLaserPreviewStream stream;
    stream.Open(show.path.c_str());
    std::vector<std::pair<int32_t, FrameEntry>> byPosition;
    for (int32_t c = 0; c < stream.StreamChannelCount(); ++c) {
        const ShowIndexArray& index = stream.ChannelIndex(c);
        for (int32_t i = 0; i < index.Count(); ++i)
            byPosition.push_back({index[i].position, FrameEntry{c, index[i].time, 0}});
    }
    std::sort(byPosition.begin(), byPosition.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < byPosition.size(); ++i) {
        // For example, records at positions 100 and 300 with the data ending at 500 get 200 stored
        // bytes each.
        const int32_t end = i + 1 < byPosition.size() ? byPosition[i + 1].first : stream.DataEnd();
        byPosition[i].second.storedBytes = end - byPosition[i].first;
        show.entries.push_back(byPosition[i].second);
    }
    // std::sort is not stable, so entries of different channels with equal times keep no fixed
    // order among themselves.
    std::sort(show.entries.begin(), show.entries.end(),
              [](const FrameEntry& a, const FrameEntry& b) { return a.time < b.time; });
    return show;
}

void BM_IdeaLibgcryptReference(benchmark::State& state)
{
    // libgcrypt must be initialised with this call before any cipher is opened.
    gcry_check_version(nullptr);
    gcry_cipher_hd_t handle = nullptr;
    // ECB mode with a fixed key; if this build of libgcrypt lacks IDEA the reference is skipped,
    // and the ratios that depend on it have nothing to compare against.
    if (gcry_cipher_open(&handle, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0) != 0) {
        state.SkipWithError("libgcrypt has no IDEA");
        return;
    }
    const uint8_t key[16] = {0x1E, 0x7C, 0x93, 0x5A, 0x48, 0xD0, 0x2F, 0x6B,
                             0x31, 0xE4, 0x77, 0x9A, 0xC2, 0x05, 0xD6, 0xB8};
    gcry_cipher_setkey(handle, key, sizeof key);
    std::vector<uint8_t> buffer(kIdeaBufferBytes, 0x5A);
    const ThroughputMeter meter;
    for (auto _ : state) {
        // Null input with zero length makes libgcrypt decipher the buffer in place.
        gcry_cipher_decrypt(handle, buffer.data(), buffer.size(), nullptr, 0);
        benchmark::DoNotOptimize(buffer.data());
    }
    RecordReference(kReference, meter.Finish(state, kIdeaBufferBytes));
    gcry_cipher_close(handle);
}

// Times its own loop with thread CPU time instead of the meter and counts each record's stored
// bytes, so the rate compares with the cipher working on the same number of bytes.
void BM_ReadFrame(benchmark::State& state, bool coded, bool jumping)
{
    const LargestFrameShow& show = LargestFrames(coded);
    LLaserPreviewStream stream;
    if (show.entries.empty() || !stream.Open(show.path.c_str())) {
        state.SkipWithError("no show");
        return;
    }
    // One frame object is reused for every read.
    auto frame = std::make_unique<LFrame>();
    uint64_t jump = 1;
    size_t next = 0;
    int64_t bytes = 0;
    int64_t words = 0;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        // In time order, the current entry is read and the cursor wraps to the first entry after
        // the last.
        size_t at = next;
        if (jumping) {
            jump = jump * kJumpMultiplier + kJumpIncrement;
            // The top 31 bits of the 64-bit state, reduced modulo the entry count, select a frame
            // anywhere in the show.
            at = static_cast<size_t>(jump >> 33) % show.entries.size();
        } else {
            next = (next + 1) % show.entries.size();
        }
        const FrameEntry& entry = show.entries[at];
        if (!stream.ReadFrame(entry.channel, entry.time, *frame)) {
            state.SkipWithError("frame not read");
            return;
        }
        bytes += entry.storedBytes;
        words += frame->count;
    }
    const double seconds = ThreadCpuSeconds() - start;
    state.SetBytesProcessed(bytes);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Dividing by at least 1 avoids a division by zero when no iteration ran.
    state.counters["words_per_frame"] = static_cast<double>(words) / std::max<double>(1, state.iterations());
    ReportRatio(state, kReference, seconds > 0 ? static_cast<double>(bytes) / seconds : 0);
}

// Ten minutes of eight channels at 10 frames a second, as recorded.
const std::string& TenMinutesRecorded()
{
    // The lambda runs once; eight channels for 600 seconds at 10 frames a second come to 48,000
    // frames of 80 points.
    static const std::string recorded = [] {
        const std::string path = Folder().File("ten_minutes_raw.zyl");
        ShowGeneratorOptions options;
        options.servers = 1;
        options.channelsPerServer = 8;
        options.durationUs = 600000000;
        options.framesPerSecond = 10.0;
        options.pointsPerFrame = 80;
        options.form = ShowForm::kRaw;
        GenerateShow(path.c_str(), options);
        return path;
    }();
    return recorded;
}

// The least a conversion of the file can cost: its bytes read and written once, plainly.
void BM_CopyTenMinutesReference(benchmark::State& state)
{
    const std::string& recorded = TenMinutesRecorded();
    const std::string copy = Folder().File("ten_minutes_copy.zyl");
    // The recorded file's size is the bytes counted per iteration, the same figure the conversion
    // benchmark uses.
    const auto size = static_cast<int64_t>(std::filesystem::file_size(recorded));
    std::vector<char> block(kCopyBlockBytes);
    const ThroughputMeter meter;
    for (auto _ : state) {
        const int in = ::open(recorded.c_str(), O_RDONLY);
        const int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        bool copied = in >= 0 && out >= 0;
        // The loop ends when read returns zero or an error, or when a write puts down fewer bytes
        // than were read.
        for (ssize_t n = 0; copied && (n = ::read(in, block.data(), block.size())) > 0;)
            copied = ::write(out, block.data(), static_cast<size_t>(n)) == n;
        ::close(in);
        ::close(out);
        if (!copied) {
            state.SkipWithError("copy failed");
            return;
        }
    }
    RecordReference(kCopyReference, meter.Finish(state, size));
    // The copy is removed only after a run that did not fail part-way.
    std::filesystem::remove(copy);
}

// The recorded show converted again each time.
void BM_ConvertTenMinutes(benchmark::State& state)
{
    // The converter is pointed at a work copy, which is restored from the recorded file before
    // each conversion with timing paused.
    const std::string& recorded = TenMinutesRecorded();
    const std::string work = Folder().File("ten_minutes_work.zyl");
    const auto size = static_cast<int64_t>(std::filesystem::file_size(recorded));
    int64_t bytes = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(recorded, work, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        const double start = ThreadCpuSeconds();
        QuietProgress quiet;
        ShowConvertOptions options;
        options.progress = &quiet;
        options.inputPath = work.c_str();
        if (ShowFileConverter(options).Failed()) {
            state.SkipWithError("conversion failed");
            return;
        }
        // Only the conversion itself is summed, in thread CPU time, so the restoring copy does not
        // count.
        seconds += ThreadCpuSeconds() - start;
        bytes += size;
    }
    state.SetBytesProcessed(bytes);
    const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds : 0;
    // One rate is reported against both references: the cipher over the same bytes and the plain
    // copy of the file.
    ReportRatio(state, kReference, rate);
    ReportRatio(state, kCopyReference, rate);
}

// The references are registered before the benchmarks that report against them, so their rates are
// recorded first.
BENCHMARK(BM_IdeaLibgcryptReference);
BENCHMARK_CAPTURE(BM_ReadFrame, raw_in_order, false, false);
BENCHMARK_CAPTURE(BM_ReadFrame, raw_jumping, false, true);
BENCHMARK_CAPTURE(BM_ReadFrame, coded_in_order, true, false);
BENCHMARK_CAPTURE(BM_ReadFrame, coded_jumping, true, true);
BENCHMARK(BM_CopyTenMinutesReference)->Unit(benchmark::kMillisecond);
// A single iteration, since one conversion of ten minutes takes seconds.
BENCHMARK(BM_ConvertTenMinutes)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
