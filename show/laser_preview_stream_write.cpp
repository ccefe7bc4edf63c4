// Recording a show: frames, output parameters, sound, bitmaps and user data arrive in any order;
// records and index entries are appended as they come, and the index is written at the end.

#include "show/laser_preview_stream.h"

#include "foundation/archives/bit_archive.h"
#include "foundation/strings/saturating_int.h"
#include "foundation/text/timecode.h"
#include "show/frame.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace {

// Header part 2: its version block (two one-byte counts) and five positions.
constexpr int32_t kHeaderPart2Bytes = 2 + 5 * 4;
// A frame more than this much earlier than the last one starts a new take: its channels are
// mapped afresh.
constexpr int64_t kNewTakeJumpUs = 2000000;
// Sequence numbers are compared modulo 65536, so a gap across the wrap still counts correctly:
// last 65535 and then 1 gives (1 - 65535 - 1) & 0xFFFF = 1 skipped frame.
constexpr uint32_t kSequenceMask = 0xFFFF;
// Console progress at most about three times a second.
constexpr int64_t kConsoleIntervalUs = 330000;
// Progress intervals are given in hundredths of a second, so elapsed microseconds are divided by
// this before the comparison.
constexpr int64_t kMicrosecondsPerCentisecond = 10000;
// Timecode frames of the progress texts.
constexpr int64_t kTimecodeFrameUs = 40000;
// A word count right-aligned in this many places.
constexpr int32_t kWordCountWidth = 5;
// Sound bytes and file positions are printed in kilobytes.
constexpr int32_t kKilobyte = 1024;
// Plain frame words are turned big-endian this many at a time.
constexpr int32_t kWordsPerWrite = 1024;

// True only for 0 to count - 1. A count of zero or less rejects every value.
bool InRange(int32_t value, int32_t count)
{
    return value >= 0 && value < count;
}

// Turns microseconds into 40 ms timecode frames. For example, 1,000,000 gives frame 25. The clamp
// to -1 to INT32_MAX keeps very large or very negative times from overflowing the int. Division
// truncates toward zero, so -39,999 gives frame 0 and only times of -40,000 or less give -1.
const char* TimecodeOf(int64_t time)
{
    return TimecodeText(static_cast<int32_t>(std::clamp<int64_t>(time / kTimecodeFrameUs, -1, INT32_MAX)));
}

// No newline is added. The callers end their texts with \r, so each progress line overwrites the
// one before it.
void Console(const XAString& text)
{
    std::fputs(text.CStr(), stderr);
}

} // namespace

// Any stream already open is closed first, so a reused object starts with no earlier file or
// state. When the header cannot be written, the half-made file is closed again with Close(true)
// and false is returned.
bool LLaserPreviewStream::Create(const char* path)
{
    LMutexLocker locker(lock_);
    Close(false);
    file_.Open(path, kArchiveFileCreate);
    if (CreateFile(file_, path))
        return true;
    Close(true);
    return false;
}

// Methods here take lock_ again while their caller already holds it (Create, then CreateFile), so
// the code relies on lock_ being re-entrant. The magic, the prefix version, an empty string and an
// empty counted block go straight to raw. Every byte after them goes through crypt_.
bool LLaserPreviewStream::CreateFile(LArchiveBase& raw, const char* name)
{
    LMutexLocker locker(lock_);
    raw.WriteBlock(ShowFile::kMagic, sizeof ShowFile::kMagic);
    raw.WriteVersion(ShowFile::kPrefixVersion, ShowFile::kPrefixOldestReader);
    raw.WriteCString("");
    raw.WriteCounted(nullptr, 0);
    // The plain prefix must reach the archive before crypt_ attaches to it. Everything written
    // later is read back through crypt_.
    raw.Flush();
    if (!crypt_.Attach(raw, false))
        return false;
    name_ = name;
    // These times are placeholders until the first frame arrives. WriteIndex seeks back and writes
    // header part 1 again with the final values.
    firstTime_ = lastTime_ = startTime_;
    prefixVersion_ = ShowFile::kPrefixVersion;
    // Zero positions are written now and filled in at the end: WriteIndex rewrites both header
    // parts in place.
    indexPosition_ = indexEnd_ = dataEnd_ = fileEnd_ = 0;
    // These positions are remembered so that WriteIndex can seek back to the header parts.
    headerPart1Position_ = crypt_.Tell();
    WriteHeaderPart1();
    headerPart2Position_ = crypt_.Tell();
    // Header part 2 has a fixed size of 22 bytes (2 + 5 × 4), so the body begins at
    // headerPart2Position_ + 22. Rewriting the header never moves the data.
    bodyStart_ = dataStart_ = headerPart2Position_ + kHeaderPart2Bytes;
    WriteHeaderPart2();
    return !crypt_.HasError();
}

