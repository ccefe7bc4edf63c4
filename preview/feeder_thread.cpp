#include "preview/feeder_runner.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

// Well inside what a device holds (SDL's buffer is about 20 ms), and far inside the ring.
constexpr auto kFeedPeriod = std::chrono::milliseconds(10);

class FeederThread final : public LFeederRunner
{
  public:
    ~FeederThread() override { Stop(); }

    void Start(std::function<void()> pass) override
    {
        Stop();
        stopping_ = false;
        woken_ = true;
        thread_ = std::thread([this, pass = std::move(pass)] { Run(pass); });
    }

    void Wake() override
    {
        std::lock_guard guard(lock_);
        woken_ = true;
        wake_.notify_one();
    }

    void Stop() override
    {
        if (!thread_.joinable())
            return;
        {
            std::lock_guard guard(lock_);
            stopping_ = true;
            wake_.notify_one();
        }
        thread_.join();
    }

  private:
    void Run(const std::function<void()>& pass)
    {
        pthread_setname_np(pthread_self(), "sound feeder");
        std::unique_lock guard(lock_);
        while (!stopping_) {
            woken_ = false;
            guard.unlock();
            pass();
            guard.lock();
            wake_.wait_for(guard, kFeedPeriod, [this] { return stopping_ || woken_; });
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    bool woken_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<LFeederRunner> MakeFeederThread()
{
    return std::make_unique<FeederThread>();
}
