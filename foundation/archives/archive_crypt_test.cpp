/*
 * Tests LArchiveCrypt against an independent model of its raw format, built from libgcrypt's IDEA
 * in ECB mode and zlib's crc32, so each written stream can be compared byte for byte and each
 * model stream read back. WriteStream and ReadStream wrap the layer over in-memory raw archives.
 * KeptMemoryArchive holds on to the raw bytes when the layer's Close closes it, which is how a
 * writer's output becomes visible to a test. The cases cover the header checks, truncation,
 * rewriting in place, append, gaps left by seeks, seek and skip limits, and error paths. One
 * randomized test checks writes and seeks against a plain byte vector for several I/O buffer
 * sizes.
 */
#include "foundation/archives/archive_crypt.h"

#include "foundation/archives/archive_file.h"
#include "foundation/archives/archive_xstring.h"
#include "foundation/files/test_support/temp_folder.h"

#include <gcrypt.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A fixed start value, set through Fixed, so that written streams are reproducible and match the
// model's.
constexpr uint64_t kStart = 0x01D9A1B2C3D4E5F6; // some FILETIME in 2023
// Matches LArchiveCrypt::kPrefixBytes. The model fills these bytes with zeros, as the layer does
// when it pads a shorter raw archive.
constexpr size_t kPrefix = 64;

// The format as its description gives it, computed with libgcrypt's IDEA: the fixed key's
// bytes taken as little-endian words, which libgcrypt wants as big-endian byte pairs.
class FormatModel
{
  public:
    FormatModel()
    {
        // Only the byte order inside each 16-bit pair of these key bytes is changed below; the
        // values themselves are used as they stand.
        const uint8_t key[16] = {0x7C, 0x1E, 0x5A, 0x93, 0xD0, 0x48, 0x6B, 0x2F,
                                 0xE4, 0x31, 0x9A, 0x77, 0x05, 0xC2, 0xB8, 0xD6};
        uint8_t swapped[16];
        // Swaps each pair. For example, swapped[0] takes key[1] and swapped[1] takes key[0].
        for (int i = 0; i < 16; i += 2) {
            swapped[i] = key[i + 1];
            swapped[i + 1] = key[i];
        }
        // libgcrypt has to be initialized through gcry_check_version before a cipher handle is
        // opened.
        gcry_check_version(nullptr);
        // ECB enciphers each 8-byte block on its own, so the model's only dependence on position
        // comes from the counter added to each unit.
        gcry_cipher_open(&handle_, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0);
        gcry_cipher_setkey(handle_, swapped, sizeof swapped);
    }
    ~FormatModel() { gcry_cipher_close(handle_); }

    // Units offset by counters from `counter` on, then enciphered one by one.
    Bytes Encipher(Bytes plain, uint64_t counter) const
    {
        // Pads to whole units with zeros. For example, 10 bytes become 16, and the last unit then
        // carries six enciphered zeros.
        plain.resize((plain.size() + 7) / 8 * 8, 0);
        // The counter grows by 8 per unit, so each unit's counter is the given value plus the
        // unit's byte offset.
        for (size_t at = 0; at < plain.size(); at += 8, counter += 8) {
            // Reads the unit as a big-endian 64-bit number and adds the counter. Unsigned addition
            // wraps modulo 2^64, which ReadsStreamsOfTheModel relies on.
            uint64_t p = 0;
            for (int i = 0; i < 8; ++i)
                p = p << 8 | plain[at + static_cast<size_t>(i)];
            p += counter;
            // Stores the sum back in big-endian order before the block is enciphered in place.
            for (int i = 7; i >= 0; --i, p >>= 8)
                plain[at + static_cast<size_t>(i)] = static_cast<uint8_t>(p);
            gcry_cipher_encrypt(handle_, plain.data() + at, 8, nullptr, 0);
        }
        return plain;
    }