// The part has a fixed size of 20 bytes: a 4-byte index position and two 8-byte times. This lets
// WriteIndex overwrite it in place without shifting the records behind it.
void LLaserPreviewStream::WriteHeaderPart1()
{
    crypt_.WriteI32(indexPosition_);
    crypt_.WriteI64(firstTime_);
    crypt_.WriteI64(lastTime_);
}

// The oldest reader version asked for depends on whether any user-data block is non-empty. At the
// final rewrite, a newer reader is required only when user data is really stored. The five int32
// positions after the version block fill out the 22 bytes reserved for this part.
void LLaserPreviewStream::WriteHeaderPart2()
{
    crypt_.WriteVersion(ShowFile::kHeaderVersion, AnyUserData() ? ShowFile::kHeaderOldestReaderUserData
                                                                : ShowFile::kHeaderOldestReaderPlain);
    crypt_.WriteI32(bodyStart_);
    crypt_.WriteI32(indexEnd_);
    crypt_.WriteI32(dataStart_);
    crypt_.WriteI32(dataEnd_);
    crypt_.WriteI32(fileEnd_);
}

// Empty strings do not count, so clearing a block with SetUserData("") also lowers the reader
// version written.
bool LLaserPreviewStream::AnyUserData() const
{
    return std::any_of(userData_.begin(), userData_.end(), [](const XAString& s) { return !s.IsEmpty(); });
}

// Zeroing a server's last sequence numbers makes the next numbered frame on each channel start a
// fresh count, with no gap added. Servers out of range are ignored.
void LLaserPreviewStream::ResetChannel(int32_t server)
{
    LMutexLocker locker(lock_);
    if (InRange(server, ShowFile::kServers))
        lastSequence_[server].fill(0);
}

bool LLaserPreviewStream::OnParameterRecord(int32_t server, int32_t channel, int32_t subChannel,
                                            const LChanOutParsPair& pair)
{
    LMutexLocker locker(lock_);
    return StoreParameterRecord(server, channel, subChannel, pair);
}

// channelOffset_ is added here, so the range check in WriteFrame applies to the shifted channel,
// not the one the caller passed.
bool LLaserPreviewStream::OnFrame(int32_t server, int32_t channel, const LFrame* frame, int32_t sequence1,
                                  int32_t sequence2)
{
    LMutexLocker locker(lock_);
    return AddFrame(server, channel + channelOffset_, frame, sequence1, sequence2);
}

// Chooses the time of a frame before writing it. A frame with its own times uses its first time.
// It is refused when that time is negative or its last time is earlier than its first. Unless
// SetTimes fixed the range, the first image sets both ends. Later frames move firstTime_ down, or
// lastTime_ up, using their first time only. For example, after a frame at 1,000,000 µs, a frame
// starting at 500,000 µs makes firstTime_ 500,000. Frames with no time take the recording clock.
bool LLaserPreviewStream::AddFrame(int32_t server, int32_t channel, const LFrame* frame, int32_t sequence1,
                                   int32_t sequence2)
{
    LMutexLocker locker(lock_);
    if (!IsRecording())
        return false;
    const uint32_t now = NowLow();
    LFrameStats stats;
    if (frame)
        frame->GetStats(stats);
    int64_t time;
    if (frame && stats.timeSeen) {
        if (stats.firstTime < 0 || stats.lastTime < stats.firstTime)
            return false;
        if (!timesFixed_) {
            // imageCount_ is zero until any frame or NIL is stored, so the placeholders from
            // CreateFile are replaced instead of merged.
            if (imageCount_ == 0) {
                firstTime_ = stats.firstTime;
                lastTime_ = stats.lastTime;
            } else if (stats.firstTime < firstTime_) {
                firstTime_ = stats.firstTime;
            } else if (stats.firstTime > lastTime_) {
                lastTime_ = stats.firstTime;
            }
        }
        // The clock is resynced to the end of the timed frame, so a later frame with no times
        // carries on from there in real time.
        recordClock_.Set(stats.lastTime, LTimeRamp::kRealTime, now);
        time = stats.firstTime;
    } else {
        // Frames without a time of their own run on the recording clock, which starts at the
        // show's start time.
        if (!recordClock_.IsValid())
            recordClock_.Set(startTime_, LTimeRamp::kRealTime, now);
        recordClock_.Advance(now);
        time = recordClock_.value;
        if (!timesFixed_ && time > lastTime_)
            lastTime_ = time;
    }
    return WriteFrame(server, channel, time, frame, sequence1, sequence2);
}

