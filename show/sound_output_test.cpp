/*
 * Checks LW32DSnd against a fake sound device so that ring sizes, start thresholds, underruns,
 * laps of the play cursor, moves and lost buffers can be traced byte by byte. The fixture opens CD
 * format, creates the ring and asks for playback. A test then writes patterned bytes and moves the
 * fake play cursor by hand with Advance. The played and written counters, Restarts and the fake's
 * ring contents show what the output did. Every test calls Open, then CreateBuffer, before it
 * plays or writes.
 */
#include "show/sound_output.h"

#include "platform/core/test_support/sound_device_fake.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// 44,100 frames × 4 bytes × 5 s; the threshold below is a tenth of one second of that, 176,400 /
// 10.
constexpr int32_t kCdRing = 882000;     // 5 s of 16-bit stereo at 44,100 Hz
constexpr int32_t kCdThreshold = 17640; // 100 ms of it
// A moving start leads by a fifth of the rate counted in bytes (not in sample frames): 50 ms of
// CD sound, short enough that little of the ring's old sound is heard after a move, long enough
// for the write that follows the move to land ahead of the device.
constexpr int32_t kCdLead = 8820;

// Byte i is seed + 7i modulo 256; 7 is odd, so the pattern repeats only every 256 bytes, and
// different seeds show which write landed where.
std::vector<uint8_t> Pattern(int32_t length, uint8_t seed = 1)
{
    std::vector<uint8_t> bytes(length);
    for (int32_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    }
    return bytes;
}

class SoundOutputTest : public ::testing::Test
{
  protected:
    // Declared before sound, so the fake exists before the output is built. The test keeps it to
    // set failure flags and to read the ring and cursors.
    std::shared_ptr<FakeSoundHardware> hw = std::make_shared<FakeSoundHardware>();
    LW32DSnd sound{FakeSoundOpener(hw)};

    // CD format, 5 s ring, playback requested.
    void OpenCd(int32_t size = 0)
    {
        ASSERT_TRUE(sound.Open(44100, 2, 16, nullptr));
        ASSERT_TRUE(sound.CreateBuffer(44100, 2, 16, size));
        ASSERT_TRUE(sound.Play(true));
    }

    // Returns Write's result as is: the bytes taken, 0 when none fit, or -1 when the device state
    // cannot be read.
    int32_t WriteBytes(int32_t length, uint8_t seed = 1)
    {
        const auto bytes = Pattern(length, seed);
        return sound.Write(bytes.data(), length);
    }

    // EXPECT rather than ASSERT: a failed read is recorded, but the pair is still returned.
    std::pair<int64_t, int64_t> Counters()
    {
        int64_t played = 0;
        int64_t written = 0;
        EXPECT_TRUE(sound.GetCounters(played, written));
        return {played, written};
    }
};

// The expected ring, frame size, start threshold and underrun limit for one format and requested
// size.
struct RingCase
{
    int32_t rate, channels, bits, size;
    int32_t ring, blockAlign, threshold, limit;
};

