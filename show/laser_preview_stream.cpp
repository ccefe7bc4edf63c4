/*
 * Manages a laser preview stream: opening it from a file or from a memory buffer, following how
 * much of a partly delivered buffer is loaded, and mapping server and record channels to stream
 * channels. It also copies index, output parameters and pictures between streams, and reads or
 * appends raw body bytes. ReadHeader is given file_ or memory_, and later reads, seeks and writes
 * go through crypt_. Close finishes a recording that is not aborted, runs the close conversion and
 * resets all state through Reset. Open, OpenMemory and Close hold lock_ while calling Close or
 * methods that lock again, so lock_ must allow re-entry.
 */
#include "show/laser_preview_stream.h"

#include "foundation/tasks/sys_clock.h"

#include <algorithm>
#include <atomic>
#include <limits>

// Defaults to the system clock in microseconds; SetClockSource replaces it.
LLaserPreviewStream::LLaserPreviewStream() : clock_([] { return GetSysTimeUs(); })
{
    Reset();
}

LLaserPreviewStream::~LLaserPreviewStream()
{
    Close(false);
}

uint32_t LLaserPreviewStream::NowLow()
{
    // Keeps the low 32 bits, which wrap after 2^32 µs, about 71.6 minutes.
    return static_cast<uint32_t>(clock_());
}

void LLaserPreviewStream::ResetSound()
{
    soundIndex_.Clear();
    totalSoundBytes_ = 0;
    availableSoundBytes_ = 0;
    soundOffset_ = 0;
    chunkOffset_ = 0;
    chunk_ = XAString();
}

void LLaserPreviewStream::ResetChannels()
{
    for (StreamChannel& channel : channels_) {
        channel.index.Clear();
        channel.server = -1;
        channel.lastIsNil = true;
    }
    streamChannelCount_ = 0;
    channelOffset_ = 0;
    ClearChannelMap();
}

void LLaserPreviewStream::Reset()
{
    // The counter is shared by all streams and atomic, so each Reset gives a new serial across
    // instances and threads, starting at 1.
    static std::atomic<uint64_t> serials{0};
    openSerial_ = ++serials;
    name_ = XAString();
    closeConversion_ = nullptr;
    imageCount_ = 0;
    recordClock_.Reset();
    startTime_ = ShowFile::kStartTimeUs;
    firstTime_ = lastTime_ = lastFrameTime_ = 0;
    timesFixed_ = false;
    headerPart1Position_ = headerPart2Position_ = 0;
    prefixVersion_ = 0;
    bodyStart_ = indexPosition_ = indexEnd_ = dataStart_ = dataEnd_ = fileEnd_ = 0;
    availableBytes_ = 0;
    availableTimeLimit_ = 0;
    loadedFraction_ = 0.0f;
    sectionSizes_.fill(0);
    indexSize_ = 0;
    for (ServerPars& server : servers_)
        server = ServerPars();
    codec_.Reset();
    ResetChannels();
    for (auto& server : lastSequence_)
        server.fill(0);
    skippedFrames_ = 0;
    recordProgress_ = nullptr;
    recordProgressIntervalCs_ = 0;
    lastRecordProgressUs_ = 0;
    lastConsoleTimeUs_ = 0;
    ResetSound();
    // Any held plain copy of the data is let go together with the rest of the state.
    held_.Drop();
    for (LLaserPreviewBitmap& bitmap : bitmaps_)
        bitmap.Clear();
    bitmapCount_ = 0;
    opaqueValue_ = 0;
    userData_.fill(XAString());
}

bool LLaserPreviewStream::Open(const char* path)
{
    LMutexLocker locker(lock_);
    Close(false);
    file_.Open(path, kArchiveFileRead);
    if (ReadHeader(file_, path, false, nullptr, true))
        return true;
    Close(false);
    return false;
}

namespace {

// The first length bytes of buffer; a negative length means all of them.
int32_t OfferedLength(const XAString& buffer, int32_t length)
{
    // For a 100-byte buffer, a length of -1 gives 100, 40 gives 40 and 500 gives 100.
    return length < 0 ? buffer.Length() : std::min(length, buffer.Length());
}

} // namespace