// A sequence of 0 means the frame is unnumbered: it resets the channel and counts nothing. The
// first numbered frame after a reset is only stored. A repeated number adds nothing. Otherwise the
// gap is added: last 5 and then 8 adds 2 skipped frames. Server and channel are not range-checked
// here; WriteFrame checks them before calling.
void LLaserPreviewStream::CountSequence(int32_t server, int32_t channel, int32_t sequence)
{
    int32_t& last = lastSequence_[server][channel];
    if (sequence == 0) {
        last = 0;
        return;
    }
    if (last != 0 && last != sequence)
        skippedFrames_ += static_cast<int32_t>((static_cast<uint32_t>(sequence) - last - 1) & kSequenceMask);
    last = sequence;
}

// A frame with points gets a stream channel from the map and a full record. If no stream channel
// can be allocated, the call fails. A null or empty frame writes a NIL record only on a mapped
// channel that already has entries, so no channel starts with NIL. Otherwise it returns true and
// writes nothing. imageCount_ rises even when AddImageEntry declined the record.
bool LLaserPreviewStream::WriteFrame(int32_t server, int32_t channel, int64_t time, const LFrame* frame,
                                     int32_t sequence1, int32_t sequence2)
{
    LMutexLocker locker(lock_);
    if (!InRange(server, ShowFile::kServers) || !InRange(channel, ShowFile::kRecordChannels) ||
        !IsRecording())
        return false;
    const bool hasPicture = frame && frame->count > 0;
    if (hasPicture) {
        // SaturatingSub keeps this from overflowing near the lowest time. With a last picture at
        // 10,000,000 µs, a picture at 7,999,999 µs clears the map, while one at 8,000,000 µs does
        // not.
        if (time < SaturatingSub(lastFrameTime_, kNewTakeJumpUs))
            ClearChannelMap();
        lastFrameTime_ = time;
    }
    CountSequence(server, channel, sequence2);
    int32_t streamChannel;
    if (hasPicture) {
        streamChannel = AllocateChannel(server, channel);
        if (streamChannel == kNoChannel)
            return false;
        if (AddImageEntry(streamChannel, time, false))
            WriteFrameRecord(*frame);
    } else {
        streamChannel = LookupChannel(server, channel);
        // A missing mapping, or a channel with no entries yet, is not an error: the NIL is simply
        // dropped.
        if (streamChannel == kNoChannel || channels_[streamChannel].index.IsEmpty())
            return true;
        if (AddImageEntry(streamChannel, time, true))
            WriteNilRecord();
    }
    ++imageCount_;
    ReportFrameProgress(server, channel, streamChannel, time, hasPicture ? frame : nullptr);
    return !crypt_.HasError();
}

// Writes straight into a given stream channel. It bypasses the channel map, sequence counting and
// progress reports. It records the server for the index, and raises streamChannelCount_ so that
// the range check in AddImageEntry lets the channel through.
bool LLaserPreviewStream::WriteStreamChannelFrame(int32_t streamChannel, int32_t server, int64_t time,
                                                  const LFrame& frame)
{
    LMutexLocker locker(lock_);
    if (!InRange(streamChannel, ShowFile::kStreamChannels) || !IsRecording())
        return false;
    channels_[streamChannel].server = server;
    streamChannelCount_ = std::max(streamChannelCount_, streamChannel + 1);
    if (frame.count > 0) {
        if (AddImageEntry(streamChannel, time, false))
            WriteFrameRecord(frame);
    } else {
        if (channels_[streamChannel].index.IsEmpty())
            return true;
        if (AddImageEntry(streamChannel, time, true))
            WriteNilRecord();
    }
    ++imageCount_;
    return !crypt_.HasError();
}