TEST_F(SoundOutputTest, RingSizesThresholdsAndLimits)
{
    // Rings default to 5 s and are rounded up to whole frames: 1001 becomes 1004, and 100 becomes
    // 108 for 12-byte frames. The threshold is a tenth of a second, 192,000 × 16 / 10 = 307,200,
    // or the whole ring when that does not fit. In every row the limit is the ring less a tenth of
    // it rounded down: 1004 − 100 = 904.
    const RingCase cases[] = {
        {44100, 2, 16, 0, 882000, 4, 17640, 793800},
        {44100, 2, 16, 1001, 1004, 4, 1004, 904}, // a tenth of a second does not fit: the whole ring
        {22050, 1, 16, 0, 220500, 2, 4410, 198450},
        {8000, 1, 8, 0, 40000, 1, 800, 36000},
        {192000, 8, 16, 0, 15360000, 16, 307200, 13824000},
        {48000, 6, 16, 100, 108, 12, 108, 98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, size " << c.size);
        ASSERT_TRUE(sound.Open(c.rate, c.channels, c.bits, nullptr));
        ASSERT_TRUE(sound.CreateBuffer(c.rate, c.channels, c.bits, c.size));
        EXPECT_EQ(sound.BufferSize(), c.ring);
        EXPECT_EQ(static_cast<int32_t>(hw->Ring().size()), c.ring);
        EXPECT_EQ(sound.BlockAlign(), c.blockAlign);
        EXPECT_EQ(sound.BytesPerFrame(), c.blockAlign);
        EXPECT_EQ(sound.StartThreshold(), c.threshold);
        EXPECT_EQ(sound.UnderrunLimit(), c.limit);
        EXPECT_EQ(Counters(), std::make_pair(int64_t{0}, int64_t{0}));
        EXPECT_FALSE(hw->Playing());
        sound.Close();
        // The loop reopens with the next format, so each case must leave the fake without a ring.
        EXPECT_TRUE(!hw->HasRing());
    }
}

TEST_F(SoundOutputTest, RefusesFormatsOutsideTheBoundsBeforeTouchingADevice)
{
    // Rates 8,000 and 192,000, 8 channels, and 8 and 16 bits pass in other tests, so these rows
    // sit just outside each bound.
    const SoundFormat refused[] = {
        {7999, 2, 16},  {192001, 2, 16}, {44100, 0, 16},  {44100, 9, 16},
        {44100, 2, 24}, {44100, 2, 0},   {-44100, 2, 16}, {INT32_MAX, 255, 16},
    };
    for (const auto& f : refused) {
        SCOPED_TRACE(testing::Message() << f.rate << " Hz, " << f.channels << " ch, " << f.bits << " bits");
        // If the name is still there after the refusal, no device was opened.
        hw->deviceName = "untouched";
        EXPECT_FALSE(sound.Open(f.rate, f.channels, f.bits, nullptr));
        EXPECT_EQ(hw->deviceName, "untouched");
        EXPECT_FALSE(sound.IsCreated());

        // A good Open first, so the bad format reaches CreateBuffer alone.
        ASSERT_TRUE(sound.Open(44100, 2, 16, nullptr));
        EXPECT_FALSE(sound.CreateBuffer(f.rate, f.channels, f.bits, 0));
        EXPECT_FALSE(sound.IsCreated()); // a failed buffer closes everything
        EXPECT_FALSE(sound.HasBuffer());
    }
}

TEST_F(SoundOutputTest, FailsCleanlyWithoutDeviceOrBuffer)
{
    // The sound system's own words say why, and a call that succeeds says nothing.
    hw->present = false;
    EXPECT_FALSE(sound.Open(44100, 2, 16, nullptr));
    EXPECT_EQ(sound.LastError(), "no fake hardware");
    EXPECT_FALSE(sound.CreateBuffer(44100, 2, 16, 0));
    EXPECT_EQ(sound.LastError(), "no fake hardware");

    hw->present = true;
    hw->refuseFormat = true;
    EXPECT_FALSE(sound.Open(44100, 2, 16, nullptr));
    EXPECT_FALSE(sound.IsCreated());
    EXPECT_EQ(sound.LastError(), "the fake hardware refuses every format");

    hw->refuseFormat = false;
    ASSERT_TRUE(sound.Open(44100, 2, 16, "second card"));
    EXPECT_EQ(hw->deviceName, "second card");
    EXPECT_EQ(sound.PrimaryFormat(), (SoundFormat{44100, 2, 16}));
    EXPECT_EQ(sound.LastError(), "");

    // An open device without a ring is not enough: the counters come back as -1, and every playing
    // call fails.
    int64_t played = 0;
    int64_t written = 0;
    EXPECT_FALSE(sound.GetCounters(played, written));
    EXPECT_EQ(played, -1);
    EXPECT_EQ(written, -1);
    const uint8_t byte = 0;
    EXPECT_EQ(sound.Write(&byte, 1), -1);
    EXPECT_FALSE(sound.Play(true));
    EXPECT_FALSE(sound.Stop());
    EXPECT_FALSE(sound.Start(0, false, false));
    EXPECT_FALSE(sound.AddPlayed(4));
}

TEST_F(SoundOutputTest, PlaybackStartsWhenTheThresholdIsCrossed)
{
    OpenCd();
    // One frame short of the threshold buffers without playing. The 4 bytes that complete it start
    // the device at once, looping because Play asked for it.
    EXPECT_EQ(WriteBytes(kCdThreshold - 4), kCdThreshold - 4);
    EXPECT_FALSE(hw->Playing());
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(WriteBytes(4, 9), 4);
    EXPECT_TRUE(hw->Playing());
    EXPECT_TRUE(hw->Looping());
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_EQ(hw->playCalls, 1);
    EXPECT_EQ(Counters(), std::make_pair(int64_t{0}, int64_t{kCdThreshold}));

    const auto first = Pattern(kCdThreshold - 4);
    // The first write fills the ring from offset 0; the completing bytes, seed 9, follow it.
    EXPECT_TRUE(std::equal(first.begin(), first.end(), hw->Ring().begin()));
    EXPECT_EQ(hw->Ring()[kCdThreshold - 4], 9);
}

TEST_F(SoundOutputTest, PlayWithEnoughBufferedStartsAtOnce)
{
    ASSERT_TRUE(sound.Open(44100, 2, 16, nullptr));
    ASSERT_TRUE(sound.CreateBuffer(44100, 2, 16, 0));
    EXPECT_EQ(WriteBytes(kCdThreshold), kCdThreshold);
    EXPECT_FALSE(hw->Playing()); // nobody asked for playback yet
    // With the threshold already buffered, Play starts at once, and its argument chooses looping.
    EXPECT_TRUE(sound.Play(false));
    EXPECT_TRUE(hw->Playing());
    EXPECT_FALSE(hw->Looping());

    EXPECT_TRUE(sound.Stop());
    EXPECT_FALSE(hw->Playing());
    EXPECT_EQ(WriteBytes(kCdThreshold), kCdThreshold);
    // Only Play starts a stopped ring again; writes alone never do.
    EXPECT_FALSE(hw->Playing()); // stopped stays stopped

    hw->failPlay = true;
    EXPECT_FALSE(sound.Play(true));
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(SoundOutputTest, WriteTakesWhatFitsAndWrapsAroundTheRing)
{
    // The threshold is the whole ring here. The second write gets 400 of its 600 bytes, which fill
    // the ring and start it. A third finds no room.
    OpenCd(1000); // the threshold is the whole ring
    hw->writeLead = 100;
    EXPECT_EQ(WriteBytes(600, 1), 600);
    EXPECT_FALSE(hw->Playing());
    EXPECT_EQ(WriteBytes(600, 50), 400);
    EXPECT_TRUE(hw->Playing());
    EXPECT_EQ(WriteBytes(10), 0);
    const auto second = Pattern(400, 50);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), hw->Ring().begin() + 600));

    hw->Advance(700);
    EXPECT_EQ(WriteBytes(650, 70), 650);
    EXPECT_EQ(Counters(), std::make_pair(int64_t{700}, int64_t{1650}));
    hw->Advance(500);
    // Room for 550 of the 1000 - 100 bytes the device leaves free; 350 end the ring, 200 start it.
    EXPECT_EQ(WriteBytes(600, 80), 550);
    EXPECT_EQ(Counters(), std::make_pair(int64_t{1200}, int64_t{2200}));
    const auto wrapped = Pattern(550, 80);
    // The write began at 1650 mod 1000 = 650, so its first 350 bytes reach the ring's end.
    EXPECT_TRUE(std::equal(wrapped.begin(), wrapped.begin() + 350, hw->Ring().begin() + 650));
    EXPECT_TRUE(std::equal(wrapped.begin() + 350, wrapped.end(), hw->Ring().begin()));
    EXPECT_EQ(sound.Restarts(), 0);
}

