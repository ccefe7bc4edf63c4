#pragma once
// The one lock and condition under which every LMutex, LEvent and task signal of the program
// changes state. Because all of them live under the same gate, a wait can give up some locks
// and wait for others, or for several events, as one step, which separate primitives cannot.
// The gate is held only for a few instructions at a time, never across a blocking step.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

using LSyncClock = std::chrono::steady_clock;

// When a wait gives up; LSyncDeadline::Never() waits without limit.
class LSyncDeadline
{
  public:
    static LSyncDeadline Never() { return LSyncDeadline(); }
    static LSyncDeadline AfterMs(int64_t ms);

    bool IsNever() const { return never_; }
    LSyncClock::time_point When() const { return when_; }

  private:
    LSyncDeadline() = default;
    bool never_ = true;
    LSyncClock::time_point when_{};
};

// What a change under the monitor may make ready, and what a wait waits for: a lock given up, or
// an event set. Background tasks wait for events nearly all the time; were they woken by every
// lock given up, each unlock in the program would cost a wake-up call and a thread switch.
enum class LSyncChange { kLock, kEvent };

class LSyncMonitor
{
  public:
    std::unique_lock<std::mutex> Enter() { return std::unique_lock<std::mutex>(gate_); }

    // Wakes every waiter for such a change to test its condition again; called with the gate
    // held. Waiters for the other kind may wake too, and test theirs.
    void Changed(LSyncChange change)
    {
        if (waiters_[Index(change)] > 0) {
            changed_.notify_all();
        }
    }

    // With the gate held: waits until ready() or the deadline; returns ready(). ready() may
    // depend only on state whose changes are reported as `awaited`.
    template <class Ready>
    bool WaitUntil(std::unique_lock<std::mutex>& gate, const LSyncDeadline& deadline, LSyncChange awaited,
                   Ready ready)
    {
        int32_t& waiters = waiters_[Index(awaited)];
        ++waiters;
        bool isReady = true;
        if (deadline.IsNever()) {
            changed_.wait(gate, ready);
        } else {
            isReady = changed_.wait_until(gate, deadline.When(), ready);
        }
        --waiters;
        return isReady;
    }

  private:
    static int Index(LSyncChange change) { return change == LSyncChange::kLock ? 0 : 1; }

    std::mutex gate_;
    std::condition_variable changed_;
    int32_t waiters_[2] = {};
};

LSyncMonitor& SyncMonitor();

// The calling thread's id as the operating system numbers it; never -1.
int32_t CurrentThreadId();