bool LLaserPreviewStream::OpenMemory(const XAString& buffer, int32_t length, int32_t* needed, bool clip)
{
    LMutexLocker locker(lock_);
    Close(false);
    const int32_t offered = OfferedLength(buffer, length);
    memory_.OpenRead(buffer, offered);
    // Final bytes are all there will be: they open, or fail with an error, as for a caller that
    // would not wait for more.
    if (needed && clip)
        *needed = 0;
    // When clipping, ReadHeader is not asked how many bytes it needs.
    int32_t* const waitFor = clip ? nullptr : needed;
    if (ReadHeader(memory_, nullptr, false, waitFor, clip))
        return true;
    Close(false);
    // Without clipping, a failure on fewer than kNeededMargin bytes counts as not enough data yet:
    // the error is cleared and needed is at least kNeededMargin.
    if (waitFor && offered < ShowFile::kNeededMargin) {
        crypt_.Status() = CError();
        if (*needed == 0)
            *needed = ShowFile::kNeededMargin;
    }
    return false;
}

int64_t LLaserPreviewStream::DeclaredLength(const XAString& buffer, int32_t length)
{
    // Uses a throwaway stream to parse only the prefix and header parts. kLengthNotKnown means
    // they did not parse; a zero fileEnd_ gives 0.
    LLaserPreviewStream stream;
    stream.memory_.OpenRead(buffer, OfferedLength(buffer, length));
    if (!stream.ReadPrefix(stream.memory_) || !stream.ReadHeaderParts() ||
        !stream.CheckHeaderPositions(stream.crypt_.Tell()))
        return kLengthNotKnown;
    return stream.fileEnd_ > 0 ? LArchiveCrypt::RawLength(stream.fileEnd_) : 0;
}

bool LLaserPreviewStream::ContinueFromMemory(const XAString& data, int32_t size, bool final)
{
    LMutexLocker locker(lock_);
    // Only a stream opened from memory can be continued.
    if (!memory_.IsReader() || !crypt_.IsReader())
        return false;
    const int32_t length = OfferedLength(data, size);
    // The new data must be at least as long as what was offered before.
    if (length < memory_.GetFileSize())
        return false;
    // Remembers the read position, reopens over the longer buffer, rereads the header and seeks
    // back, so reading resumes where it stopped.
    const int32_t position = crypt_.Tell();
    crypt_.Close(false);
    memory_.Reset();
    memory_.OpenRead(data, length);
    if (!ReadHeader(memory_, nullptr, true, nullptr, final)) {
        Close(false);
        return false;
    }
    crypt_.Seek(position);
    return !crypt_.HasError();
}

int32_t LLaserPreviewStream::Length()
{
    LMutexLocker locker(lock_);
    // The memory size takes precedence; 0 means nothing is open.
    if (memory_.IsReader())
        return memory_.GetFileSize();
    return file_.IsReader() ? file_.GetFileSize() : 0;
}

CError LLaserPreviewStream::GetError() const
{
    LMutexLocker locker(lock_);
    return crypt_.Status();
}

bool LLaserPreviewStream::Close(bool abort)
{
    LMutexLocker locker(lock_);
    const bool recording = IsRecording();
    // The index is written only for a recording that is neither aborted nor already has an index
    // position.
    if (recording && !abort && indexPosition_ == 0)
        FinishRecording();
    const CloseConversion conversion =
        recording && !abort && !name_.IsEmpty() ? closeConversion_ : CloseConversion();
    // The name is copied because Reset clears name_ before the conversion runs.
    const XAString name = name_;
    crypt_.Close(false);
    file_.Close(false);
    memory_.Close(false);
    Reset();
    // The conversion runs after the files are closed and Reset, so the status it sets is what
    // Close reports.
    if (conversion && !crypt_.HasError())
        crypt_.Status() = conversion(name);
    return !crypt_.HasError();
}

bool LLaserPreviewStream::IsIncomplete() const
{
    LMutexLocker locker(lock_);
    // Non-zero only while part of the buffer is still missing; UpdateAvailability sets it to 0
    // once everything is there.
    return availableBytes_ > 0;
}

int64_t LLaserPreviewStream::AvailableTimeUs() const
{
    LMutexLocker locker(lock_);
    const bool anyEntry = std::any_of(channels_.begin(), channels_.end(),
                                      [](const StreamChannel& c) { return !c.index.IsEmpty(); });
    // -1 when no channel has any index entries.
    if (!anyEntry)
        return -1;
    return IsIncomplete() ? availableTimeLimit_ : lastTime_;
}

