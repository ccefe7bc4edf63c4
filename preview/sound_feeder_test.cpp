// The sound fed on a thread of its own: a real device (SDL's dummy driver, whose thread plays
// the ring) and the real feeder thread, while the test's thread, standing for the GUI thread,
// steps the playback rarely or not at all.
#include "foundation/files/test_support/temp_tree_fixture.h"
#include "preview/feeder_runner.h"
#include "preview/show_playback.h"
#include "tools/show_generator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int64_t kSecond = 1000000;

class ScopedEnv
{
  public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class QuietHost : public LShowPlaybackHost
{
};

class SoundFeederTest : public TempTreeFixture
{
  protected:
    std::string SoundShow(double seconds)
    {
        ShowGeneratorOptions o;
        o.servers = 1;
        o.channelsPerServer = 1;
        o.sound = true;
        o.soundRate = 22050;
        o.durationUs = static_cast<int64_t>(seconds * kSecond);
        const std::string path = Root() + "sound.zyl";
        EXPECT_FALSE(GenerateShow(path.c_str(), o).Failed());
        return path;
    }

    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(SoundFeederTest, TheSoundPlaysOnWhileThePlaybackIsNotStepped)
{
    QuietHost host;
    LShowPlayback playback(host);
    ASSERT_TRUE(playback.AddShow(XAString(SoundShow(20).c_str()), XAString(), -1, nullptr, true));
    ASSERT_TRUE(playback.Sound().HasBuffer());
    playback.StepPlayback();
    const int64_t start = playback.Sound().AudioClock().value;
    // A picture that takes a second and a half: the device plays, and is fed, all along.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(playback.Sound().DrySilenceBytes(), 0);
    EXPECT_GT(playback.Sound().QueuedBytes(), 0);
    playback.StepPlayback();
    EXPECT_GT(playback.PlayClock().value, start) << "the picture skips to the sound's time";

    // Seeks, pause, mute and their undoing reach the feeder while it feeds.
    for (int32_t i = 0; i < 20; ++i) {
        ASSERT_TRUE(playback.Navigate(i % 2 == 0 ? 0x24 : 0x28));
        playback.SetMute(i % 3 == 0);
        if (i % 5 == 0)
            playback.TogglePlayPause();
        playback.StepPlayback();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    playback.SetMute(false);
    if (playback.IsPaused())
        playback.Play();
    playback.CloseAll(false);
    EXPECT_FALSE(playback.Sound().HasBuffer());
}

TEST(FeederThread, RunsOnePassAtATimeWhenWokenAndNoneAfterStop)
{
    std::unique_ptr<LFeederRunner> runner = MakeFeederThread();
    std::atomic<int32_t> inside{0};
    std::atomic<int32_t> passes{0};
    std::atomic<bool> overlapped{false};
    runner->Start([&] {
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        ++passes;
        inside.fetch_sub(1);
    });
    // The first pass comes at once; later ones come when woken, and at least every period.
    while (passes.load() < 5) {
        runner->Wake();
        std::this_thread::yield();
    }
    runner->Stop();
    const int32_t stopped = passes.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(passes.load(), stopped);
    EXPECT_FALSE(overlapped.load());
    // Started again, it runs again.
    runner->Start([&] { ++passes; });
    while (passes.load() == stopped) {
        std::this_thread::yield();
    }
    runner->Stop();
}

} // namespace
