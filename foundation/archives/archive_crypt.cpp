/*
 * Keeps a data stream enciphered inside another archive, the raw one, which LArchiveCrypt attaches
 * to and then reads or writes through its own I/O buffer. The raw stream holds a prefix, a header
 * and the data in 8-byte units; each unit is offset by a counter that grows with its position from
 * a per-stream start value and then enciphered on its own. The base's buffered reads and writes
 * come down to UnbufferedReadRaw, UnbufferedSkipRaw and UnbufferedWriteRaw, which work through a
 * cipher buffer of whole units starting at the unit that holds the data position, while RawRead
 * and RawWrite move the raw archive to a byte offset and bypass its buffer. A write into the
 * middle of a unit reads and deciphers the stored unit first so its other bytes are kept, and
 * Close rewrites the header with the final data length when writing succeeded.
 */
#include "foundation/archives/archive_crypt.h"

#include "foundation/archives/crc32.h"
#include "foundation/archives/idea_lanes.h"
#include "foundation/files/file_time.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZYL_CRYPT_X86 1
#endif

namespace {

constexpr const char* kRawNotValidText = "RawArchive not valid!";
constexpr const char* kInvalidFormatText = "Invalid format!";
constexpr const char* kNewerFormatText = "Can not handle incompatible (newer) format!";
constexpr const char* kOlderFormatText = "Can not handle incompatible (older) format!";
constexpr const char* kInvalidSeekText = "LArchiveCrypt::Invalid seek position!";

// A unit is one cipher block, handled below as one 64-bit number, so it is 8 bytes.
constexpr int32_t kUnit = kIdeaBlockBytes;
// And-ing with the mask rounds down to a unit boundary: 13 becomes 8.
constexpr int64_t kUnitMask = ~static_cast<int64_t>(kUnit - 1);
// The cipher buffer holds one unit more on each side than the I/O buffer's whole units.
constexpr int32_t kCipherSlack = 2 * kUnit;
// One group of the widest cipher lanes.
constexpr int32_t kLaneGroupBytes = static_cast<int32_t>(kIdeaWidestLaneBlocks) * kUnit;
// Positions stay within the int32 range of the base's Tell, and one raw SeekRel step is held to
// -2^31 through 2^31 - 1.
constexpr int64_t kMaxPosition = std::numeric_limits<int32_t>::max();
constexpr int64_t kMaxSeekForward = std::numeric_limits<int32_t>::max();
constexpr int64_t kMaxSeekBackward = -static_cast<int64_t>(1) << 31;

// Header fields (offsets in the plain header).
constexpr int kHeaderLengthAt = 8;
constexpr int kHeaderVersionAt = 16;
constexpr int kHeaderMinimumReaderAt = 20;
// The CRC covers the 28 bytes before it with the first unit zeroed, the same way in ReadHeader and
// WriteHeader.
constexpr int kHeaderCrcAt = 28;

// The system's fixed key, in file order; its eight key words are little-endian byte pairs.
constexpr uint8_t kKeyBytes[16] = {0x7C, 0x1E, 0x5A, 0x93, 0xD0, 0x48, 0x6B, 0x2F,
                                   0xE4, 0x31, 0x9A, 0x77, 0x05, 0xC2, 0xB8, 0xD6};

// Reads a unit as a big-endian number on any host; the swap runs only on little-endian ones.
uint64_t LoadU64(const uint8_t* p)
{
    uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    return v;
}

void StoreU64(uint64_t v, uint8_t* p)
{
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap64(v);
    std::memcpy(p, &v, sizeof v);
}

// Big-endian 32-bit field of the header.
int32_t LoadI32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                                static_cast<uint32_t>(p[2]) << 8 | p[3]);
}

// Stores v big-endian, its lowest byte last.
void StoreU32(uint32_t v, uint8_t* p)
{
    for (int i = 3; i >= 0; --i, v >>= 8)
        p[i] = static_cast<uint8_t>(v);
}

// Rounds up to whole units: 13 becomes 16, while 16 and 0 stay as they are.
int64_t RoundUpToUnit(int64_t n)
{
    return (n + kUnit - 1) & kUnitMask;
}

// Each unit, a big-endian number, plus or minus its counter: `counter` for the first unit, kUnit
// more for each next one.
enum class CounterSign { kAdd, kSubtract };