// With codec tables, the frame is Huffman-coded through a bit archive, and the flush writes out
// its last partial byte. Without them, ValidCount words are written big-endian in batches through
// a 4 KiB stack buffer. For example, 2500 words go out as 1024, 1024 and 452.
void LLaserPreviewStream::WriteFrameRecord(const LFrame& frame)
{
    if (codec_.HasTables()) {
        crypt_.WriteCount(ShowFile::kRecordCodedFrame);
        LBitLArchive bits(&crypt_);
        frame.HuffEncode(codec_, &bits);
        bits.Flush();
        return;
    }
    const int32_t count = frame.ValidCount();
    crypt_.WriteCount(ShowFile::kRecordPlainFrame);
    crypt_.WriteCount(count);
    uint32_t stored[kWordsPerWrite];
    for (int32_t done = 0; done < count;) {
        const int32_t n = std::min(count - done, kWordsPerWrite);
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t word = frame.words[done + i];
            // Little-endian hosts swap each word; big-endian hosts write it unchanged.
            stored[i] = std::endian::native == std::endian::little ? __builtin_bswap32(word) : word;
        }
        crypt_.WriteBlock(stored, n * static_cast<int32_t>(sizeof stored[0]));
        done += n;
    }
}

void LLaserPreviewStream::WriteNilRecord()
{
    crypt_.WriteCount(ShowFile::kRecordNilFrame);
}

// The entry takes the position before the record, so a caller must write the record right after a
// true result. streamChannel must be below streamChannelCount_. If the time is not later than the
// channel's last entry, a NIL is refused, while a frame replaces that last entry. If the append
// fails, the out-of-memory error is set but the result is still true. The record is then written,
// and the caller's HasError check reports the failure.
bool LLaserPreviewStream::AddImageEntry(int32_t streamChannel, int64_t time, bool nil)
{
    LMutexLocker locker(lock_);
    if (streamChannel < 0 || streamChannel >= streamChannelCount_)
        return false;
    StreamChannel& channel = channels_[streamChannel];
    const int32_t position = crypt_.Tell();
    if (!channel.index.IsEmpty() && time <= channel.index.Last().time) {
        if (nil)
            return false;
        // The newer frame wins; the older record stays in the file unreferenced.
        channel.index.Last() = ShowIndexEntry{position, time};
        channel.lastIsNil = false;
        return true;
    }
    if (!channel.index.Append(position, time))
        crypt_.Status().SetError(kArchiveOutOfMemoryText, 0);
    channel.lastIsNil = nil;
    return true;
}

// With a progress callback, a report goes out only when at least recordProgressIntervalCs_
// hundredths have passed. For example, with 50, a gap of 0.4 s gives 40 and nothing is sent.
// Without a callback, the console line appears at most once per 330 ms. NIL entries print the file
// size instead of the point and sound figures.
void LLaserPreviewStream::ReportFrameProgress(int32_t server, int32_t channel, int32_t streamChannel,
                                              int64_t time, const LFrame* frame)
{
    const int64_t now = clock_();
    const int32_t position = crypt_.Tell();
    if (recordProgress_) {
        if ((now - lastRecordProgressUs_) / kMicrosecondsPerCentisecond < recordProgressIntervalCs_)
            return;
        lastRecordProgressUs_ = now;
        recordProgress_->OnRecordProgress(time, streamChannelCount_, imageCount_, skippedFrames_, position);
        return;
    }
    if (now - lastConsoleTimeUs_ <= kConsoleIntervalUs)
        return;
    lastConsoleTimeUs_ = now;
    if (frame) {
        Console(XAString::Format("%s D%i Srv%d Ch%d ICh%d, Images: %k (%k), A: %kK, F: %kK \r",
                                 TimecodeOf(time), frame->count, kWordCountWidth, server, channel,
                                 streamChannel, imageCount_, skippedFrames_, totalSoundBytes_ / kKilobyte,
                                 position / kKilobyte));
    } else {
        Console(XAString::Format("%s NIL (srv%d, ch%d, ich%d), Images: %k (%k), File: %k   \r",
                                 TimecodeOf(time), server, channel, streamChannel, imageCount_,
                                 skippedFrames_, position / kKilobyte));
    }
}

