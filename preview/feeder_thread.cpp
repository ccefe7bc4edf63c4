#include "preview/feeder_runner.h"

#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <utility>

namespace {

// Well inside what a device holds (SDL's buffer is about 20 ms), and far inside the ring.
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);
// What a runner that is destroyed running gives its finish; its owner normally stopped it before.
constexpr auto kStopOnDestruction = std::chrono::milliseconds(500);

// What a runner and its thread share. The thread holds it too, so that a thread left behind
// still has it when it ends.
struct FeederState
{
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable finished;
    bool woken = true;
    bool stopping = false;
    bool done = false;
};

void RunFeeder(FeederState& state, const std::function<void()>& pass, const std::function<void()>& finish)
{
    pthread_setname_np(pthread_self(), "sound feeder");
    std::unique_lock guard(state.lock);
    while (!state.stopping) {
        state.woken = false;
        guard.unlock();
        pass();
        guard.lock();
        state.wake.wait_for(guard, kFeedPeriod, [&state] { return state.stopping || state.woken; });
    }
    guard.unlock();
    finish();
    guard.lock();
    state.done = true;
    state.finished.notify_all();
}

class FeederThread final : public LFeederRunner
{
  public:
    explicit FeederThread(ThreadStarter start) : start_(std::move(start)) {}
    ~FeederThread() override { Stop(kStopOnDestruction); }

    bool Start(std::function<void()> pass, std::function<void()> finish) override
    {
        Stop(kStopOnDestruction);
        auto state = std::make_shared<FeederState>();
        thread_ = TryStartThread(start_, [state, pass = std::move(pass), finish = std::move(finish)] {
            RunFeeder(*state, pass, finish);
        });
        if (!thread_.joinable())
            return false;
        state_ = std::move(state);
        return true;
    }

    void Wake() override
    {
        if (!state_)
            return;
        const std::lock_guard guard(state_->lock);
        state_->woken = true;
        state_->wake.notify_one();
    }

    bool Stop(std::chrono::milliseconds limit) override
    {
        if (!state_)
            return true;
        std::unique_lock guard(state_->lock);
        state_->stopping = true;
        state_->wake.notify_one();
        const bool done = state_->finished.wait_for(guard, limit, [this] { return state_->done; });
        guard.unlock();
        if (done)
            thread_.join();
        else
            thread_.detach();
        state_.reset();
        return done;
    }

  private:
    ThreadStarter start_;
    std::shared_ptr<FeederState> state_;
    std::thread thread_;
};

} // namespace

std::unique_ptr<LFeederRunner> MakeFeederThread()
{
    return MakeFeederThreadStartedBy(StartSystemThread);
}

std::unique_ptr<LFeederRunner> MakeFeederThreadStartedBy(ThreadStarter start)
{
    return std::make_unique<FeederThread>(std::move(start));
}
