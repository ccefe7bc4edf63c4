// The cases every sound backend must pass: the fake device of the tests and SDL audio on its
// dummy driver. A backend's traits open a device and let its hardware play a little.
#include "platform/core/sound_device.h"
#include "platform/core/test_support/sound_device_fake.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Four bytes per frame (2 channels of 16 bits), so 44100 bytes of this format last 250 ms.
constexpr SoundFormat kCd{44100, 2, 16};
// What SDL's buffer holds at this rate (1024 frames); the fake is given a buffer as large.
constexpr int32_t kDeviceBuffer = 4096;

// Play moves the fake hardware on by calling Advance, one fixed step per call, so played time
// passes in exact amounts.
struct FakeBackend
{
    std::shared_ptr<FakeSoundHardware> hardware = [] {
        auto hardware = std::make_shared<FakeSoundHardware>();
        // Given SDL's buffer size, so that the same bounds on the cursors and on ring sizes hold
        // for both backends.
        hardware->writeLead = kDeviceBuffer;
        return hardware;
    }();
    FakeSoundSystem system{hardware};

    SoundSystem& System() { return system; }
    // The hardware plays 10 ms; false once it has played for long enough.
    bool Play(int32_t step)
    {
        // 441 frames of 4 bytes, 1764 bytes, are 10 ms at 44100 Hz.
        hardware->Advance(kCd.BlockAlign() * 441);
        // 10000 steps of 10 ms bound a wait at 100 s of played sound.
        return step < 10000;
    }
};

struct SdlDummyBackend
{
    // Set before System() is first used, since SDL reads the variable when its audio starts; the 1
    // overwrites any driver already chosen in the environment.
    SdlDummyBackend() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    SoundSystem& System() { return SdlSoundSystem(); }
    bool Play(int32_t step)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return step < 10000; // 20 s: SDL's thread may be scheduled late on a loaded machine
    }
};

template <typename Backend> class SoundDeviceConformance : public testing::Test
{
  protected:
    // Checks with EXPECT and hands back null on failure, so each test must ASSERT before it uses
    // the device.
    std::unique_ptr<SoundDevice> OpenCd()
    {
        auto device = backend_.System().OpenDevice(nullptr);
        EXPECT_NE(device, nullptr) << backend_.System().LastError();
        if (device != nullptr) {
            EXPECT_TRUE(device->SetFormat(kCd)) << device->LastError();
        }
        return device;
    }

    // Lets the hardware play until done() holds; false when it never does.
    template <typename Done> bool PlayUntil(Done done)
    {
        // done() is asked before each step, so a condition that already holds returns true without
        // playing at all.
        for (int32_t step = 0; !done(); ++step) {
            if (!backend_.Play(step)) {
                return false;
            }
        }
        return true;
    }

    Backend backend_;
};

using Backends = testing::Types<FakeBackend, SdlDummyBackend>;
TYPED_TEST_SUITE(SoundDeviceConformance, Backends);

TYPED_TEST(SoundDeviceConformance, RefusesRingsOfPartialFramesAndRingsNoLargerThanItsBuffer)
{
    auto device = this->OpenCd();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Format(), kCd);
    // 0 and -4 are no ring at all, 1001 is not a whole number of 4-byte frames, and kDeviceBuffer
    // is not larger than the device's own buffer; each refusal must leave a reason.
    for (const int32_t size : {0, -4, 1001, kDeviceBuffer}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(device->CreateBuffer(kCd, size), nullptr);
        EXPECT_FALSE(device->LastError().empty());
    }
    // 4100 bytes, one frame past the device buffer, is the smallest ring this accepts.
    auto buffer = device->CreateBuffer(kCd, kDeviceBuffer + kCd.BlockAlign());
    ASSERT_NE(buffer, nullptr) << device->LastError();
    // One ring per device.
    EXPECT_EQ(device->CreateBuffer(kCd, kDeviceBuffer * 2), nullptr);
    EXPECT_NE(device->LastError(), "");
}