// The counter grows by kUnit per unit, so the unit at byte offset k gets counter + k; unsigned
// arithmetic wraps modulo 2^64, so subtracting undoes adding exactly. Callers pass whole units.
template <CounterSign kSign> void OffsetUnitsOneByOne(uint8_t* bytes, int32_t n, uint64_t counter)
{
    for (int32_t at = 0; at < n; at += kUnit, counter += kUnit) {
        const uint64_t v = LoadU64(bytes + at);
        StoreU64(kSign == CounterSign::kAdd ? v + counter : v - counter, bytes + at);
    }
}

#ifdef ZYL_CRYPT_X86
// Four units a vector: a byte shuffle turns each unit's bytes around and back.
template <CounterSign kSign>
__attribute__((target("avx2"))) void OffsetUnitsAvx2(uint8_t* bytes, int32_t n, uint64_t counter)
{
    constexpr int32_t kVectorBytes = sizeof(__m256i);
    // The shuffle turns the eight bytes of each 64-bit lane around, making big-endian units
    // host-order lanes for the add and turning them back before the store.
    const __m256i reverse = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4,
                                             3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
    const __m256i step = _mm256_set1_epi64x(kVectorBytes);
    // Lane i holds the counter of the i-th unit in the vector; step moves all four on by 32 bytes'
    // worth.
    __m256i counters = _mm256_setr_epi64x(
        static_cast<int64_t>(counter), static_cast<int64_t>(counter + kUnit),
        static_cast<int64_t>(counter + 2 * kUnit), static_cast<int64_t>(counter + 3 * kUnit));
    int32_t at = 0;
    for (; at + kVectorBytes <= n; at += kVectorBytes) {
        auto* unit = reinterpret_cast<__m256i*>(bytes + at);
        const __m256i v = _mm256_shuffle_epi8(_mm256_loadu_si256(unit), reverse);
        const __m256i offset =
            kSign == CounterSign::kAdd ? _mm256_add_epi64(v, counters) : _mm256_sub_epi64(v, counters);
        _mm256_storeu_si256(unit, _mm256_shuffle_epi8(offset, reverse));
        counters = _mm256_add_epi64(counters, step);
    }
    // The rest, under four units, goes one by one with the counter of the unit at byte at.
    OffsetUnitsOneByOne<kSign>(bytes + at, n - at, counter + static_cast<uint64_t>(at));
}
#endif

// A buffer of units is offset on every read and write: a byte swap, an addition and a swap back
// for each unit, one by one, took a sixth of the time of deciphering them.
template <CounterSign kSign> void OffsetUnits(uint8_t* bytes, int32_t n, uint64_t counter)
{
#ifdef ZYL_CRYPT_X86
    // The CPU is asked once; the static keeps the answer for every later call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        OffsetUnitsAvx2<kSign>(bytes, n, counter);
        return;
    }
#endif
    OffsetUnitsOneByOne<kSign>(bytes, n, counter);
}

// A large cipher buffer is rounded up to whole lane groups, so that a full one leaves no units to
// the cipher's slower treatment of the rest; a small one (tests choose them to reach the buffer's
// edges often) keeps its exact size.
int32_t CipherBufferBytes(int32_t ioSize)
{
    // Whole units of the I/O buffer plus two spare units: an I/O size of 20 gives 16 + 16 = 32
    // bytes, kept as it is when that is below one lane group.
    const int32_t needed = (ioSize & static_cast<int32_t>(kUnitMask)) + kCipherSlack;
    if (needed < kLaneGroupBytes)
        return needed;
    // A multiple of lane groups is also a multiple of units, so the buffer still holds whole
    // units.
    return (needed + kLaneGroupBytes - 1) / kLaneGroupBytes * kLaneGroupBytes;
}

} // namespace

uint64_t LArchiveCrypt::SystemStartValue()
{
    // The current file time, used as a start value.
    return FileTimeNow();
}

int64_t LArchiveCrypt::RawLength(int64_t dataLength)
{
    // Only whole units are stored, so 13 data bytes take kDataOffset + 16 raw bytes.
    return kDataOffset + RoundUpToUnit(dataLength);
}