// Only the server is range-checked here. Channel and sub-channel are left to SetEntry, and its
// refusal is returned as false. The console line uses time zero, since a parameter record has no
// time of its own.
bool LLaserPreviewStream::StoreParameterRecord(int32_t server, int32_t channel, int32_t subChannel,
                                               const LChanOutParsPair& pair)
{
    LMutexLocker locker(lock_);
    if (!InRange(server, ShowFile::kServers) || !IsRecording())
        return false;
    // Every pair of a server that sent one is stored.
    EnsureServerPars(server, 1);
    if (!servers_[server].table->SetEntry(channel, subChannel, pair))
        return false;
    if (!recordProgress_)
        Console(XAString::Format("%s, Params Srv: %d, Ch: %d, SubCh: %d   \r", TimecodeOf(0), server, channel,
                                 subChannel));
    return true;
}

// A negative slot takes the first slot whose FileBytes is empty: with slots 0 and 2 filled, it
// takes 1. If every slot is filled, the call fails. An explicit slot may replace a bitmap already
// there. bitmapCount_ stays one past the highest slot ever used.
bool LLaserPreviewStream::AddBitmap(const LLaserPreviewBitmap& bitmap, int32_t slot)
{
    LMutexLocker locker(lock_);
    if (slot < 0) {
        const auto free = std::find_if(bitmaps_.begin(), bitmaps_.end(),
                                       [](const LLaserPreviewBitmap& b) { return b.FileBytes().IsEmpty(); });
        if (free == bitmaps_.end())
            return false;
        slot = static_cast<int32_t>(free - bitmaps_.begin());
    }
    if (slot >= ShowFile::kBitmapSlots)
        return false;
    bitmaps_[slot] = bitmap;
    bitmapCount_ = std::max(bitmapCount_, slot + 1);
    return true;
}

// Storing an empty string clears the block: the index skips empty blocks, and AnyUserData ignores
// them.
bool LLaserPreviewStream::SetUserData(int32_t block, const XAString& bytes)
{
    LMutexLocker locker(lock_);
    if (!InRange(block, ShowFile::kUserDataBlocks))
        return false;
    userData_[block] = bytes;
    return true;
}

// totalSoundBytes_ is the furthest end seen, clamped to INT32_MAX, so pieces may arrive out of
// order or overlap. Even a zero length raises it: offset 1000 with length 0 makes the total 1000.
// Each piece of at most kSoundChunkBytes gets an index entry at its record's position, keyed by
// its byte offset. Writing stops at the first archive error.
bool LLaserPreviewStream::AddSound(int32_t offset, const void* bytes, int32_t length)
{
    LMutexLocker locker(lock_);
    if (!IsRecording() || offset < 0 || length < 0)
        return false;
    totalSoundBytes_ = static_cast<int32_t>(
        std::min<int64_t>(std::max<int64_t>(totalSoundBytes_, int64_t{offset} + length), INT32_MAX));
    availableSoundBytes_ = totalSoundBytes_;
    const auto* source = static_cast<const uint8_t*>(bytes);
    for (int32_t done = 0; done < length && !crypt_.HasError();) {
        const int32_t piece = std::min(length - done, ShowFile::kSoundChunkBytes);
        if (!soundIndex_.Append(crypt_.Tell(), int64_t{offset} + done))
            crypt_.Status().SetError(kArchiveOutOfMemoryText, 0);
        crypt_.WriteCount(ShowFile::kRecordSound);
        crypt_.WriteCount(offset + done);
        crypt_.WriteCounted(source + done, piece);
        done += piece;
    }
    return !crypt_.HasError();
}

bool LLaserPreviewStream::AddSound(const XAString& bytes)
{
    return AddSound(0, bytes.CStr(), bytes.Length());
}