TEST_F(SoundOutputTest, PlayedFollowsThePlayCursorAcrossLaps)
{
    OpenCd();
    hw->writeLead = 4096;
    // 100,000 bytes stay ahead of the cursor. Twelve laps of 300,000 move it past the 882,000-byte
    // ring four times, and played still counts every byte.
    ASSERT_EQ(WriteBytes(400000), 400000);
    int64_t heard = 0;
    for (int lap = 0; lap < 12; ++lap) {
        hw->Advance(300000);
        heard += 300000;
        ASSERT_EQ(WriteBytes(300000), 300000);
        EXPECT_EQ(Counters().first, heard);
    }
    EXPECT_EQ(Counters(), std::make_pair(int64_t{3600000}, int64_t{4000000}));
    EXPECT_EQ(sound.Restarts(), 0);
}

TEST_F(SoundOutputTest, AnAdvanceOfMostOfALapCountsAsNone)
{
    OpenCd();
    ASSERT_EQ(WriteBytes(800000), 800000);
    hw->Advance(1000);
    EXPECT_EQ(Counters().first, 1000);
    // A jump as large as the underrun limit looks like a whole lap less a little, so it is not
    // counted.
    hw->Advance(793800); // the underrun limit
    EXPECT_EQ(Counters().first, 1000);
    // 793,800 + 90,000 = 883,800 bytes from the last accepted cursor is one ring plus 1,800, so
    // only 1,800 are added.
    hw->Advance(90000); // counted from the cursor last accepted: that lap is lost
    EXPECT_EQ(Counters().first, 1000 + (793800 + 90000 - kCdRing));
}