    // Header layout: bytes 0–7 are zero, 8–15 hold the length, 16–19 the version, 20–23
    // minimumReader, 24–27 are zero, and 28–31 hold the CRC. Every field is big-endian.
    static Bytes Header(uint64_t length, int32_t version = 0, int32_t minimumReader = 0)
    {
        Bytes h(32, 0);
        Put(length, 8, h, 8);
        Put(static_cast<uint32_t>(version), 4, h, 16);
        Put(static_cast<uint32_t>(minimumReader), 4, h, 20);
        // The zlib CRC-32 covers bytes 0–27, the zeros at 24–27 included, so changing any field
        // without recomputing it makes the header invalid.
        Put(crc32(0, h.data(), 28), 4, h, 28);
        return h;
    }

    // The raw stream of a stream with these data bytes and start value over an empty raw archive.
    Bytes Stream(const Bytes& data, uint64_t start, const Bytes& header) const
    {
        Bytes raw(kPrefix, 0);
        // The header's units use the counters start through start+24, and the data continues at
        // start+32. The counters therefore run on without a break across header and data.
        const Bytes h = Encipher(header, start);
        raw.insert(raw.end(), h.begin(), h.end());
        const Bytes d = Encipher(data, start + 32);
        raw.insert(raw.end(), d.begin(), d.end());
        return raw;
    }
    // Uses a correct header for data.size(), which is the form the layer itself writes.
    Bytes Stream(const Bytes& data, uint64_t start) const { return Stream(data, start, Header(data.size())); }

  private:
    // Writes the low w bytes of v big-endian at `at`. For example, Put(10, 8, h, 8) sets h[15] to
    // 10 and h[8..14] to 0.
    static void Put(uint64_t v, int w, Bytes& to, size_t at)
    {
        for (int i = w - 1; i >= 0; --i, v >>= 8)
            to[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v);
    }

    // Owned by the model and closed in its destructor.
    gcry_cipher_hd_t handle_ = nullptr;
};

// Copies exactly Length() bytes, so embedded zero bytes are kept.
Bytes AsBytes(const XAString& s)
{
    return Bytes(s.CStr(), s.CStr() + s.Length());
}

// Counts up from first and wraps modulo 256. For example, Sequence(3, 255) is {255, 0, 1}.
Bytes Sequence(size_t n, uint8_t first = 1)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(first + i);
    return b;
}

std::string Text(const XAString& s)
{
    return std::string(s.View());
}

// A memory archive that keeps its bytes when the layer closes it.
class KeptMemoryArchive : public LArchiveXString
{
  public:
    // Takes the bytes before the base class closes, and only for a writer, so a reader leaves kept
    // empty.
    bool Close(bool force) override
    {
        if (IsWriter())
            kept = AsBytes(TakeString());
        return LArchiveXString::Close(force);
    }
    Bytes kept;
};

// The lambda captures the value, so the stream's start value does not depend on the system clock.
LArchiveCrypt::StartValueSource Fixed(uint64_t start)
{
    return [start] { return start; };
}

// Writes data as a new stream (or over an existing raw stream) and returns the raw bytes.
Bytes WriteStream(const Bytes& data, const Bytes& existing = {}, bool append = false, uint64_t start = kStart,
                  int32_t ioBuffer = LArchiveCrypt::kIoBufferBytes)
{
    KeptMemoryArchive raw;
    EXPECT_TRUE(raw.OpenWrite(0));
    raw.WriteBlock(existing.data(), static_cast<int32_t>(existing.size()));
    raw.Seek(0);
    LArchiveCrypt crypt(ioBuffer);
    crypt.SetStartValueSource(Fixed(start));
    // Over an empty raw archive this starts a new stream. Over `existing` it keeps that stream, or
    // starts anew if no valid header is found.
    EXPECT_TRUE(crypt.Attach(raw, append));
    crypt.WriteBlock(data.data(), static_cast<int32_t>(data.size()));
    // Close writes the final header and closes the raw archive, which fills raw.kept.
    EXPECT_TRUE(crypt.Close(false));
    return raw.kept;
}

