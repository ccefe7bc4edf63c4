/*
 * Hands out the process's time source: a replacement set through SetTimeSource when one is in
 * place, else the system source built at compile time. The replacement is an atomic pointer, read
 * with acquire and swapped with acq_rel ordering, so a reader sees the source as it was set up.
 */
#include "foundation/tasks/time_source.h"

#include "foundation/strings/never_destroyed.h"
#include "platform/core/gui_thread.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <time.h>

namespace {

constexpr uint64_t kUsPerSecond = 1000000;
constexpr uint64_t kNsPerUs = 1000;

class LSystemTimeSource final : public LTimeSource
{
  public:
    constexpr LSystemTimeSource() = default;

    uint64_t MonotonicUs() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // 2 s and 500999 ns give 2000000 + 500 = 2000500 us; the nanoseconds below a whole
        // microsecond are dropped.
        return static_cast<uint64_t>(now.tv_sec) * kUsPerSecond +
               static_cast<uint64_t>(now.tv_nsec) / kNsPerUs;
    }

    void SleepMs(int32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

constinit XNeverDestroyed<LSystemTimeSource> systemSource;
constinit std::atomic<LTimeSource*> replacement{nullptr};

} // namespace

LTimeSource& CurrentTimeSource()
{
    LTimeSource* source = replacement.load(std::memory_order_acquire);
    return source != nullptr ? *source : systemSource.Get();
}

LTimeSource* SetTimeSource(LTimeSource* source)
{
    ZYL_GUI_THREAD_ONLY("SetTimeSource");
    return replacement.exchange(source, std::memory_order_acq_rel);
}
