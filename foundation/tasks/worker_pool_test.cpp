#include "foundation/tasks/worker_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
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

// A pool of three threads and its caller run four tasks at once: each waits until all four are in.
TEST(WorkerPoolTest, TheThreadsAndTheCallerRunTasksSideBySide)
{
    constexpr int32_t kTasks = 4;
    WorkerPool pool(kTasks - 1);
    std::mutex mutex;
    std::condition_variable changed;
    int32_t inside = 0;
    int32_t metAll = 0;
    std::vector<std::thread::id> ranOn(kTasks);
    pool.Run(kTasks, [&](int32_t i) {
        ranOn[size_t(i)] = std::this_thread::get_id();
        std::unique_lock<std::mutex> lock(mutex);
        ++inside;
        changed.notify_all();
        if (changed.wait_for(lock, std::chrono::seconds(30), [&] { return inside == kTasks; }))
            ++metAll;
    });
    EXPECT_EQ(metAll, kTasks);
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

TEST(WorkerPoolTest, ThreadsForCoresLeavesTheCallersCoreAndKeepsToTheLimit)
{
    const auto cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    EXPECT_EQ(WorkerPool::ThreadsForCores(0), 0);
    EXPECT_EQ(WorkerPool::ThreadsForCores(1000), std::max(cores - 1, 0));
    EXPECT_LE(WorkerPool::ThreadsForCores(2), 2);
}

} // namespace
