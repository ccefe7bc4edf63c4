/*
 * Runs batches of indexed tasks on a fixed set of threads and the caller. RunOnThreads publishes a
 * batch under mutex_ and wakes the threads. The threads (in Work) and the caller take indices
 * through RunTasks, and the caller waits on batchDone_ until unfinished_ reaches zero. The
 * destructor sets ending_ and joins every thread.
 */
#include "foundation/tasks/worker_pool.h"

#include "foundation/tasks/usable_cores.h"

#include <algorithm>
#include <utility>

WorkerPool::WorkerPool(int32_t threads, const ThreadStarter& start)
{
    // Room for every thread first: once one runs, nothing here may throw any more.
    threads_.reserve(static_cast<size_t>(std::max(threads, 0)));
    // Stops at the first thread that fails to start, so a pool asked for 3 whose second start
    // fails keeps 1.
    for (int32_t i = 0; i < threads && StartThread(start); ++i) {
    }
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

bool WorkerPool::StartThread(const ThreadStarter& start)
{
    std::thread thread = TryStartThread(start, [this] { Work(); });
    if (!thread.joinable())
        return false;
    threads_.push_back(std::move(thread));
    return true;
}

std::exception_ptr WorkerPool::RunTask(const std::function<void(int32_t)>& task, int32_t index)
{
    try {
        task(index);
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

void WorkerPool::Run(int32_t count, const std::function<void(int32_t)>& task)
{
    if (count <= 0)
        return;
    if (std::exception_ptr error = threads_.empty() ? RunHere(count, task) : RunOnThreads(count, task))
        std::rethrow_exception(error);
}

std::exception_ptr WorkerPool::RunHere(int32_t count, const std::function<void(int32_t)>& task)
{
    std::exception_ptr first;
    for (int32_t i = 0; i < count; ++i) {
        std::exception_ptr error = RunTask(task, i);
        if (error && !first)
            first = std::move(error);
    }
    return first;
}

std::exception_ptr WorkerPool::RunOnThreads(int32_t count, const std::function<void(int32_t)>& task)
{
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    unfinished_ = count;
    // A new batch number lets each thread tell this batch from the one it last ran, even when
    // task_ holds the same address as before.
    ++batch_;
    batchReady_.notify_all();
    RunTasks(lock);
    batchDone_.wait(lock, [this] { return unfinished_ == 0; });
    task_ = nullptr;
    return std::exchange(firstError_, nullptr);
}

int32_t WorkerPool::ThreadsForCores(int32_t most)
{
    return std::clamp(UsableCores() - 1, 0, std::max(most, 0));
}

void WorkerPool::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t seen = 0;
    for (;;) {
        // A thread that wakes after a batch has ended finds task_ null or batch_ equal to seen,
        // and waits again instead of rerunning it.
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
        // The lock is dropped while the task runs so the other threads take indices meanwhile;
        // next_ was advanced under it, so each index goes out once.
        lock.unlock();
        std::exception_ptr error = RunTask(task, index);
        lock.lock();
        if (error && !firstError_)
            firstError_ = std::move(error);
        if (--unfinished_ == 0)
            batchDone_.notify_all();
    }
}