// Reads the whole data of a raw stream; the error text, if any, goes to `error`.
Bytes ReadStream(const Bytes& stream, std::string* error = nullptr)
{
    LArchiveXString raw;
    EXPECT_TRUE(raw.OpenReadMemory(stream.data(), static_cast<int32_t>(stream.size()), false));
    LArchiveCrypt crypt;
    Bytes data;
    // When the attach fails, data stays empty and only the error text reports why.
    if (crypt.Attach(raw, false)) {
        // The size is the header's data length, reduced for a raw stream that was cut short (see
        // TruncatedStreamsShrinkToWholeUnits).
        data.resize(static_cast<size_t>(crypt.GetFileSize()));
        crypt.ReadBlock(data.data(), static_cast<int32_t>(data.size()), static_cast<int32_t>(data.size()));
    }
    // An empty text means that no error was recorded.
    if (error)
        *error = Text(crypt.Status().ErrorText());
    crypt.Close(false);
    return data;
}

// With no data, 64 prefix bytes plus 32 header bytes give 96, and no data units follow.
TEST(ArchiveCrypt, EmptyStreamIsPrefixAndHeader)
{
    const FormatModel model;
    const Bytes raw = WriteStream({});
    ASSERT_EQ(raw.size(), 96u);
    EXPECT_EQ(raw, model.Stream({}, kStart));
    std::string error;
    EXPECT_TRUE(ReadStream(raw, &error).empty());
    EXPECT_EQ(error, "");
}

// Ten bytes round up to two units: 64 + 32 + 16 = 112.
TEST(ArchiveCrypt, TenBytesFillOneUnitAndAHalf)
{
    const FormatModel model;
    const Bytes data = Sequence(10);
    const Bytes raw = WriteStream(data);
    ASSERT_EQ(raw.size(), 112u);
    // The last six bytes of the second unit are enciphered zeros.
    EXPECT_EQ(raw, model.Stream(data, kStart));
    // This reader never set a start value source, yet StartValue() equals kStart, so the start
    // value comes back from the stream and not from the clock.
    LArchiveXString source;
    ASSERT_TRUE(source.OpenReadMemory(raw.data(), static_cast<int32_t>(raw.size()), false));
    LArchiveCrypt crypt;
    ASSERT_TRUE(crypt.Attach(source, false));
    EXPECT_EQ(crypt.GetFileSize(), 10);
    EXPECT_EQ(crypt.StartValue(), kStart);
    EXPECT_EQ(ReadStream(raw), data);
}

TEST(ArchiveCrypt, ReadsStreamsOfTheModel)
{
    const FormatModel model;
    // The sizes lie on both sides of unit boundaries (7, 8, 9, and so on).
    for (const size_t n : {1u, 7u, 8u, 9u, 1039u, 1040u, 1041u, 5000u}) {
        const Bytes data = Sequence(n, 3);
        // The header counters are max-20, max-12 and max-4, and then the sum wraps to 3 for the
        // fourth header unit.
        const uint64_t start = ~static_cast<uint64_t>(0) - 20; // the counters wrap
        EXPECT_EQ(ReadStream(model.Stream(data, start)), data) << n;
        // The writer has to produce exactly the model's bytes, not only bytes that read back
        // correctly.
        EXPECT_EQ(WriteStream(data, {}, false, start), model.Stream(data, start)) << n;
    }
}

TEST(ArchiveCrypt, RawLengthIsTheSizeOfTheWrittenStream)
{
    // RawLength(n) is 96 + 8 * ceil(n / 8). For example, 0 gives 96, 9 gives 112 and 5001 gives
    // 5104.
    for (const size_t n : {0u, 1u, 7u, 8u, 9u, 1040u, 5001u}) {
        EXPECT_EQ(LArchiveCrypt::RawLength(static_cast<int64_t>(n)),
                  static_cast<int64_t>(WriteStream(Sequence(n)).size()))
            << n;
    }
}

TEST(ArchiveCrypt, TruncatedStreamsShrinkToWholeUnits)
{
    const FormatModel model;
    const Bytes full = model.Stream(Sequence(40), kStart);
    struct Case
    {
        size_t cut;
        size_t readable;
    };
    // The full stream is 136 bytes and its header claims 40 data bytes. Cut at 100, only 4 data
    // bytes are left, which is no whole unit, so 0 are readable. Cut at 120, three whole units
    // give 24. Cut at 96, no data is left. None of these is an error.
    for (const Case c : {Case{100, 0}, Case{120, 24}, Case{136, 40}, Case{96, 0}}) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.cut));
        std::string error;
        EXPECT_EQ(ReadStream(cut, &error), Sequence(c.readable)) << c.cut;
        EXPECT_EQ(error, "") << c.cut;
    }
    std::string error;
    // At 95 bytes the header itself is incomplete, so the attach fails with end of file.
    ReadStream(Bytes(full.begin(), full.begin() + 95), &error);
    EXPECT_EQ(error, "End of file!");
}