void LLaserPreviewStream::UpdateAvailability(bool clip)
{
    LMutexLocker locker(lock_);
    const int32_t size = crypt_.GetFileSize();
    // The whole stream is present, so nothing is pending and all of it counts as loaded.
    if (size >= fileEnd_) {
        availableBytes_ = 0;
        availableTimeLimit_ = 0;
        loadedFraction_ = 1.0f;
    } else {
        int64_t limit = std::numeric_limits<int64_t>::max();
        for (StreamChannel& channel : channels_) {
            ShowIndexArray& index = channel.index;
            if (index.IsEmpty())
                continue;
            // Takes the time of the entry at the loaded size, or the first entry's time if the
            // size precedes the last entry, else the last one's. The minimum over all channels is
            // a time every channel can play up to.
            int32_t entry = index.FindByPosition(size);
            if (entry == ShowIndexArray::kNone)
                entry = size < index.Last().position ? 0 : index.Count() - 1;
            limit = std::min(limit, index[entry].time);
        }
        availableBytes_ = size;
        // For example, with a first time of 0, a last time of 10 s and a limit of 2.5 s, the
        // fraction is 0.25.
        if (limit <= firstTime_)
            loadedFraction_ = 0.0f;
        else if (limit >= lastTime_)
            loadedFraction_ = 1.0f;
        else // in double, so that shows of any length, and any times a file holds, get a share
            loadedFraction_ =
                static_cast<float>((static_cast<double>(limit) - static_cast<double>(firstTime_)) /
                                   (static_cast<double>(lastTime_) - static_cast<double>(firstTime_)));
        // With clip, the bytes are final, so the whole show time is allowed.
        if (clip && limit < lastTime_)
            limit = lastTime_;
        availableTimeLimit_ = limit;
    }
    UpdateSoundAvailability();
}

int32_t LLaserPreviewStream::LookupChannel(int32_t server, int32_t channel) const
{
    LMutexLocker locker(lock_);
    if (server < 0 || server >= ShowFile::kServers || channel < 0 || channel >= ShowFile::kRecordChannels)
        return kNoChannel;
    return channelMap_[server][channel];
}

int32_t LLaserPreviewStream::AllocateChannel(int32_t server, int32_t channel)
{
    LMutexLocker locker(lock_);
    if (server < 0 || server >= ShowFile::kServers || channel < 0 || channel >= ShowFile::kRecordChannels)
        return kNoChannel;
    int8_t& cell = channelMap_[server][channel];
    // An existing mapping is returned again. New stream channels are numbered in order of first
    // request, up to kStreamChannels.
    if (cell != kNoChannel)
        return cell;
    if (streamChannelCount_ >= ShowFile::kStreamChannels)
        return kNoChannel;
    cell = static_cast<int8_t>(streamChannelCount_++);
    channels_[cell].server = server;
    return cell;
}

void LLaserPreviewStream::ClearChannelMap()
{
    LMutexLocker locker(lock_);
    for (auto& server : channelMap_)
        server.fill(kNoChannel);
}

void LLaserPreviewStream::EnsureServerPars(int32_t server, uint8_t presence)
{
    // server is not range-checked here, so the caller must pass a valid index.
    ServerPars& pars = servers_[server];
    if (!pars.table) {
        // The tables are held through shared pointers, so streams that copy servers_ share them
        // rather than owning separate tables.
        pars.table = std::make_shared<LChanOutParsTable>();
        pars.table->SetDefaults();
    }
    if (!pars.presence) {
        pars.presence = std::make_shared<PresenceBlock>();
        pars.presence->fill(presence);
    }
}

void LLaserPreviewStream::CopyIndexFrom(const LLaserPreviewStream& other)
{
    LMutexLocker locker(lock_);
    LMutexLocker otherLocker(other.lock_);
    firstTime_ = other.firstTime_;
    lastTime_ = other.lastTime_;
    timesFixed_ = true;
    servers_ = other.servers_;
    codec_.Reset();
    // The codec tables are copied by writing them to a memory archive and reading them back, and
    // only when the other stream has tables. Read errors are copied into crypt_'s status.
    LArchiveXString tables;
    tables.OpenWrite(0);
    other.codec_.Write(tables);
    const XAString bytes = tables.TakeString();
    tables.Close();
    if (other.codec_.HasTables()) {
        LArchiveXString reader;
        reader.OpenRead(bytes, -1);
        codec_.Read(reader);
        crypt_.Status().Copy(reader.Status());
    }
    channels_ = other.channels_;
    streamChannelCount_ = other.streamChannelCount_;
    soundIndex_ = other.soundIndex_;
    totalSoundBytes_ = other.totalSoundBytes_;
    // Every copied sound byte counts as available.
    availableSoundBytes_ = other.totalSoundBytes_;
    bitmaps_ = other.bitmaps_;
    bitmapCount_ = other.bitmapCount_;
    opaqueValue_ = other.opaqueValue_;
    userData_ = other.userData_;
}