TEST_F(SoundOutputTest, UnderrunRestartsEmptyAndPlaysAgainAtTheThreshold)
{
    OpenCd();
    hw->writeLead = 4096;
    ASSERT_EQ(WriteBytes(kCdThreshold), kCdThreshold);
    ASSERT_TRUE(hw->Playing());
    // The cursor stops 4,096 short of the written end, just outside the fake's write lead.
    hw->Advance(kCdThreshold - 4096);
    EXPECT_EQ(Counters(), std::make_pair(int64_t{kCdThreshold - 4096}, int64_t{kCdThreshold}));
    EXPECT_EQ(sound.Restarts(), 0);

    // Four bytes more bring it inside the lead: an underrun. Played is set to written, the device
    // stops, and its cursor returns to 0.
    hw->Advance(4);
    EXPECT_EQ(Counters(), std::make_pair(int64_t{kCdThreshold}, int64_t{kCdThreshold}));
    EXPECT_EQ(sound.Restarts(), 1);
    EXPECT_FALSE(hw->Playing());
    EXPECT_EQ(hw->PlayCursor(), 0);

    // Playback resumes from the start of the ring once the threshold is buffered again.
    EXPECT_EQ(WriteBytes(kCdThreshold - 1, 3), kCdThreshold - 1);
    EXPECT_FALSE(hw->Playing());
    EXPECT_EQ(WriteBytes(1), 1);
    EXPECT_TRUE(hw->Playing());
    EXPECT_EQ(hw->HeardBytes(1)[0], 3); // the device pulled it at once
    EXPECT_EQ(Counters(), std::make_pair(int64_t{kCdThreshold}, int64_t{2 * kCdThreshold}));

    // Draining the whole refill underruns again, which is the second restart.
    hw->Advance(kCdThreshold);
    EXPECT_EQ(Counters().first, 2 * kCdThreshold);
    EXPECT_EQ(sound.Restarts(), 2);
}

struct LeadCase
{
    int32_t rate, channels, bits, size;
    int32_t lead;
};

TEST_F(SoundOutputTest, StartWithoutRestartLeadsByAFifthOfTheRateInWholeFrames)
{
    // The lead is rate / 5 bytes rounded up to whole frames, counted from played 0. For the
    // 1004-byte ring it is capped at 1000, one frame less.
    const LeadCase cases[] = {
        {44100, 2, 16, 0, kCdLead}, {22050, 1, 16, 0, 4410},
        {22055, 1, 16, 0, 4412}, // 4411 raised to whole frames
        {11025, 3, 16, 0, 2208}, // 2205 raised to whole 6-byte frames
        {8000, 1, 8, 0, 1600},      {48000, 8, 16, 0, 9600},
        {44100, 2, 16, 1001, 1000}, // at most the ring less one frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " ch, size " << c.size);
        ASSERT_TRUE(sound.Open(c.rate, c.channels, c.bits, nullptr));
        ASSERT_TRUE(sound.CreateBuffer(c.rate, c.channels, c.bits, c.size));
        ASSERT_TRUE(sound.Start(0, false, false));
        EXPECT_EQ(Counters(), std::make_pair(int64_t{0}, int64_t{c.lead}));
    }
}

TEST_F(SoundOutputTest, StartWithoutRestartMovesTheCountersPast32Bits)
{
    OpenCd();
    hw->writeLead = 4096;
    ASSERT_EQ(WriteBytes(100000), 100000);
    hw->Advance(20000);
    // Five billion does not fit in 32 bits, so any truncation of the counters would show.
    constexpr int64_t kPosition = 5'000'000'000;
    ASSERT_TRUE(sound.Start(kPosition, false, false));
    EXPECT_TRUE(hw->Playing());
    EXPECT_EQ(Counters(), std::make_pair(kPosition, kPosition + 4096 + kCdLead));

    // The next write lands behind the lead.
    ASSERT_EQ(WriteBytes(8, 200), 8);
    // The write lands at the old cursor 20,000, plus the fake's 4,096 write lead, plus the
    // 8,820-byte lead.
    EXPECT_EQ(hw->Ring()[20000 + 4096 + kCdLead], 200);
    hw->Advance(1000);
    EXPECT_EQ(Counters(), std::make_pair(kPosition + 1000, kPosition + 4096 + kCdLead + 8));
}