// Refused once any sound byte has been counted. An empty or unreadable file also fails. The whole
// file goes in as one run at offset 0.
bool LLaserPreviewStream::AddSoundFile(const char* path)
{
    LMutexLocker locker(lock_);
    if (!IsRecording() || totalSoundBytes_ > 0)
        return false;
    const XAString bytes = LoadFileToString(path);
    if (bytes.IsEmpty())
        return false;
    soundOffset_ = 0;
    return AddSound(0, bytes.CStr(), bytes.Length());
}

// After this call, AddFrame no longer moves firstTime_ or lastTime_; the given range is written at
// the end.
void LLaserPreviewStream::SetTimes(int64_t first, int64_t last)
{
    LMutexLocker locker(lock_);
    firstTime_ = first;
    lastTime_ = last;
    timesFixed_ = true;
}

// Every stream channel's index is shifted, not only the first streamChannelCount_, and then the
// sound index. It stops at the first failure, so indexes shifted before that failure stay shifted.
bool LLaserPreviewStream::ShiftAllPositions(int32_t delta, int32_t low, int32_t high)
{
    LMutexLocker locker(lock_);
    for (StreamChannel& channel : channels_) {
        if (!channel.index.ShiftPositions(delta, low, high))
            return false;
    }
    return soundIndex_.ShiftPositions(delta, low, high);
}

// Each used channel that does not already end in NIL gets a closing NIL kClosingNilAfterUs after
// its last entry, so its last frame has an end. The index then starts at the current end of the
// records.
bool LLaserPreviewStream::FinishRecording()
{
    LMutexLocker locker(lock_);
    for (int32_t c = 0; c < streamChannelCount_; ++c) {
        StreamChannel& channel = channels_[c];
        if (channel.index.IsEmpty() || channel.lastIsNil)
            continue;
        // Times may come from a converted file: they are held at the end of the range.
        if (AddImageEntry(c, SaturatingAdd(channel.index.Last().time, ShowFile::kClosingNilAfterUs), true))
            WriteNilRecord();
    }
    indexPosition_ = crypt_.Tell();
    // Taking the larger value keeps a data end set earlier, for example by SetHeaderPositions.
    dataEnd_ = std::max(dataEnd_, indexPosition_);
    return WriteIndex();
}

// The header is rewritten after the index because it holds indexEnd_ and fileEnd_, which are known
// only once the index is written. Part 2 is rewritten only for prefix versions that have it. The
// final seek leaves appends, such as the copied data in MakeShowStreamable, behind the index.
bool LLaserPreviewStream::WriteIndex()
{
    LMutexLocker locker(lock_);
    crypt_.Seek(indexPosition_);
    WriteIndexRecords();
    indexEnd_ = crypt_.Tell();
    fileEnd_ = std::max(fileEnd_, indexEnd_);
    crypt_.Seek(headerPart1Position_);
    WriteHeaderPart1();
    if (prefixVersion_ >= ShowFile::kHeaderPart2FromVersion) {
        crypt_.Seek(headerPart2Position_);
        WriteHeaderPart2();
    }
    crypt_.Seek(indexEnd_);
    return !crypt_.HasError();
}

