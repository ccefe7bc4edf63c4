// WorkerPool: a few threads that run the tasks of one batch side by side, for work that divides
// into independent pieces (the preview's channels of one tick). The calling thread takes tasks of
// its batch as well and returns once every task has run, so a pool of n threads runs a batch on
// n + 1 cores, and a pool of none runs it on the caller alone, in order.
//
// Contract: one thread gives the pool its batches, one at a time (Run does not nest). A task is
// called once for each index, on any of the threads; what tasks share they only read, and each
// writes only what belongs to its index. Everything a task wrote is visible to the caller when
// Run returns. A task that throws ends only itself: the batch's other tasks still run, and once
// every task has ended Run rethrows the batch's first exception on the caller, and the pool takes
// the next batch as usual. The threads wait without spinning between batches and are ended when
// the pool goes.
#pragma once

#include "foundation/tasks/thread_starter.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool
{
  public:
    // A pool with up to `threads` threads beside the caller's (none for 0 or less). A thread that
    // cannot start is done without: the pool runs with those that started, and with none of them
    // the caller runs every task.
    explicit WorkerPool(int32_t threads, const ThreadStarter& start = StartSystemThread);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int32_t Threads() const { return static_cast<int32_t>(threads_.size()); }

    // Runs task(0) .. task(count - 1) and returns when all have run; rethrows the first exception
    // a task threw.
    void Run(int32_t count, const std::function<void(int32_t)>& task);

    // Threads for a pool that, with its caller, uses every core the process may use (UsableCores),
    // at most `most`.
    static int32_t ThreadsForCores(int32_t most);

  private:
    // False when the thread could not start.
    bool StartThread(const ThreadStarter& start);
    // The batch on the caller alone, in order; the first exception thrown.
    static std::exception_ptr RunHere(int32_t count, const std::function<void(int32_t)>& task);
    // The batch on the threads and the caller; the first exception thrown.
    std::exception_ptr RunOnThreads(int32_t count, const std::function<void(int32_t)>& task);
    void Work();
    // Takes and runs tasks of the current batch until none is left; lock held on entry and exit.
    void RunTasks(std::unique_lock<std::mutex>& lock);
    // Runs one task; what it threw, if anything.
    static std::exception_ptr RunTask(const std::function<void(int32_t)>& task, int32_t index);

    std::mutex mutex_;
    std::condition_variable batchReady_;
    std::condition_variable batchDone_;
    const std::function<void(int32_t)>* task_ = nullptr; // the batch running, null between batches
    int32_t count_ = 0;
    int32_t next_ = 0;              // the next index to hand out
    int32_t unfinished_ = 0;        // tasks handed out or waiting that have not ended
    uint64_t batch_ = 0;            // counts batches, so a thread knows a new one from the one it saw
    std::exception_ptr firstError_; // what the batch's first failing task threw
    bool ending_ = false;
    std::vector<std::thread> threads_;
};