TEST_F(SoundOutputTest, StartWithAFlagRestartsAtThePosition)
{
    struct Case
    {
        bool clear, force, cursorsFail;
        bool silenced;
    };
    // Every case restarts at the position: stopped, cursor 0, both counters equal. Only force
    // silences the old ring, and cursors that cannot be read turn a plain move into a restart.
    const Case cases[] = {
        {true, false, false, false},
        {false, true, false, true},
        {true, true, false, true},
        {false, false, true, false}, // unreadable cursors: restart instead of moving
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clear " << c.clear << " force " << c.force);
        OpenCd();
        ASSERT_EQ(WriteBytes(50000, 5), 50000);
        hw->Advance(10000);
        hw->failCursors = c.cursorsFail;
        constexpr int64_t kPosition = 6'000'000'000;
        ASSERT_TRUE(sound.Start(kPosition, c.clear, c.force));
        hw->failCursors = false;
        EXPECT_FALSE(hw->Playing());
        EXPECT_EQ(hw->PlayCursor(), 0);
        EXPECT_EQ(Counters(), std::make_pair(kPosition, kPosition));
        // Pattern(…, 5) put 5 + 7 × 20,000 mod 256 = 229 at offset 20,000, which is unplayed, so a
        // 0 there can only mean the ring was silenced.
        EXPECT_EQ(hw->Ring()[20000] == 0, c.silenced);
        sound.Close();
    }
}

TEST_F(SoundOutputTest, AddPlayedMovesBothCountersBy64Bits)
{
    OpenCd();
    ASSERT_EQ(WriteBytes(kCdThreshold), kCdThreshold);
    constexpr int64_t kShift = 3'000'000'000;
    // Both counters move by the shift and keep their 17,640-byte gap. A later Advance adds to the
    // shifted played counter.
    ASSERT_TRUE(sound.AddPlayed(kShift));
    EXPECT_EQ(Counters(), std::make_pair(kShift, kShift + kCdThreshold));
    ASSERT_TRUE(sound.AddPlayed(-kShift - kShift));
    EXPECT_EQ(Counters(), std::make_pair(-kShift, -kShift + kCdThreshold));
    hw->Advance(100);
    EXPECT_EQ(Counters().first, -kShift + 100);
}

TEST_F(SoundOutputTest, ALostBufferIsRestoredAndRestarted)
{
    OpenCd();
    ASSERT_EQ(WriteBytes(50000), 50000);
    hw->Advance(1000);
    // The write restores the ring and restarts it empty: all 50,000 written bytes count as played,
    // and the 100 new bytes go to offset 0.
    hw->Lose();
    EXPECT_EQ(WriteBytes(100), 100); // restored, then written from the start of the ring
    EXPECT_EQ(hw->restores, 1);
    EXPECT_EQ(Counters(), std::make_pair(int64_t{50000}, int64_t{50100}));

    hw->lost = true;
    hw->failRestore = true;
    EXPECT_EQ(WriteBytes(100), 0);
    EXPECT_FALSE(sound.Play(true));
}

TEST_F(SoundOutputTest, UnreadableDeviceStateFails)
{
    OpenCd();
    // Cursors that cannot be read make Write return -1. When only the status fails, Write returns
    // 0 and Play fails. An empty write returns 0.
    hw->failCursors = true;
    EXPECT_EQ(WriteBytes(100), -1);
    int64_t played = 0;
    int64_t written = 0;
    EXPECT_FALSE(sound.GetCounters(played, written));
    EXPECT_EQ(played, -1);
    EXPECT_EQ(written, -1);
    hw->failCursors = false;
    hw->failStatus = true;
    EXPECT_EQ(WriteBytes(100), 0);
    EXPECT_FALSE(sound.Play(true));
    EXPECT_EQ(WriteBytes(0), 0);
}

} // namespace
