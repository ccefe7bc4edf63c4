// The sound fed on a thread of its own: a real device (SDL's dummy driver, whose thread plays
// the ring, or its disk driver writing into a FIFO the test reads) and the real feeder thread,
// while the test's thread, standing for the GUI thread, steps the playback rarely or not at all.
#include "foundation/files/test_support/temp_tree_fixture.h"
#include "preview/feeder_runner.h"
#include "preview/show_playback.h"
#include "tools/show_generator.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

constexpr int64_t kSecond = 1000000;
// The suite's generous limit for something that should come at once.
constexpr auto kAnswerLimit = std::chrono::milliseconds(30000);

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

// Polls until done() or the suite's limit.
bool WaitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + kAnswerLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Reads and drops what is written into a FIFO, on a thread of its own, while it lives.
class FifoReader
{
  public:
    explicit FifoReader(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK))
    {
        thread_ = std::thread([this] { Drain(); });
    }
    ~FifoReader()
    {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0)
            close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }
    int64_t BytesRead() const { return read_.load(); }

  private:
    void Drain()
    {
        std::array<char, 4096> bytes{};
        pollfd wait{fd_, POLLIN, 0};
        while (fd_ >= 0 && !stop_.load()) {
            if (poll(&wait, 1, 10) > 0) {
                const ssize_t n = read(fd_, bytes.data(), bytes.size());
                read_ += n > 0 ? n : 0;
            }
        }
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> read_{0};
    std::thread thread_;
};

// Brings a reader to a FIFO whose writer waits for one, unless told first that it is not needed.
class FifoRescue
{
  public:
    explicit FifoRescue(std::string path) : path_(std::move(path))
    {
        thread_ = std::thread([this] { Watch(); });
    }
    ~FifoRescue() { Came(); }
    // Whether the reader had to come; no reader comes after this.
    bool Came()
    {
        {
            const std::lock_guard guard(lock_);
            done_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return reader_ != nullptr;
    }

  private:
    // Twice the suite's limit: the test's own waits run out first.
    void Watch()
    {
        std::unique_lock guard(lock_);
        if (!changed_.wait_for(guard, 2 * kAnswerLimit, [this] { return done_; }))
            reader_ = std::make_unique<FifoReader>(path_);
    }

    std::string path_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    std::unique_ptr<FifoReader> reader_;
    std::thread thread_;
};

// Whether a thread of the process carries the feeder's name.
bool FeederThreadRuns()
{
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == "sound feeder")
            return true;
    }
    return false;
}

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
    // The feeder opens the device.
    ASSERT_TRUE(WaitFor([&] { return playback.Sound().HasBuffer(); }));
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

// SDL's disk driver writes into a FIFO whose reader goes away: the device is lost, and opening
// it again blocks the feeder in open() for as long as nobody reads. The GUI thread never waits
// for it: 2 s on, the show plays on the system clock, and closing the show returns at once,
// leaving the feeder to end once the FIFO has a reader again.
TEST_F(SoundFeederTest, ADeviceThatStopsTakingSoundIsGivenUpAndNeverHoldsTheGuiThread)
{
    const std::string fifo = Root() + "sound.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ScopedEnv disk("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", fifo.c_str());
    QuietHost host;
    LShowPlayback playback(host);
    auto reader = std::make_unique<FifoReader>(fifo);
    ASSERT_TRUE(reader->IsOpen());
    ASSERT_TRUE(playback.AddShow(XAString(SoundShow(20).c_str()), XAString(), -1, nullptr, true));
    ASSERT_TRUE(WaitFor([&] { return playback.Sound().HasBuffer() && reader->BytesRead() > 0; }))
        << "the disk driver wrote nothing";

    reader.reset();
    // A GUI thread that waited for the device would wait for good: a reader comes to end that.
    FifoRescue rescue(fifo);
    EXPECT_TRUE(WaitFor([&] {
        playback.StepPlayback();
        return !playback.Sound().HasBuffer();
    })) << "the device that stopped was never given up";
    EXPECT_FALSE(playback.Sound().AudioClock().IsValid());
    const int64_t stalledAt = playback.Position();
    EXPECT_TRUE(WaitFor([&] {
        playback.StepPlayback();
        return playback.Position() > stalledAt;
    })) << "the picture stood still";
    playback.CloseAll(false);
    EXPECT_FALSE(playback.Sound().HasBuffer());
    EXPECT_FALSE(rescue.Came()) << "the GUI thread waited for the device";

    // The feeder left behind ends once the FIFO has a reader again.
    if (!reader)
        reader = std::make_unique<FifoReader>(fifo);
    EXPECT_TRUE(WaitFor([] { return !FeederThreadRuns(); }));
}

TEST(FeederThread, RunsOnePassAtATimeWhenWokenThenTheFinishAndNothingAfterStop)
{
    std::unique_ptr<LFeederRunner> runner = MakeFeederThread();
    std::atomic<int32_t> inside{0};
    std::atomic<int32_t> passes{0};
    std::atomic<int32_t> finishes{0};
    std::atomic<bool> overlapped{false};
    ASSERT_TRUE(runner->Start(
        [&] {
            if (inside.fetch_add(1) != 0 || finishes.load() != 0)
                overlapped = true;
            ++passes;
            inside.fetch_sub(1);
        },
        [&] {
            if (inside.load() != 0)
                overlapped = true;
            ++finishes;
        }));
    // The first pass comes at once; later ones come when woken, and at least every period.
    while (passes.load() < 5) {
        runner->Wake();
        std::this_thread::yield();
    }
    // Stop has joined the thread once it returns true, so no pass can come later; a pass after
    // the finish, or beside another pass, shows as an overlap.
    EXPECT_TRUE(runner->Stop(kAnswerLimit));
    const int32_t stopped = passes.load();
    EXPECT_EQ(finishes.load(), 1);
    EXPECT_FALSE(overlapped.load());
    // Started again, it runs again.
    ASSERT_TRUE(runner->Start([&] { ++passes; }, [&] { ++finishes; }));
    while (passes.load() == stopped) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(runner->Stop(kAnswerLimit));
    EXPECT_EQ(finishes.load(), 2);
}

} // namespace