LArchiveCrypt::LArchiveCrypt(int32_t ioBufferBytes)
    : ioBufferBytes_(std::max(ioBufferBytes & static_cast<int32_t>(kUnitMask), kSmallestIoBuffer))
{
    uint16_t key[kIdeaKeyWords];
    // Key words are little-endian byte pairs of the fixed key; the deciphering schedule is the
    // inverse of the enciphering one.
    for (int i = 0; i < kIdeaKeyWords; ++i)
        key[i] = static_cast<uint16_t>(kKeyBytes[2 * i] | kKeyBytes[2 * i + 1] << 8);
    IdeaExpandKey(key, encrypt_);
    IdeaInvertKey(encrypt_, decrypt_);
    // Only the two schedules are kept; explicit_bzero clears the key words in a way that is not
    // optimized away.
    explicit_bzero(key, sizeof key);
    Clear();
}

LArchiveCrypt::~LArchiveCrypt()
{
    // Closing first lets a writer flush and rewrite its header while the schedules are intact;
    // they are wiped after.
    Close(false);
    explicit_bzero(encrypt_, sizeof encrypt_);
    explicit_bzero(decrypt_, sizeof decrypt_);
}

void LArchiveCrypt::Clear()
{
    // Resets every position and size and releases the cipher buffer; the I/O buffer is released by
    // Close.
    start_ = 0;
    rawSize_ = rawPosition_ = 0;
    dataLength_ = dataPosition_ = 0;
    cipherFill_ = cipherOffset_ = 0;
    cipherStart_ = 0;
    cipherSize_ = 0;
    cipherBuffer_.Clear();
}

bool LArchiveCrypt::TakeOverRawStatus()
{
    // The raw archive's status is copied over this one's, so its errors show here; the result is
    // whether no error is held afterwards.
    if (raw_)
        Status().Copy(raw_->Status());
    return !HasError();
}

bool LArchiveCrypt::AllocBuffers()
{
    auto* io = static_cast<uint8_t*>(
        ioBuffer_.Alloc(static_cast<size_t>(ioBufferBytes_), &XABlock::ReleasePlain, ioBufferBytes_));
    // When the I/O buffer cannot be allocated, the built-in fallback_ of kSmallestIoBuffer bytes
    // serves instead, and no error is set.
    ioSize_ = io ? ioBufferBytes_ : kSmallestIoBuffer;
    if (!io)
        io = fallback_;
    // The raw archive's direction decides whether the base reads or writes through the buffer.
    if (raw_->IsReader())
        SetReadBuffer(io, ioSize_);
    else
        SetWriteBuffer(io, ioSize_);
    // Only a failed cipher buffer is reported, with cipherSize_ set back to 0.
    cipherSize_ = CipherBufferBytes(ioSize_);
    if (!cipherBuffer_.Alloc(static_cast<size_t>(cipherSize_), &XABlock::ReleasePlain, cipherSize_)) {
        cipherSize_ = 0;
        Status().SetError(kArchiveOutOfMemoryText, 0);
        return false;
    }
    return true;
}

bool LArchiveCrypt::Attach(LArchiveBase& raw, bool append)
{
    // Any earlier raw archive is closed and the status reset before the new one is taken.
    Close(false);
    Reset();
    raw_ = &raw;
    // A raw archive open in neither direction is refused: its status is copied, the invalid-raw
    // error set and raw_ cleared.
    if (!raw.IsReader() && !raw.IsWriter()) {
        TakeOverRawStatus();
        Status().SetError(kRawNotValidText, 0);
        raw_ = nullptr;
        return false;
    }
    if (!TakeOverRawStatus() || !AllocBuffers()) {
        Close(false);
        return false;
    }
    // Takes the raw stream's size and position afresh and sets the data to empty; it runs again
    // after a failed header read.
    const auto measureRaw = [this] {
        rawSize_ = raw_->GetFileSize();
        rawPosition_ = raw_->Tell();
        dataLength_ = dataPosition_ = 0;
        return TakeOverRawStatus();
    };
    bool ok = measureRaw();
    if (ok && raw.IsReader()) {
        ok = ReadHeader();
    } else if (ok) {
        // A writer over a raw stream long enough for a header tries to continue it: with append
        // the data position and the base's position move to the end of the stored data; without it
        // both stay at 0 and writes overwrite from the start, while the stored length is kept.
        if (rawSize_ >= kDataOffset && ReadHeader()) {
            if (append) {
                dataPosition_ = dataLength_;
                SetPosition(static_cast<int32_t>(dataLength_));
            }
        } else {
            // Not a stream of ours (or none yet): start anew over it.
            Status() = CError();
            ok = measureRaw();
            if (ok)
                StartNewStream();
        }
    }
    if (ok && !HasError())
        return true;
    Close(false);
    return false;
}