TEST(ArchiveCrypt, HeaderChecks)
{
    const FormatModel model;
    struct Case
    {
        Bytes header;
        const char* message;
    };
    // Flips one bit of the stored CRC, so it no longer matches bytes 0–27.
    Bytes badCrc = FormatModel::Header(8);
    badCrc[31] ^= 1;
    // A nonzero minimumReader is refused as newer, and a negative version as older. Version 7 with
    // minimumReader 0 is accepted.
    const Case cases[] = {
        {FormatModel::Header(8, 0, 1), "Can not handle incompatible (newer) format!"},
        {FormatModel::Header(8, -1, 0), "Can not handle incompatible (older) format!"},
        {FormatModel::Header(8, 7, 0), ""},
        {badCrc, "Invalid format!"},
    };
    for (const auto& c : cases) {
        std::string error;
        ReadStream(model.Stream(Sequence(8), kStart, c.header), &error);
        EXPECT_EQ(error, c.message);
    }
    // Any enciphered header byte altered.
    const Bytes good = model.Stream(Sequence(8), kStart);
    // Changing any enciphered header byte alters its whole deciphered unit. Each such stream must
    // be refused as invalid, with no data read.
    for (size_t at = 64; at < 96; ++at) {
        Bytes tampered = good;
        tampered[at] ^= 0x40;
        std::string error;
        EXPECT_TRUE(ReadStream(tampered, &error).empty());
        EXPECT_EQ(error, "Invalid format!") << at;
    }
}

TEST(ArchiveCrypt, RewritingInsideKeepsTheNeighbours)
{
    // Sixteen bytes make exactly two units.
    const Bytes data = Sequence(16);
    const Bytes stored = WriteStream(data);
    const Bytes patch = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4};

    KeptMemoryArchive raw;
    ASSERT_TRUE(raw.OpenWrite(0));
    raw.WriteBlock(stored.data(), static_cast<int32_t>(stored.size()));
    raw.Seek(0);
    LArchiveCrypt crypt;
    ASSERT_TRUE(crypt.Attach(raw, false));
    // Bytes 3–7 all lie in the first unit, so bytes 0–2 can survive only if the stored unit is
    // deciphered and merged before it is enciphered again.
    EXPECT_EQ(crypt.Seek(3), 3);
    crypt.WriteBlock(patch.data(), 5);
    EXPECT_TRUE(crypt.Close(false));

    Bytes expected = data;
    std::copy(patch.begin(), patch.end(), expected.begin() + 3);
    EXPECT_EQ(ReadStream(raw.kept), expected);

    // A patch that ends inside a unit keeps the unit's stored tail.
    KeptMemoryArchive raw2;
    ASSERT_TRUE(raw2.OpenWrite(0));
    raw2.WriteBlock(stored.data(), static_cast<int32_t>(stored.size()));
    raw2.Seek(0);
    // The same object is attached again after Close, which shows that Close leaves it reusable.
    ASSERT_TRUE(crypt.Attach(raw2, false));
    // Bytes 9 and 10 fall inside the second unit, so its bytes 8 and 11–15 must be kept from the
    // stored copy.
    crypt.Seek(9);
    crypt.WriteBlock(patch.data(), 2);
    EXPECT_TRUE(crypt.Close(false));
    expected = data;
    expected[9] = 0xA0;
    expected[10] = 0xA1;
    EXPECT_EQ(ReadStream(raw2.kept), expected);
}

TEST(ArchiveCrypt, WriterWithoutAppendKeepsTheLength)
{
    // Without append the writer starts at position 0, and the stored length of 20 stays because
    // only 4 bytes are written.
    const Bytes stored = WriteStream(Sequence(20));
    const Bytes raw = WriteStream({9, 9, 9, 9}, stored);
    Bytes expected = Sequence(20);
    std::fill(expected.begin(), expected.begin() + 4, 9);
    EXPECT_EQ(ReadStream(raw), expected);
}