void LLaserPreviewStream::ShareOutputParameters(const LLaserPreviewStream& other)
{
    LMutexLocker locker(lock_);
    LMutexLocker otherLocker(other.lock_);
    // Copies the shared pointers, so presence marked through one stream shows in the other.
    servers_ = other.servers_;
}

void LLaserPreviewStream::CopyBitmaps(const LLaserPreviewStream& other)
{
    LMutexLocker locker(lock_);
    LMutexLocker otherLocker(other.lock_);
    bitmaps_ = other.bitmaps_;
    bitmapCount_ = other.bitmapCount_;
}

void LLaserPreviewStream::SetHeaderPositions(int32_t indexPosition, int32_t dataStart, int32_t dataEnd,
                                             int32_t fileEnd)
{
    LMutexLocker locker(lock_);
    indexPosition_ = indexPosition;
    dataStart_ = dataStart;
    dataEnd_ = dataEnd;
    fileEnd_ = fileEnd;
}

void LLaserPreviewStream::SetRecordProgress(LShowRecordProgress* receiver, int32_t intervalCs)
{
    LMutexLocker locker(lock_);
    recordProgress_ = receiver;
    recordProgressIntervalCs_ = intervalCs;
}

void LLaserPreviewStream::SetClockSource(ClockSource clock)
{
    LMutexLocker locker(lock_);
    clock_ = std::move(clock);
}

void LLaserPreviewStream::SetStartValueSource(LArchiveCrypt::StartValueSource source)
{
    LMutexLocker locker(lock_);
    crypt_.SetStartValueSource(std::move(source));
}

void LLaserPreviewStream::SetCloseConversion(CloseConversion conversion)
{
    LMutexLocker locker(lock_);
    closeConversion_ = std::move(conversion);
}

void LLaserPreviewStream::FilterChannelIndex(int32_t channel, const IndexVisit& visit)
{
    LMutexLocker locker(lock_);
    if (channel >= 0 && channel < ShowFile::kStreamChannels)
        channels_[channel].index.Filter(visit);
}

void LLaserPreviewStream::ClearOutputPresence()
{
    LMutexLocker locker(lock_);
    for (ServerPars& server : servers_) {
        // A server's presence block stays null until EnsureServerPars makes it.
        if (server.presence)
            server.presence->fill(0);
    }
}

void LLaserPreviewStream::MarkOutputPresence(int32_t server, int32_t channel, int32_t subChannel)
{
    LMutexLocker locker(lock_);
    if (server < 0 || server >= ShowFile::kServers || !servers_[server].presence || channel < 0 ||
        channel >= LChanOutParsTable::kChannels || subChannel < 0 ||
        subChannel >= LChanOutParsTable::kSubChannels)
        return;
    (*servers_[server].presence)[channel * LChanOutParsTable::kSubChannels + subChannel] = 1;
}

bool LLaserPreviewStream::ReadBodyBytes(int32_t position, void* buffer, int32_t n)
{
    LMutexLocker locker(lock_);
    if (!crypt_.IsReader() || crypt_.HasError())
        return false;
    // The seek and the read happen under one lock, so another caller cannot move the position
    // between them.
    crypt_.Seek(position);
    crypt_.ReadBlock(buffer, n, n);
    return !crypt_.HasError();
}

bool LLaserPreviewStream::HoldPlainData(int64_t mostBytes)
{
    LMutexLocker locker(lock_);
    // Only a complete, error-free stream opened for reading can hold its data. The copy starts at
    // dataStart_.
    if (!crypt_.IsReader() || crypt_.HasError() || IsIncomplete())
        return false;
    return held_.Take(crypt_, dataStart_, mostBytes);
}

bool LLaserPreviewStream::AppendBodyBytes(const void* bytes, int32_t n)
{
    LMutexLocker locker(lock_);
    if (!crypt_.IsWriter() || crypt_.HasError())
        return false;
    // Bytes are appended at crypt_'s current position.
    crypt_.WriteBlock(bytes, n);
    return !crypt_.HasError();
}

int32_t LLaserPreviewStream::BodyPosition() const
{
    LMutexLocker locker(lock_);
    return crypt_.Tell();
}