// Each unit is offset by its own counter and enciphered on its own, so the cipher takes all the
// units at once, in parallel lanes.
void LArchiveCrypt::EncipherUnits(uint8_t* bytes, int32_t n, uint64_t counter) const
{
    // Adding first and enciphering after, so that DecipherUnits can undo both in reverse order.
    OffsetUnits<CounterSign::kAdd>(bytes, n, counter);
    IdeaEncrypt(encrypt_, bytes, static_cast<size_t>(n / kUnit), bytes, false);
}

void LArchiveCrypt::DecipherUnits(uint8_t* bytes, int32_t n, uint64_t counter) const
{
    IdeaDecrypt(decrypt_, bytes, static_cast<size_t>(n / kUnit), bytes, false);
    OffsetUnits<CounterSign::kSubtract>(bytes, n, counter);
}

bool LArchiveCrypt::ReadHeader()
{
    uint8_t header[kHeaderBytes];
    // A raw stream shorter than the data offset cannot hold a header.
    if (rawSize_ < kDataOffset) {
        Status().SetError(kArchiveEndOfFileText, 0);
        return false;
    }
    if (RawRead(kPrefixBytes, header, kHeaderBytes) < kHeaderBytes) {
        Status().SetError(kArchiveEndOfFileText, 0);
        return false;
    }
    // The first unit is zero enciphered with the counter S, so deciphering it with 0 yields S.
    DecipherUnits(header, kUnit, 0);
    start_ = LoadU64(header);
    // With the first unit zeroed the header has the form it had when WriteHeader took its CRC.
    std::memset(header, 0, kUnit);
    // The other units carry counters from start_ + kUnit on, as WriteHeader enciphered them from
    // start_.
    DecipherUnits(header + kUnit, kHeaderBytes - kUnit, start_ + kUnit);
    const uint64_t length = LoadU64(header + kHeaderLengthAt);
    // The CRC is checked over the deciphered bytes, so a stream not enciphered this way fails here
    // as an invalid format.
    if (Crc32(header, kHeaderCrcAt) != static_cast<uint32_t>(LoadI32(header + kHeaderCrcAt))) {
        Status().SetError(kInvalidFormatText, 0);
        return false;
    }
    // WriteHeader leaves both fields 0, so a stream needing a later reader, or with a negative
    // version, is refused.
    if (LoadI32(header + kHeaderMinimumReaderAt) > 0) {
        Status().SetError(kNewerFormatText, 0);
        return false;
    }
    if (LoadI32(header + kHeaderVersionAt) < 0) {
        Status().SetError(kOlderFormatText, 0);
        return false;
    }
    // A stream still arriving holds fewer units than its header says.
    const int64_t available = std::max<int64_t>(0, rawSize_ - kDataOffset) & kUnitMask;
    // The length is cut to the whole units present: a header saying 20 over 20 stored bytes past
    // the data offset gives 16.
    dataLength_ = length > static_cast<uint64_t>(available) ? available : static_cast<int64_t>(length);
    return true;
}

void LArchiveCrypt::StartNewStream()
{
    // Each new stream takes a new start value, and its header is written at once with length 0.
    start_ = startValueSource_();
    dataLength_ = dataPosition_ = 0;
    WriteHeader();
}

void LArchiveCrypt::WriteHeader()
{
    // Only the missing part of the prefix is written as zeros: a raw stream already 3 bytes long
    // gets kPrefixBytes - 3 zeros at offset 3.
    if (rawSize_ < kPrefixBytes) {
        const uint8_t zeros[kPrefixBytes] = {};
        RawWrite(rawSize_, zeros + rawSize_, static_cast<int32_t>(kPrefixBytes - rawSize_));
    }
    // Zero apart from the length and CRC, so version and minimum reader are 0 and the first unit
    // enciphers start_ itself.
    uint8_t header[kHeaderBytes] = {};
    StoreU64(static_cast<uint64_t>(dataLength_), header + kHeaderLengthAt);
    StoreU32(Crc32(header, kHeaderCrcAt), header + kHeaderCrcAt);
    EncipherUnits(header, kHeaderBytes, start_);
    RawWrite(kPrefixBytes, header, kHeaderBytes);
}