TEST(ArchiveCrypt, WriterWithAppendStartsAtTheEnd)
{
    // Append writes at data positions 13 and 14, inside the stored second unit, which has to be
    // merged. Length 15 still needs only two units.
    const Bytes stored = WriteStream(Sequence(13), {}, false, kStart);
    // The stream keeps its start value: the appended stream is the model's with the old S.
    const Bytes raw = WriteStream({0xEE, 0xEF}, stored, true, kStart + 12345);
    Bytes expected = Sequence(13);
    expected.push_back(0xEE);
    expected.push_back(0xEF);
    EXPECT_EQ(raw, FormatModel().Stream(expected, kStart));
}

TEST(ArchiveCrypt, WriterOverForeignBytesStartsAnew)
{
    // A plain prefix of 64 bytes and garbage behind it.
    Bytes existing(150, 0x5A);
    // The existing bytes form no valid header, so a new stream is written. Prefix, header and one
    // data unit fill bytes 0–103, and bytes 104–149 are left as they were.
    const Bytes raw = WriteStream(Sequence(3), existing);
    Bytes expected = FormatModel().Stream(Sequence(3), kStart);
    std::fill(expected.begin(), expected.begin() + 64, 0x5A);
    // The garbage after the new data stays: the raw archive is not truncated.
    expected.insert(expected.end(), existing.begin() + 104, existing.end());
    EXPECT_EQ(raw, expected);
}

TEST(ArchiveCrypt, ShortRawStreamIsPaddedToThePrefix)
{
    // Three existing bytes are shorter than the prefix, so bytes 3–63 are padded with zeros before
    // the header.
    const Bytes raw = WriteStream(Sequence(2), {1, 2, 3});
    Bytes expected = FormatModel().Stream(Sequence(2), kStart);
    expected[0] = 1;
    expected[1] = 2;
    expected[2] = 3;
    EXPECT_EQ(raw, expected);
}

TEST(ArchiveCrypt, StreamsOfDifferentTimesDifferInEveryUnit)
{
    // 64 zero bytes make 8 data units. With the 4 header units that makes 12 units, each checked
    // from offset 64 on.
    const Bytes data(64, 0);
    const Bytes a = WriteStream(data, {}, false, kStart);
    const Bytes b = WriteStream(data, {}, false, kStart + 1);
    ASSERT_EQ(a.size(), b.size());
    for (size_t at = 64; at < a.size(); at += 8)
        EXPECT_FALSE(std::equal(a.begin() + static_cast<std::ptrdiff_t>(at),
                                a.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                b.begin() + static_cast<std::ptrdiff_t>(at)))
            << at;
}

TEST(ArchiveCrypt, ReadsStopAtTheDataLength)
{
    const Bytes raw = WriteStream(Sequence(10));
    LArchiveXString source;
    ASSERT_TRUE(source.OpenReadMemory(raw.data(), static_cast<int32_t>(raw.size()), false));
    LArchiveCrypt crypt;
    ASSERT_TRUE(crypt.Attach(source, false));
    uint8_t out[16] = {};
    // With min 1 and max 16 the read stops at the data length of 10, not at the end of the stored
    // unit at 16, and sets no error because 10 ≥ 1.
    EXPECT_EQ(crypt.ReadBlock(out, 1, 16), 10);
    EXPECT_FALSE(crypt.HasError());
    // A read at the end returns 0 and records end of file.
    EXPECT_EQ(crypt.ReadU8(), 0);
    EXPECT_EQ(Text(crypt.Status().ErrorText()), "End of file!");
}