TYPED_TEST(SoundDeviceConformance, ANewRingIsStoppedAtZeroAndRefusesOffsetsOutsideIt)
{
    auto device = this->OpenCd();
    ASSERT_NE(device, nullptr);
    constexpr int32_t kRing = 44100;
    auto buffer = device->CreateBuffer(kCd, kRing);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->Size(), kRing);

    int32_t play = -1;
    int32_t write = -1;
    SoundStatus status;
    ASSERT_TRUE(buffer->GetCursors(play, write));
    EXPECT_EQ(play, 0);
    EXPECT_EQ(write, 0);
    ASSERT_TRUE(buffer->GetStatus(status));
    EXPECT_FALSE(status.playing);
    EXPECT_FALSE(status.lost);

    const uint8_t bytes[8] = {};
    // Offsets must lie in [0, 44100) and a length may not exceed the ring, yet 8 bytes from 44096
    // are allowed, the last 4 wrapping to offset 0.
    EXPECT_FALSE(buffer->WriteAt(kRing, bytes, 4));
    EXPECT_FALSE(buffer->WriteAt(-1, bytes, 4));
    EXPECT_FALSE(buffer->WriteAt(0, bytes, kRing + 1));
    EXPECT_TRUE(buffer->WriteAt(kRing - 4, bytes, 8)); // wraps
    EXPECT_FALSE(buffer->SetPosition(kRing));
    EXPECT_FALSE(buffer->SetPosition(-4));
    // Moving the play cursor takes the write cursor with it, both to 22050.
    ASSERT_TRUE(buffer->SetPosition(kRing / 2));
    ASSERT_TRUE(buffer->GetCursors(play, write));
    EXPECT_EQ(play, kRing / 2);
    EXPECT_EQ(write, kRing / 2);
    EXPECT_TRUE(buffer->Clear());
}

TYPED_TEST(SoundDeviceConformance, CursorsRunWhilePlayingAndStopAtTheEndWithoutLooping)
{
    auto device = this->OpenCd();
    ASSERT_NE(device, nullptr);
    constexpr int32_t kRing = 44100; // 250 ms
    auto buffer = device->CreateBuffer(kCd, kRing);
    ASSERT_NE(buffer, nullptr);
    // Started halfway, a ring played without looping has 22050 bytes, 125 ms, left before it
    // stops.
    ASSERT_TRUE(buffer->SetPosition(kRing / 2));
    ASSERT_TRUE(buffer->Play(false));

    int32_t play = 0;
    int32_t write = 0;
    SoundStatus status;
    ASSERT_TRUE(this->PlayUntil([&] {
        EXPECT_TRUE(buffer->GetCursors(play, write));
        return play != kRing / 2;
    }));
    EXPECT_GT(play, kRing / 2);
    // The device holds what it took: the write cursor is ahead, by no more than its buffer.
    EXPECT_GE(write, play);
    EXPECT_LE(write - play, kDeviceBuffer);

    // Without looping the ring stops at its end, which wraps to offset 0, so both cursors then
    // read 0.
    ASSERT_TRUE(this->PlayUntil([&] {
        EXPECT_TRUE(buffer->GetStatus(status));
        return !status.playing;
    }));
    ASSERT_TRUE(buffer->GetCursors(play, write));
    EXPECT_EQ(play, 0);
    EXPECT_EQ(write, 0);
}

TYPED_TEST(SoundDeviceConformance, StopAndRestoreLeaveTheRingStopped)
{
    auto device = this->OpenCd();
    ASSERT_NE(device, nullptr);
    auto buffer = device->CreateBuffer(kCd, 44100);
    ASSERT_NE(buffer, nullptr);
    SoundStatus status;
    ASSERT_TRUE(buffer->Play(true));
    ASSERT_TRUE(buffer->GetStatus(status));
    EXPECT_TRUE(status.playing);
    ASSERT_TRUE(buffer->Stop());
    ASSERT_TRUE(buffer->GetStatus(status));
    EXPECT_FALSE(status.playing);

    // A nonzero position with the ring playing shows that Restore both stops it and puts its
    // cursors back at 0.
    ASSERT_TRUE(buffer->SetPosition(400));
    ASSERT_TRUE(buffer->Play(true));
    ASSERT_TRUE(buffer->Restore());
    int32_t play = -1;
    int32_t write = -1;
    ASSERT_TRUE(buffer->GetCursors(play, write));
    EXPECT_EQ(play, 0);
    EXPECT_EQ(write, 0);
    ASSERT_TRUE(buffer->GetStatus(status));
    EXPECT_FALSE(status.playing);
}

TYPED_TEST(SoundDeviceConformance, ScopedSystemIsCurrentWhileItLives)
{
    // Kept to check that the scoped system puts the previous one back when it goes out of scope.
    SoundSystem& before = CurrentSoundSystem();
    {
        ScopedSoundSystem use(&this->backend_.System());
        EXPECT_EQ(&CurrentSoundSystem(), &this->backend_.System());
        std::string why;
        // OpenSoundDevice goes through CurrentSoundSystem, so this opens a device of the backend
        // under test.
        auto device = OpenSoundDevice(nullptr, why);
        EXPECT_NE(device, nullptr) << why;
    }
    EXPECT_EQ(&CurrentSoundSystem(), &before);
}

} // namespace
