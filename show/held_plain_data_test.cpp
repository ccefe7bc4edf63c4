/*
 * Checks that HeldPlainData copies one range of a source reader and serves reads from it alone.
 * The source is a 3000-byte in-memory archive in which each byte tells its own position. Take must
 * refuse ranges that start outside the source, are empty, or exceed mostBytes, and must leave
 * nothing held when it does. ReaderAt answers only inside [Start, End) and keeps working after the
 * source is closed. A read past the end sets NeedsCipher, which is false again after a later
 * in-range read, and Drop lets go of the bytes.
 */
#include "show/held_plain_data.h"

#include "foundation/archives/archive_xstring.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Larger than 251, so byte values repeat; a test picks positions and checks position % 251.
constexpr int32_t kSourceBytes = 3000;

// Byte i of the source is i mod 251, so a byte read back tells where it came from.
XAString SourceBytes()
{
    XAString bytes;
    // SetLength gives a writable buffer of kSourceBytes chars, which the loop fills in place.
    char* text = bytes.SetLength(kSourceBytes);
    for (int32_t i = 0; i < kSourceBytes; ++i)
        text[i] = static_cast<char>(i % 251);
    return bytes;
}

class HeldPlainDataTest : public ::testing::Test
{
  protected:
    // Each test gets a newly opened reader over all 3000 bytes.
    void SetUp() override { source_.OpenRead(SourceBytes(), -1); }

    LArchiveXString source_;
    HeldPlainData held_;
};

TEST_F(HeldPlainDataTest, NothingIsHeldThatIsEmptyTooLargeOrOutsideTheSource)
{
    struct Case
    {
        int32_t start;
        int64_t mostBytes;
    };
    // Start -1 lies before the source, 3000 gives an empty range and 3005 lies beyond it. {0,
    // 2999} fails because the 3000 bytes from 0 exceed a limit of 2999.
    const Case cases[] = {
        {-1, 1 << 20}, {kSourceBytes, 1 << 20}, {kSourceBytes + 5, 1 << 20}, {0, kSourceBytes - 1}};
    for (const Case& c : cases) {
        EXPECT_FALSE(held_.Take(source_, c.start, c.mostBytes)) << c.start << " " << c.mostBytes;
        EXPECT_FALSE(held_.IsHeld());
        EXPECT_EQ(held_.ReaderAt(c.start), nullptr);
        // A refusal must leave the source without an error.
        EXPECT_FALSE(source_.HasError());
    }
}

TEST_F(HeldPlainDataTest, ReadsComeFromTheHeldRangeOnly)
{
    // A limit exactly equal to the 2000 remaining bytes is accepted, so the limit is inclusive.
    ASSERT_TRUE(held_.Take(source_, 1000, kSourceBytes - 1000));
    EXPECT_EQ(held_.Start(), 1000);
    EXPECT_EQ(held_.End(), kSourceBytes);
    // The source is not needed any more: its later state does not matter.
    source_.Close();
    struct Case
    {
        int32_t position;
        bool held;
    };
    // Positions 999 and 3000 lie just outside [1000, 3000); 2999 is the last held byte.
    const Case cases[] = {
        {999, false}, {1000, true}, {2000, true}, {kSourceBytes - 1, true}, {kSourceBytes, false}};
    for (const Case& c : cases) {
        LArchiveBase* reader = held_.ReaderAt(c.position);
        ASSERT_EQ(reader != nullptr, c.held) << c.position;
        if (!reader)
            continue;
        uint8_t byte = 0;
        EXPECT_EQ(reader->ReadBlock(&byte, 1, 1), 1);
        // For example, position 2000 reads 2000 - 7 * 251 = 243.
        EXPECT_EQ(byte, c.position % 251) << c.position;
        EXPECT_FALSE(held_.NeedsCipher());
    }
}

TEST_F(HeldPlainDataTest, AFailedReadAsksForTheCipherAndDoesNotSpoilTheNext)
{
    ASSERT_TRUE(held_.Take(source_, 0, 1 << 20));
    // A record that claims more bytes than the stream holds.
    LArchiveBase* reader = held_.ReaderAt(kSourceBytes - 4);
    ASSERT_NE(reader, nullptr);
    std::vector<uint8_t> record(16);
    // Reading 16 bytes from 2996 runs 12 bytes past the end. Only the flag is checked, not the
    // count.
    reader->ReadBlock(record.data(), 16, 16);
    EXPECT_TRUE(held_.NeedsCipher());

    reader = held_.ReaderAt(10);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->ReadBlock(record.data(), 16, 16), 16);
    // Positions 10 through 25 hold the values 10 through 25.
    EXPECT_EQ(record[0], 10);
    EXPECT_EQ(record[15], 25);
    EXPECT_FALSE(held_.NeedsCipher());
}

TEST_F(HeldPlainDataTest, DropLetsGoOfTheBytes)
{
    ASSERT_TRUE(held_.Take(source_, 0, 1 << 20));
    held_.Drop();
    EXPECT_FALSE(held_.IsHeld());
    EXPECT_EQ(held_.ReaderAt(0), nullptr);
}

} // namespace
