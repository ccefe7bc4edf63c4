#include "platform/core/internal/sound_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr SoundFormat kCd{44100, 2, 16};

TEST(SoundRing, RefusesPartialFramesAndRingsNoLargerThanTheDeviceBuffer)
{
    struct Case
    {
        SoundFormat format;
        int32_t size;
        int32_t deviceBuffer;
        bool accepted;
    };
    const Case cases[] = {
        {kCd, 4100, 4096, true}, {kCd, 4096, 4096, false},   {kCd, 4098, 0, false},       {kCd, 0, 0, false},
        {kCd, -4, 0, false},     {{8000, 1, 8}, 1, 0, true}, {{8000, 0, 8}, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes over a buffer of " << c.deviceBuffer);
        EXPECT_EQ(SoundRing::Refusal(c.format, c.size, c.deviceBuffer).empty(), c.accepted);
    }
}

TEST(SoundRing, FeedHandsOutTheRingInOrderAndSilencesWhatItTook)
{
    SoundRing ring({8000, 1, 8}, 8);
    ring.SetDeviceBuffer(2);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(ring.Write(0, bytes, 8));
    ASSERT_TRUE(ring.SetPosition(2));
    ring.Play(false);
    uint8_t out[4] = {};
    ring.Feed(out, 4, 0);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{3, 4, 5, 6}));
    EXPECT_EQ(ring.Bytes(), (std::vector<uint8_t>{1, 2, 0x80, 0x80, 0x80, 0x80, 7, 8}));
    int32_t play = 0;
    int32_t write = 0;
    ring.Cursors(play, write, 0);
    EXPECT_EQ(write, 6);
    EXPECT_EQ(play, 4); // two bytes held by the device
    // Without looping the ring stops at its end; the rest of the period is silence.
    uint8_t rest[8] = {};
    ring.Feed(rest, 8, 0);
    EXPECT_EQ(std::vector<uint8_t>(rest, rest + 8),
              (std::vector<uint8_t>{7, 8, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
    EXPECT_FALSE(ring.Playing());
    ring.Cursors(play, write, 0);
    EXPECT_EQ(play, 0);
    EXPECT_EQ(write, 0);
}

TEST(SoundRing, CountsWhatItHandsOutUnwrittenOnceTheWriterStops)
{
    SoundRing ring({8000, 1, 8}, 8);
    ring.SetDeviceBuffer(2);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    uint8_t out[4] = {};
    // Stopped, the device gets silence that nobody asked it to play: not for want of data.
    ring.Feed(out, 4, 0);
    EXPECT_EQ(ring.DrySilenceBytes(), 0);
    ring.Play(true);
    ASSERT_TRUE(ring.Write(0, bytes, 6));
    ring.Feed(out, 4, 0);
    EXPECT_EQ(ring.DrySilenceBytes(), 0);
    // Two written bytes left, then the writer stops: the rest of each lap is dry.
    ring.Feed(out, 4, 0);
    EXPECT_EQ(ring.DrySilenceBytes(), 2);
    ring.Feed(out, 4, 0);
    EXPECT_EQ(ring.DrySilenceBytes(), 6);
    // Written again, over the end of the ring: counted again only past what was written.
    ASSERT_TRUE(ring.Write(4, bytes, 6));
    ring.Feed(out, 4, 0);
    ring.Feed(out, 4, 0);
    EXPECT_EQ(ring.DrySilenceBytes(), 8);
    // A cleared ring holds silence that was not written.
    ASSERT_TRUE(ring.Write(0, bytes, 6));
    ring.Clear();
    ring.Feed(out, 4, 0);
    EXPECT_EQ(ring.DrySilenceBytes(), 12);
}

// A device that plays nothing, called back late: each call takes what the clock says was played
// since the ring started, so the play cursor keeps the clock's time; a period-sized take per call
// would fall behind by the calls' lateness.
TEST(SoundRing, FedByTheClockThePlayCursorKeepsTheClocksTime)
{
    constexpr SoundFormat kFormat{8000, 1, 16}; // 16,000 bytes a second, 16 a millisecond
    constexpr int32_t kPeriod = 320;            // 20 ms
    SoundRing ring(kFormat, 16000);
    ring.SetDeviceBuffer(kPeriod);
    std::vector<uint8_t> bytes(16000, 1);
    ring.Write(0, bytes.data(), 16000);
    ring.Play(true);
    int64_t heard = 0;
    int32_t lastPlay = 0;
    const auto heardAt = [&](int64_t nowUs) {
        int32_t play = 0;
        int32_t write = 0;
        ring.Cursors(play, write, nowUs);
        heard += (play - lastPlay + ring.Size()) % ring.Size();
        lastPlay = play;
        return heard;
    };
    struct Call
    {
        int64_t atUs;
        int64_t heardBytes; // at the call, once it took its bytes
    };
    // The clock starts at the first call, which takes a period ahead; the calls then come late
    // by 2 ms, early, and late by several periods, which is caught up at once.
    const Call calls[] = {
        {1000, 0},        {23000, 22 * 16},   {46000, 45 * 16},
        {60000, 59 * 16}, {150000, 149 * 16}, {171000, 170 * 16},
    };
    for (const Call& c : calls) {
        SCOPED_TRACE(c.atUs);
        ring.FeedByClock(c.atUs);
        EXPECT_EQ(heardAt(c.atUs), c.heardBytes);
        // Between calls the cursor runs on with the clock, at most a period past the last call.
        EXPECT_EQ(heardAt(c.atUs + 10000), c.heardBytes + 160);
    }
    EXPECT_EQ(heardAt(171000 + 50000), 170 * 16 + kPeriod);
    EXPECT_EQ(ring.DrySilenceBytes(), 0);

    // Stopped, it takes nothing; played again, it follows the clock from there.
    ring.Stop();
    ring.FeedByClock(300000);
    const int64_t stoppedAt = heardAt(300000);
    ring.Play(true);
    ring.FeedByClock(400000);
    ring.FeedByClock(430000);
    EXPECT_EQ(heardAt(430000), stoppedAt + 30 * 16);
}

TEST(SoundRing, DeviceThreadAndOwnerMeetOnlyUnderTheRingsLock)
{
    SoundRing ring(kCd, 44100);
    ring.SetDeviceBuffer(4096);
    ring.Play(true);
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::vector<uint8_t> period(4096);
        for (int64_t now = 0; !done; now += 1000) {
            ring.Feed(period.data(), static_cast<int32_t>(period.size()), now);
        }
    });
    const std::vector<uint8_t> bytes(1000, 7);
    for (int i = 0; i < 2000; ++i) {
        int32_t play = 0;
        int32_t write = 0;
        ring.Cursors(play, write, i * 1000);
        EXPECT_TRUE(play >= 0 && play < ring.Size() && write >= 0 && write < ring.Size());
        ring.Write(write, bytes.data(), static_cast<int32_t>(bytes.size()));
        if (i % 500 == 0) {
            ring.SetPosition(0);
        }
        EXPECT_GE(ring.DrySilenceBytes(), 0);
    }
    done = true;
    device.join();
}

} // namespace