bool LArchiveCrypt::RawSeek(int64_t offset)
{
    // Raw SeekRel takes an int32, so a larger distance is split into clamped steps, and after each
    // the raw Tell must have moved by exactly the step.
    while (rawPosition_ != offset) {
        const int64_t step = std::clamp(offset - rawPosition_, kMaxSeekBackward, kMaxSeekForward);
        raw_->SeekRel(static_cast<int32_t>(step));
        if (!TakeOverRawStatus())
            return false;
        const int64_t reached = raw_->Tell();
        if (reached != rawPosition_ + step) {
            // The position is synced to where the raw archive went before failing.
            rawPosition_ = reached;
            Status().SetError(kInvalidSeekText, 0);
            return false;
        }
        rawPosition_ = reached;
    }
    return true;
}

int32_t LArchiveCrypt::RawRead(int64_t offset, uint8_t* destination, int32_t n)
{
    // Bytes still in the raw archive's write buffer are flushed first so the seek and read see
    // them.
    if (raw_->IsWriter())
        raw_->Flush();
    if (!RawSeek(offset))
        return 0;
    // Buffered bytes are taken first with no minimum, so the raw archive refills nothing; the rest
    // is read straight from the stream and the raw position moved on by hand by what came.
    int32_t got = raw_->ReadBlock(destination, 0, std::min(n, raw_->BufferedBytes()));
    if (got < n) {
        // A negative result counts as nothing read.
        const int32_t direct = std::max(0, raw_->UnbufferedReadRaw(destination + got, n - got, n - got));
        raw_->SetPosition(raw_->Tell() + direct);
        got += direct;
    }
    rawPosition_ += got;
    TakeOverRawStatus();
    return got;
}

int32_t LArchiveCrypt::RawWrite(int64_t offset, const uint8_t* source, int32_t n)
{
    if (raw_->IsWriter())
        raw_->Flush();
    if (!RawSeek(offset))
        return 0;
    // A write that would end past the int32 position range is refused before any byte goes out.
    if (rawPosition_ + n > kMaxPosition) {
        Status().SetError(kArchiveTooLargeText, 0);
        return 0;
    }
    // Goes straight to the stream past the raw buffer; the raw position and the known raw size
    // follow it.
    const int32_t put = std::max(0, raw_->UnbufferedWriteRaw(source, n));
    raw_->SetPosition(raw_->Tell() + put);
    rawPosition_ += put;
    rawSize_ = std::max(rawSize_, rawPosition_);
    TakeOverRawStatus();
    return put;
}

bool LArchiveCrypt::FillCipherBuffer()
{
    // The buffer starts at the unit holding the data position and reaches at most to the end of
    // the last stored unit, filler included.
    cipherStart_ = dataPosition_ & kUnitMask;
    const int64_t n = std::min<int64_t>(RoundUpToUnit(dataLength_) - cipherStart_, cipherSize_);
    cipherFill_ = cipherOffset_ = 0;
    // No stored unit from here on: the buffer stays empty.
    if (n <= 0)
        return false;
    uint8_t* bytes = cipherBuffer_.As<uint8_t>();
    const int32_t got = RawRead(kDataOffset + cipherStart_, bytes, static_cast<int32_t>(n));
    // A short raw read keeps only whole units, as a partial unit cannot be deciphered.
    cipherFill_ = got & static_cast<int32_t>(kUnitMask);
    DecipherUnits(bytes, cipherFill_, start_ + kHeaderBytes + static_cast<uint64_t>(cipherStart_));
    cipherOffset_ = static_cast<int32_t>(dataPosition_ - cipherStart_);
    // True only when the position falls inside the deciphered units: position 13 gives
    // cipherStart_ 8 and cipherOffset_ 5.
    return cipherOffset_ < cipherFill_;
}