TEST(ArchiveCrypt, SeeksAndSkips)
{
    const Bytes data = Sequence(3000);
    const Bytes raw = WriteStream(data);
    LArchiveXString source;
    ASSERT_TRUE(source.OpenReadMemory(raw.data(), static_cast<int32_t>(raw.size()), false));
    LArchiveCrypt crypt;
    ASSERT_TRUE(crypt.Attach(source, false));
    EXPECT_EQ(crypt.Seek(2500), 2500);
    EXPECT_EQ(crypt.ReadU8(), data[2500]);
    EXPECT_EQ(crypt.Seek(7), 7);
    EXPECT_EQ(crypt.ReadU8(), data[7]);
    // The skip starts at position 8, after the ReadU8 at 7, and ends at 1108.
    EXPECT_EQ(crypt.Skip(1100, 1100), 1100);
    EXPECT_EQ(crypt.ReadU8(), data[1108]);
    // Negative targets are refused and change nothing.
    EXPECT_EQ(crypt.Seek(-1), 1109);
    EXPECT_EQ(Text(crypt.Status().ErrorText()), "LArchiveCrypt::Invalid seek position!");
    // Past the end is accepted; reading there finds the end.
    LArchiveCrypt again;
    // The same memory source is opened again for a second layer.
    ASSERT_TRUE(source.OpenReadMemory(raw.data(), static_cast<int32_t>(raw.size()), false));
    ASSERT_TRUE(again.Attach(source, false));
    EXPECT_EQ(again.Seek(4000), 4000);
    EXPECT_EQ(again.ReadU8(), 0);
    EXPECT_EQ(Text(again.Status().ErrorText()), "End of file!");
    EXPECT_EQ(again.Seek(10), 10);
    // The skip goes from 10 to the data's end at 3000, so it returns 2990.
    EXPECT_EQ(again.Skip(5000, 5000), 2990);
}

TEST(ArchiveCrypt, WritingPastTheEndFillsTheGapWithZeros)
{
    // The layer writes 0x11 at 0, seeks to 21 past the data's end of 1, and writes 0x22, 0x33 at
    // 21 and 22. Bytes 1–20 must read as zeros, and the 23 bytes take three units.
    KeptMemoryArchive raw;
    ASSERT_TRUE(raw.OpenWrite(0));
    LArchiveCrypt crypt;
    crypt.SetStartValueSource(Fixed(kStart));
    ASSERT_TRUE(crypt.Attach(raw, false));
    crypt.WriteU8(0x11);
    EXPECT_EQ(crypt.Seek(21), 21);
    crypt.WriteU16(0x2233);
    EXPECT_EQ(crypt.GetFileSize(), 23);
    EXPECT_TRUE(crypt.Close(false));
    Bytes expected(23, 0);
    expected[0] = 0x11;
    expected[21] = 0x22;
    expected[22] = 0x33;
    EXPECT_EQ(raw.kept, FormatModel().Stream(expected, kStart));
}

// With an error set, Close fails and neither the buffered four bytes nor a final header reach the
// raw archive. What remains is the 96-byte stream written at attach.
TEST(ArchiveCrypt, AfterAWriteErrorTheHeaderStays)
{
    KeptMemoryArchive raw;
    ASSERT_TRUE(raw.OpenWrite(0));
    LArchiveCrypt crypt;
    crypt.SetStartValueSource(Fixed(kStart));
    ASSERT_TRUE(crypt.Attach(raw, false));
    crypt.WriteI32(5);
    crypt.Status().SetError("disk trouble", 0);
    EXPECT_FALSE(crypt.Close(false));
    // The header written at attach (data length 0) is all there is.
    EXPECT_EQ(raw.kept, FormatModel().Stream({}, kStart));
}

TEST(ArchiveCrypt, AttachNeedsAnOpenRawArchive)
{
    LArchiveXString raw;
    LArchiveCrypt crypt;
    // This memory archive was never opened, so the attach is refused.
    EXPECT_FALSE(crypt.Attach(raw, false));
    EXPECT_EQ(Text(crypt.Status().ErrorText()), "RawArchive not valid!");
}

