#include "foundation/tasks/worker_pool.h"

#include <algorithm>

WorkerPool::WorkerPool(int32_t threads)
{
    for (int32_t i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    batchReady_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void WorkerPool::Run(int32_t count, const std::function<void(int32_t)>& task)
{
    if (count <= 0)
        return;
    if (threads_.empty()) {
        for (int32_t i = 0; i < count; ++i)
            task(i);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    unfinished_ = count;
    ++batch_;
    batchReady_.notify_all();
    RunTasks(lock);
    batchDone_.wait(lock, [this] { return unfinished_ == 0; });
    task_ = nullptr;
}

int32_t WorkerPool::ThreadsForCores(int32_t most)
{
    const auto cores = static_cast<int32_t>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, std::max(most, 0));
}

void WorkerPool::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t seen = 0;
    for (;;) {
        batchReady_.wait(lock, [&] { return ending_ || (task_ != nullptr && batch_ != seen); });
        if (ending_)
            return;
        seen = batch_;
        RunTasks(lock);
    }
}

void WorkerPool::RunTasks(std::unique_lock<std::mutex>& lock)
{
    while (task_ != nullptr && next_ < count_) {
        const std::function<void(int32_t)>& task = *task_;
        const int32_t index = next_++;
        lock.unlock();
        task(index);
        lock.lock();
        if (--unfinished_ == 0)
            batchDone_.notify_all();
    }
}