int32_t LArchiveCrypt::UnbufferedReadRaw(void* destination, int32_t min, int32_t max)
{
    auto* out = static_cast<uint8_t*>(destination);
    int32_t delivered = 0;
    // Loops until min is met; after that it returns, even if max allows more.
    while (delivered < min) {
        if (cipherFill_ == 0)
            FillCipherBuffer();
        // Never past the data length: the last unit's filler is not data.
        const int64_t left = std::min<int64_t>(cipherFill_ - cipherOffset_, dataLength_ - dataPosition_);
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(left, max - delivered));
        // No deciphered byte left before the data length means the stream ended short of min.
        if (n <= 0) {
            Status().SetError(kArchiveEndOfFileText, 0);
            break;
        }
        std::memcpy(out + delivered, cipherBuffer_.As<uint8_t>() + cipherOffset_, static_cast<size_t>(n));
        delivered += n;
        cipherOffset_ += n;
        dataPosition_ += n;
        // A used-up buffer ends on a unit boundary, so marking it empty makes the next refill
        // start at the next unit.
        if (cipherOffset_ >= cipherFill_)
            cipherFill_ = cipherOffset_ = 0;
    }
    return delivered;
}

int32_t LArchiveCrypt::UnbufferedSkipRaw(int32_t min, int32_t max)
{
    int32_t skipped = 0;
    // Bytes already deciphered are passed over first, within max and the data length; the buffer
    // is emptied when it runs out or the skip stopped short of max.
    if (cipherFill_ > 0) {
        const int64_t left = std::min<int64_t>(cipherFill_ - cipherOffset_, dataLength_ - dataPosition_);
        skipped = static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(max, 0)));
        cipherOffset_ += skipped;
        dataPosition_ += skipped;
        if (cipherOffset_ >= cipherFill_ || skipped < max)
            cipherFill_ = cipherOffset_ = 0;
    }
    // The rest is skipped by moving the data position only, with no raw read or deciphering, up to
    // the data length; the cipher buffer is empty whenever this moves anything, so the next read
    // refills at the new position.
    const int64_t rest = std::clamp<int64_t>(dataLength_ - dataPosition_, 0, std::max(max - skipped, 0));
    dataPosition_ += rest;
    skipped += static_cast<int32_t>(rest);
    if (skipped < min)
        Status().SetError(kArchiveEndOfFileText, 0);
    return skipped;
}

bool LArchiveCrypt::ReadStoredUnit(int64_t unitStart, uint8_t* unit)
{
    // One unit at its stored offset, deciphered with its own counter; a short raw read is end of
    // file.
    if (RawRead(kDataOffset + unitStart, unit, kUnit) < kUnit) {
        Status().SetError(kArchiveEndOfFileText, 0);
        return false;
    }
    DecipherUnits(unit, kUnit, start_ + kHeaderBytes + static_cast<uint64_t>(unitStart));
    return true;
}

bool LArchiveCrypt::FillGap()
{
    static constexpr uint8_t kZeros[kUnit * 16] = {};
    // Zeros are written from the data length up to the target, 16 units at a time: a length of 10
    // and a target of 30 writes 20 zeros and ends at 30.
    const int64_t target = dataPosition_;
    dataPosition_ = dataLength_;
    while (dataPosition_ < target && !HasError()) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(target - dataPosition_, sizeof kZeros));
        // These writes start at the data length, so they do not enter FillGap again.
        if (UnbufferedWriteRaw(kZeros, n) < n)
            return false;
    }
    return !HasError();
}

int32_t LArchiveCrypt::UnbufferedWriteRaw(const void* source, int32_t n)
{
    if (dataPosition_ > dataLength_ && !FillGap())
        return 0;
    const auto* in = static_cast<const uint8_t*>(source);
    uint8_t* bytes = cipherBuffer_.As<uint8_t>();
    int32_t taken = 0;
    while (taken < n && !HasError()) {
        // Each new buffer starts at the unit holding the position; when that lies inside a unit,
        // the unit is read and deciphered so the bytes before the position stay as stored.
        if (cipherFill_ == 0) {
            cipherStart_ = dataPosition_ & kUnitMask;
            const int32_t head = static_cast<int32_t>(dataPosition_ - cipherStart_);
            if (head > 0 && !ReadStoredUnit(cipherStart_, bytes))
                break;
            cipherFill_ = head;
        }
        // A full buffer is enciphered and written at once, leaving the next position on a unit
        // boundary, so the next buffer needs no stored unit.
        const int32_t m = std::min(n - taken, cipherSize_ - cipherFill_);
        std::memcpy(bytes + cipherFill_, in + taken, static_cast<size_t>(m));
        cipherFill_ += m;
        taken += m;
        dataPosition_ += m;
        // The length grows only when writing past it; overwriting inside keeps it.
        dataLength_ = std::max(dataLength_, dataPosition_);
        if (cipherFill_ == cipherSize_)
            WriteCipherBuffer();
    }
    return taken;
}

