#include "foundation/tasks/sync_monitor.h"

#include "foundation/tasks/l_event.h"
#include "foundation/tasks/l_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A thread waiting for events (as every background task does between its jobs) tests its
// condition again when an event is set, not each time some thread gives up a lock.
TEST(SyncMonitor, AWaitForEventsSleepsThroughLocksGivenUp)
{
    LEvent event;
    std::atomic<int32_t> tests{0};
    std::thread waiter([&] {
        auto gate = SyncMonitor().Enter();
        SyncMonitor().WaitUntil(gate, LSyncDeadline::Never(), LSyncChange::kEvent, [&] {
            ++tests;
            return event.IsSetLocked();
        });
    });
    // The first test runs under the gate, which the wait gives up only once it sleeps.
    while (tests.load() == 0)
        std::this_thread::yield();
    LMutex mutex;
    constexpr int32_t kRounds = 100; // two locks given up each
    for (int32_t i = 0; i < kRounds; ++i) {
        mutex.Lock();
        mutex.Unlock();
        GlobalMutex.Lock();
        GlobalMutex.Unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const int32_t testsWhileUnlocking = tests.load();
    event.Set();
    waiter.join();
    // A condition variable may wake a waiter now and then for nothing; every unlock would be
    // hundreds.
    EXPECT_LT(testsWhileUnlocking, 10);
    EXPECT_GE(tests.load(), testsWhileUnlocking + 1);
}

} // namespace