TEST(ArchiveCrypt, ModelOfRandomWritesSeeksAndReads)
{
    // The fixed seed makes any failure repeatable. The smallest buffer sizes make writes span many
    // buffer fills.
    std::mt19937 random(77);
    for (const int32_t ioBuffer :
         {LArchiveCrypt::kSmallestIoBuffer, 24, 1024, LArchiveCrypt::kIoBufferBytes}) {
        for (int round = 0; round < 12; ++round) {
            Bytes model;
            KeptMemoryArchive raw;
            ASSERT_TRUE(raw.OpenWrite(0));
            LArchiveCrypt writer(ioBuffer);
            ASSERT_TRUE(writer.Attach(raw, false));
            int32_t position = 0;
            for (int op = 0; op < 60; ++op) {
                // One operation in four is a seek, to anywhere up to 39 bytes past the model's
                // end.
                if (random() % 4 == 0) {
                    position = static_cast<int32_t>(random() % (model.size() + 40));
                    ASSERT_EQ(writer.Seek(position), position);
                    continue;
                }
                // One chunk in three is under 2100 bytes and the rest are under 20. Chunks can be
                // empty.
                const Bytes chunk =
                    Sequence(random() % (random() % 3 == 0 ? 2100 : 20), static_cast<uint8_t>(random()));
                writer.WriteBlock(chunk.data(), static_cast<int32_t>(chunk.size()));
                if (chunk.empty())
                    continue;
                // The model grows only when it is written. A seek past the end followed by no
                // write must not change GetFileSize, which the check after Close confirms.
                if (model.size() < position + chunk.size())
                    model.resize(position + chunk.size(), 0);
                std::copy(chunk.begin(), chunk.end(), model.begin() + position);
                position += static_cast<int32_t>(chunk.size());
            }
            ASSERT_TRUE(writer.Close(false));

            LArchiveXString source;
            ASSERT_TRUE(source.OpenReadMemory(raw.kept.data(), static_cast<int32_t>(raw.kept.size()), false));
            LArchiveCrypt reader(ioBuffer);
            ASSERT_TRUE(reader.Attach(source, false));
            ASSERT_EQ(reader.GetFileSize(), static_cast<int32_t>(model.size()));
            for (int op = 0; op < 40 && !model.empty(); ++op) {
                const int32_t at = static_cast<int32_t>(random() % model.size());
                // The read length is clamped to the bytes left after `at` and can be 0.
                const int32_t n = std::min<int32_t>(static_cast<int32_t>(random() % 1500),
                                                    static_cast<int32_t>(model.size()) - at);
                ASSERT_EQ(reader.Seek(at), at);
                Bytes out(static_cast<size_t>(n));
                ASSERT_EQ(reader.ReadBlock(out.data(), n, n), n);
                ASSERT_TRUE(std::equal(out.begin(), out.end(), model.begin() + at)) << ioBuffer << " " << at;
            }
            EXPECT_FALSE(reader.HasError()) << Text(reader.Status().ErrorText());
        }
    }
}

TEST(ArchiveCrypt, OverAFileWithAPlainPrefix)
{
    // The file gets a 64-byte prefix written through LArchiveFile itself before the layer attaches
    // at raw position 64.
    const TempFolder folder("archive_crypt");
    const std::filesystem::path path = folder.Path() / "show.zyl";
    const Bytes prefix = Sequence(64, 100);
    const Bytes data = Sequence(2000, 7);
    {
        LArchiveFile file(path.c_str(), kArchiveFileCreate, true);
        file.WriteBlock(prefix.data(), 64);
        LArchiveCrypt crypt;
        crypt.SetStartValueSource(Fixed(kStart));
        ASSERT_TRUE(crypt.Attach(file, false));
        crypt.WriteBlock(data.data(), 2000);
        ASSERT_TRUE(crypt.Close(false));
    }
    Bytes expected = FormatModel().Stream(data, kStart);
    std::copy(prefix.begin(), prefix.end(), expected.begin());
    // The file must equal the model's stream with its zero prefix replaced by the written one.
    EXPECT_EQ(AsBytes(LoadFileToString(path.c_str())), expected);
    {
        LArchiveFile file(path.c_str(), kArchiveFileRead, true);
        // One prefix byte is read before the attach, and the layer still finds its header, because
        // it reads at absolute raw offsets.
        EXPECT_EQ(file.ReadU8(), 100);
        LArchiveCrypt crypt;
        ASSERT_TRUE(crypt.Attach(file, false));
        Bytes out(2000);
        EXPECT_EQ(crypt.ReadBlock(out.data(), 2000, 2000), 2000);
        EXPECT_EQ(out, data);
        EXPECT_TRUE(crypt.Close(false));
    }
}

} // namespace