void LArchiveCrypt::WriteCipherBuffer()
{
    uint8_t* bytes = cipherBuffer_.As<uint8_t>();
    // Enciphered in place: the buffer holds cipher text until it is marked empty below and filled
    // again.
    EncipherUnits(bytes, cipherFill_, start_ + kHeaderBytes + static_cast<uint64_t>(cipherStart_));
    RawWrite(kDataOffset + cipherStart_, bytes, cipherFill_);
    cipherFill_ = cipherOffset_ = 0;
}

void LArchiveCrypt::FlushCipherBuffer()
{
    // After an error buffered bytes are dropped, not written.
    if (cipherFill_ == 0 || HasError()) {
        cipherFill_ = cipherOffset_ = 0;
        return;
    }
    uint8_t* bytes = cipherBuffer_.As<uint8_t>();
    // A partial last unit is completed before enciphering: 3 bytes written at offset 0 of data 20
    // long are followed by stored bytes 3 to 7 of unit 0, while at the end of the data the
    // completion is zeros.
    const int32_t tail = cipherFill_ % kUnit;
    if (tail != 0) {
        // Complete the last unit with what the stream already holds after it, zeros beyond.
        const int32_t lastUnit = cipherFill_ - tail;
        const int64_t unitStart = cipherStart_ + lastUnit;
        const int64_t stored = std::min<int64_t>(kUnit, dataLength_ - unitStart);
        std::memset(bytes + cipherFill_, 0, static_cast<size_t>(kUnit - tail));
        uint8_t unit[kUnit];
        if (stored > tail && ReadStoredUnit(unitStart, unit))
            std::memcpy(bytes + cipherFill_, unit + tail, static_cast<size_t>(stored - tail));
        cipherFill_ = lastUnit + kUnit;
    }
    WriteCipherBuffer();
}

int32_t LArchiveCrypt::SeekRel(int32_t distance)
{
    // A zero distance returns at once, without any flush.
    if (distance == 0)
        return Tell();
    const int64_t target = static_cast<int64_t>(Tell()) + distance;
    // A target below 0 or past the int32 range sets an error and keeps the position.
    if (target < 0) {
        Status().SetError(kInvalidSeekText, 0);
        return Tell();
    }
    if (target > kMaxPosition) {
        Status().SetError(kArchiveTooLargeText, 0);
        return Tell();
    }
    if (IsWriter()) {
        // The I/O buffer goes into the cipher buffer and that to the raw stream, so the new
        // position starts a fresh cipher buffer.
        Flush();
        FlushCipherBuffer();
    } else {
        const int32_t buffered = BufferedBytes();
        // A short forward seek inside the buffered bytes just skips them, with no refill.
        if (distance > 0 && distance <= buffered) {
            Skip(distance, distance);
            return Tell();
        }
        // Otherwise both buffers are dropped, so the next read deciphers from the new position.
        DropReadBuffer();
        cipherFill_ = cipherOffset_ = 0;
    }
    // The position may pass the data length; a later write zero-fills up to it.
    dataPosition_ = target;
    SetPosition(static_cast<int32_t>(target));
    return Tell();
}

int32_t LArchiveCrypt::GetFileSize()
{
    // Flushing puts the I/O buffer's bytes into the length; bytes in the cipher buffer are counted
    // there already.
    if (IsWriter())
        Flush();
    return static_cast<int32_t>(static_cast<uint32_t>(dataLength_));
}

bool LArchiveCrypt::Close(bool force)
{
    if (IsWriter()) {
        // The I/O buffer goes into the cipher buffer and that to the raw stream before the header
        // takes the final length.
        Flush();
        FlushCipherBuffer();
        // A stream whose writing failed keeps the header it had.
        if (dataLength_ != 0 && !HasError())
            WriteHeader();
        if (raw_ && raw_->IsWriter())
            raw_->Flush();
        SetWriteBuffer(nullptr, 0);
    } else {
        SetReadBuffer(nullptr, 0);
    }
    // The raw archive is closed and its status taken over, so a failure while closing it shows in
    // the result; Clear then resets every position for a later Attach.
    ioBuffer_.Clear();
    if (raw_) {
        raw_->Close(force);
        TakeOverRawStatus();
        raw_ = nullptr;
    }
    Clear();
    return !HasError();
}
