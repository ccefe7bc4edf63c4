#include "platform/core/sound_device.h"

#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr SoundFormat kCd{44100, 2, 16};
constexpr auto kPatience = std::chrono::seconds(20);

// SDL reads its driver choice from the environment when its audio starts.
void UseDriver(const char* driver)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
}

// Polls until done() holds; false when SDL's thread never gets there.
template <typename Done> bool WaitFor(Done done)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<uint8_t> Pattern(int32_t length)
{
    std::vector<uint8_t> bytes(length);
    for (int32_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(1 + i % 251); // never 0, the silence
    }
    return bytes;
}

std::unique_ptr<SoundDevice> Open(const char* name)
{
    return SdlSoundSystem().OpenDevice(name);
}

TEST(SdlSoundDevice, WithoutADriverOpeningFails)
{
    UseDriver("no-such-driver");
    std::string why;
    EXPECT_EQ(OpenSoundDevice(nullptr, why), nullptr);
    // SDL's own words reach the caller.
    EXPECT_NE(why.find("cannot start SDL audio: "), std::string::npos) << why;
}

TEST(SdlSoundDevice, WithoutAChosenDriverADeviceAlwaysOpens)
{
    // On a machine without sound SDL's dummy driver stands in, so a player keeps a sound clock.
    unsetenv("SDL_AUDIODRIVER");
    auto device = Open(nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->SetFormat(kCd));
    EXPECT_NE(device->CreateBuffer(kCd, 44100 * 4), nullptr);
}

TEST(SdlSoundDevice, UnknownDeviceOrFormatIsRefused)
{
    UseDriver("dummy");
    auto device = Open("no such device");
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->SetFormat(kCd));
    EXPECT_NE(device->LastError().find("cannot open the sound device \"no such device\": "),
              std::string::npos)
        << device->LastError();

    device = Open(nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->SetFormat({44100, 2, 24}));
    EXPECT_EQ(device->LastError(), "unsupported format: 44100 Hz, 2 channels, 24 bits");
    EXPECT_EQ(device->CreateBuffer(kCd, 1001), nullptr); // not whole frames
    EXPECT_EQ(device->CreateBuffer(kCd, 0), nullptr);
    // SDL's own buffer is some thousands of bytes at this rate: a ring that small would be lapped
    // within one callback.
    EXPECT_EQ(device->CreateBuffer(kCd, 1004), nullptr);
    EXPECT_NE(device->CreateBuffer(kCd, static_cast<int32_t>(kCd.BytesPerSecond())), nullptr);
}

// Each sound feeder opens and closes its own device on its own thread, and two players may
// feed at once: SDL's audio, one for the process, must come through many such threads opening and
// closing devices side by side. The dummy driver plays one device at a time and refuses the
// others, in its own words.
TEST(SdlSoundDevice, DevicesOpenAndCloseOnSeveralThreadsAtOnce)
{
    UseDriver("dummy");
    constexpr int kThreads = 4;
    constexpr int kRounds = 8;
    const auto ring = static_cast<int32_t>(kCd.BytesPerSecond());
    std::latch together(kThreads);
    std::atomic<int> played{0};
    std::atomic<int> unopened{0};
    std::atomic<int> refusedWithoutReason{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            together.arrive_and_wait();
            for (int round = 0; round < kRounds; ++round) {
                auto device = Open(nullptr);
                if (device == nullptr) {
                    ++unopened;
                } else if (device->SetFormat(kCd) && device->CreateBuffer(kCd, ring) != nullptr) {
                    ++played;
                } else if (device->LastError().empty()) {
                    ++refusedWithoutReason;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_GT(played.load(), 0);
    EXPECT_EQ(unopened.load(), 0);
    EXPECT_EQ(refusedWithoutReason.load(), 0);
}

TEST(SdlSoundDevice, DiskDriverReceivesTheRingInOrderThenSilence)
{
    const TempFolder folder("zyl_sound_device");
    const std::filesystem::path file = folder.Path() / "sound.raw";
    UseDriver("disk");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    constexpr int32_t kRing = 40000;
    constexpr int32_t kSound = 30000;
    const auto sound = Pattern(kSound);
    {
        auto device = Open(nullptr);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->SetFormat(kCd));
        auto buffer = device->CreateBuffer(kCd, kRing);
        ASSERT_NE(buffer, nullptr);
        // Written across the end of the ring, played from where it starts.
        constexpr int32_t kStart = kRing - 1000;
        ASSERT_TRUE(buffer->WriteAt(kStart, sound.data(), kSound));
        ASSERT_TRUE(buffer->SetPosition(kStart));
        ASSERT_TRUE(buffer->Play(true));
        // On into a second lap: what was played has been silenced.
        int32_t play = kStart;
        int32_t write = 0;
        int64_t heard = 0;
        ASSERT_TRUE(WaitFor([&] {
            const int32_t last = play;
            buffer->GetCursors(play, write);
            heard += (play - last + kRing) % kRing;
            return heard > kRing + kRing / 2;
        }));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> heard{std::istreambuf_iterator<char>(in), {}};

    const auto first = std::find_if(heard.begin(), heard.end(), [](uint8_t b) { return b != 0; });
    ASSERT_GE(heard.end() - first, kSound);
    EXPECT_TRUE(std::equal(sound.begin(), sound.end(), first));
    EXPECT_TRUE(std::all_of(first + kSound, heard.end(), [](uint8_t b) { return b == 0; }));
}

} // namespace