// Sections are written in a fixed order: codec, bitmaps, output parameters, frames, sound and user
// data, followed by the end marker. endSection adds the bytes since the last mark to its section.
// Resetting start after the opaque-value record keeps it out of every section. The end marker is
// not counted in indexSize_ either.
void LLaserPreviewStream::WriteIndexRecords()
{
    sectionSizes_.fill(0);
    int32_t start = crypt_.Tell();
    const auto endSection = [&](IndexSection section) {
        sectionSizes_[section] += crypt_.Tell() - start;
        start = crypt_.Tell();
    };
    if (opaqueValue_ != 0) {
        WriteOpaqueValueRecord();
        start = crypt_.Tell();
    }
    if (codec_.HasTables())
        WriteCodecRecord();
    endSection(kSectionCodec);
    int32_t number = 0;
    // Bitmaps are renumbered consecutively, skipping empty slots: filled slots 0 and 2 are written
    // as 0 and 1.
    for (const LLaserPreviewBitmap& bitmap : bitmaps_) {
        if (!bitmap.FileBytes().IsEmpty())
            WriteBitmapRecord(number++, bitmap);
    }
    endSection(kSectionBitmaps);
    for (int32_t server = 0; server < ShowFile::kServers; ++server) {
        const ServerPars& pars = servers_[server];
        if (!pars.table || !pars.presence)
            continue;
        for (int32_t channel = 0; channel < LChanOutParsTable::kChannels; ++channel) {
            for (int32_t sub = 0; sub < LChanOutParsTable::kSubChannels; ++sub) {
                // The presence flags are stored flat, at channel × kSubChannels + sub.
                if ((*pars.presence)[channel * LChanOutParsTable::kSubChannels + sub])
                    WriteOutputParsRecord(server, channel, sub);
            }
        }
    }
    endSection(kSectionOutputPars);
    // All stream channels are scanned, including any whose indexes were filled through
    // CopyIndexFrom.
    for (int32_t c = 0; c < ShowFile::kStreamChannels; ++c) {
        if (!channels_[c].index.IsEmpty())
            WriteFrameIndex(c);
    }
    endSection(kSectionFrames);
    if (totalSoundBytes_ > 0)
        WriteSoundIndex();
    endSection(kSectionSound);
    for (int32_t block = 0; block < ShowFile::kUserDataBlocks; ++block) {
        if (!userData_[block].IsEmpty())
            WriteUserDataRecord(block);
    }
    endSection(kSectionUserData);
    crypt_.WriteCount(ShowFile::kIndexEnd);
    indexSize_ = 0;
    for (int32_t bytes : sectionSizes_)
        indexSize_ += bytes;
}

void LLaserPreviewStream::WriteOpaqueValueRecord()
{
    crypt_.WriteCount(ShowFile::kIndexOpaqueValue);
    crypt_.WriteI32(opaqueValue_);
}

void LLaserPreviewStream::WriteCodecRecord()
{
    crypt_.WriteCount(ShowFile::kIndexCodecTables);
    codec_.Write(crypt_);
}

void LLaserPreviewStream::WriteBitmapRecord(int32_t number, const LLaserPreviewBitmap& bitmap)
{
    crypt_.WriteCount(ShowFile::kIndexBitmap);
    crypt_.WriteCount(number);
    bitmap.Write(crypt_);
}

void LLaserPreviewStream::WriteOutputParsRecord(int32_t server, int32_t channel, int32_t subChannel)
{
    crypt_.WriteCount(ShowFile::kIndexOutputPars);
    crypt_.WriteCount(server);
    crypt_.WriteCount(channel);
    crypt_.WriteCount(subChannel);
    servers_[server].table->Entry(channel, subChannel).Write(crypt_, true);
}

// Coded shows store compact entries. Tags 3 and 7 for a channel ending in a NIL entry, as the
// reader takes them.
void LLaserPreviewStream::WriteFrameIndex(int32_t channel)
{
    const StreamChannel& stream = channels_[channel];
    const bool compact = codec_.HasTables();
    if (compact)
        crypt_.WriteCount(stream.lastIsNil ? ShowFile::kIndexFramesCompactNil
                                           : ShowFile::kIndexFramesCompact);
    else
        crypt_.WriteCount(stream.lastIsNil ? ShowFile::kIndexFramesLongNil : ShowFile::kIndexFramesLong);
    // A negative server, as on a channel never given one, is written as 0.
    crypt_.WriteCount(std::max(stream.server, 0));
    crypt_.WriteCount(channel);
    if (compact)
        stream.index.WriteCompact(crypt_, ShowFile::kCompactFrameScale);
    else
        stream.index.WriteLong(crypt_);
}

void LLaserPreviewStream::WriteSoundIndex()
{
    crypt_.WriteCount(ShowFile::kIndexSound);
    crypt_.WriteCount(totalSoundBytes_);
    soundIndex_.WriteCompact(crypt_, ShowFile::kSoundIndexScale);
}

void LLaserPreviewStream::WriteUserDataRecord(int32_t block)
{
    crypt_.WriteCount(ShowFile::kIndexUserData);
    crypt_.WriteCount(block);
    crypt_.WriteString(userData_[block]);
}
