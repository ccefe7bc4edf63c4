#include "foundation/tasks/worker_pool.h"

#include "foundation/tasks/usable_cores.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Every index runs once per batch and what its task wrote is there when Run returns, batch
// after batch, whatever the pool's size and the batch's.
TEST(WorkerPoolTest, EachIndexRunsOnceAndItsResultIsThereAfterRun)
{
    for (int32_t threads : {0, 1, 3}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.Threads(), threads);
        for (int32_t count : {0, 1, 5, 100}) {
            for (int32_t batch = 0; batch < 50; ++batch) {
                std::vector<int32_t> written(size_t(count), -1);
                std::vector<int32_t> runs(size_t(count), 0);
                pool.Run(count, [&](int32_t i) {
                    written[size_t(i)] = i * 7 + batch;
                    ++runs[size_t(i)];
                });
                for (int32_t i = 0; i < count; ++i) {
                    ASSERT_EQ(runs[size_t(i)], 1)
                        << threads << " threads, " << count << " tasks, index " << i;
                    ASSERT_EQ(written[size_t(i)], i * 7 + batch);
                }
            }
        }
    }
}

// Tasks that wait for each other: each one in waits until `expected` are in.
class Meeting
{
  public:
    explicit Meeting(int32_t expected) : expected_(expected) {}
    // True when all came within the suite's generous limit.
    bool Meet()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++inside_;
        changed_.notify_all();
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return inside_ == expected_; });
    }

  private:
    const int32_t expected_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int32_t inside_ = 0;
};

// A pool of three threads and its caller run four tasks at once: each waits until all four are in.
TEST(WorkerPoolTest, TheThreadsAndTheCallerRunTasksSideBySide)
{
    constexpr int32_t kTasks = 4;
    WorkerPool pool(kTasks - 1);
    Meeting meeting(kTasks);
    std::atomic<int32_t> metAll{0};
    std::vector<std::thread::id> ranOn(kTasks);
    pool.Run(kTasks, [&](int32_t i) {
        ranOn[size_t(i)] = std::this_thread::get_id();
        if (meeting.Meet())
            ++metAll;
    });
    EXPECT_EQ(metAll.load(), kTasks);
    for (int32_t i = 0; i < kTasks; ++i) {
        for (int32_t j = i + 1; j < kTasks; ++j)
            EXPECT_NE(ranOn[size_t(i)], ranOn[size_t(j)]);
    }
}

TEST(WorkerPoolTest, APoolOfNoThreadsRunsTheBatchOnTheCallerInOrder)
{
    WorkerPool pool(0);
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int32_t> order;
    pool.Run(5, [&](int32_t i) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back(i);
    });
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

// A starter that starts `startable` threads and then fails as std::thread does when the system
// has no more.
ThreadStarter StarterOf(int32_t startable)
{
    return [startable, started = 0](std::function<void()> body) mutable {
        if (started == startable)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::thread(std::move(body));
    };
}

TEST(WorkerPoolTest, ThreadsThatCannotStartAreDoneWithout)
{
    for (int32_t startable : {0, 1, 2, 3}) {
        WorkerPool pool(3, StarterOf(startable));
        EXPECT_EQ(pool.Threads(), startable);
        std::vector<int32_t> runs(20, 0);
        std::vector<std::thread::id> ranOn(20);
        pool.Run(20, [&](int32_t i) {
            ++runs[size_t(i)];
            ranOn[size_t(i)] = std::this_thread::get_id();
        });
        EXPECT_EQ(runs, std::vector<int32_t>(20, 1)) << startable << " threads started";
        if (startable == 0) {
            EXPECT_EQ(ranOn, std::vector<std::thread::id>(20, std::this_thread::get_id()));
        }
    }
}

// Every task of the batch runs although some throw; Run rethrows one of theirs once all have
// ended, and the next batch runs as usual.
TEST(WorkerPoolTest, ATaskThatThrowsEndsOnlyItselfAndRunRethrowsOnTheCaller)
{
    for (int32_t threads : {0, 1, 3}) {
        WorkerPool pool(threads);
        std::vector<int32_t> runs(50, 0);
        EXPECT_THROW(pool.Run(50,
                              [&](int32_t i) {
                                  ++runs[size_t(i)];
                                  if (i == 7)
                                      throw std::bad_alloc();
                              }),
                     std::bad_alloc)
            << threads << " threads";
        EXPECT_EQ(runs, std::vector<int32_t>(50, 1)) << threads << " threads";
        std::vector<int32_t> next(50, 0);
        pool.Run(50, [&](int32_t i) { next[size_t(i)] = i; });
        for (int32_t i = 0; i < 50; ++i)
            ASSERT_EQ(next[size_t(i)], i) << threads << " threads";
    }
}

// Four tasks that meet before they throw: one throws on each of three threads and one on the
// caller. One of their exceptions comes out of Run, after all four ended.
TEST(WorkerPoolTest, TasksThatThrowOnTheThreadsAndOnTheCallerAllEndFirst)
{
    constexpr int32_t kTasks = 4;
    WorkerPool pool(kTasks - 1);
    Meeting meeting(kTasks);
    std::atomic<int32_t> ended{0};
    try {
        pool.Run(kTasks, [&](int32_t i) {
            meeting.Meet();
            ++ended;
            throw std::runtime_error(std::to_string(i));
        });
        ADD_FAILURE() << "nothing was rethrown";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()).size(), 1u);
    }
    EXPECT_EQ(ended.load(), kTasks);
    std::atomic<int32_t> runs{0};
    pool.Run(kTasks, [&](int32_t) { ++runs; });
    EXPECT_EQ(runs.load(), kTasks);
}

TEST(WorkerPoolTest, ThreadsForCoresLeavesTheCallersCoreAndKeepsToTheLimit)
{
    const int32_t cores = UsableCores();
    EXPECT_EQ(WorkerPool::ThreadsForCores(0), 0);
    EXPECT_EQ(WorkerPool::ThreadsForCores(1000), std::max(cores - 1, 0));
    EXPECT_LE(WorkerPool::ThreadsForCores(2), 2);
}

// The first `count` cores of `from`.
cpu_set_t FirstCores(const cpu_set_t& from, int count)
{
    cpu_set_t first;
    CPU_ZERO(&first);
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&first) < count; ++cpu) {
        if (CPU_ISSET(cpu, &from))
            CPU_SET(cpu, &first);
    }
    return first;
}

// The calling thread narrowed to fewer cores than it had, as `taskset -c 0` or `taskset -c 0,1`
// narrows a program: the caller and a thread for each further core (fewer where the cgroup allows
// fewer cores). One core leaves no thread at all, however many cores the machine has.
TEST(WorkerPoolTest, ThreadsForCoresCountsOnlyTheCoresTheThreadMayRunOn)
{
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    if (CPU_COUNT(&before) < 2)
        GTEST_SKIP() << "fewer than two cores to run on";
    for (const int narrowed : {1, 2}) {
        if (narrowed >= CPU_COUNT(&before))
            continue;
        const cpu_set_t cores = FirstCores(before, narrowed);
        ASSERT_EQ(sched_setaffinity(0, sizeof cores, &cores), 0);
        const int32_t threads = WorkerPool::ThreadsForCores(1000);
        ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
        EXPECT_EQ(threads, std::min(narrowed, CgroupQuotaCores().value_or(narrowed)) - 1)
            << "narrowed to " << narrowed << " of " << CPU_COUNT(&before) << " cores";
    }
}

} // namespace
