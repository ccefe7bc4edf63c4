#pragma once
// What runs the sound feeder's passes. In the program it is a thread of its own that runs a pass
// whenever it is woken and at least once a period, so that the sound ring is topped up as the
// device plays it, however long the GUI thread is busy; tests put in a runner that runs a pass on
// their own thread when they wake it, so that the device and the feeding move step by step.
//
// Threads: Start, Wake and Stop are called by the feeder's owner (the GUI thread); the pass and
// the finish run on the runner's thread, one at a time, and throw nothing: that thread has no
// one to hand an exception to. The owner never waits on them without
// bound: Stop waits for the finish only as long as it is told, and a thread that has not finished
// by then is left to finish alone, keeping what its functions hold alive until it does.

#include "foundation/tasks/thread_starter.h"

#include <chrono>
#include <functional>
#include <memory>

class LFeederRunner
{
  public:
    virtual ~LFeederRunner() = default;

    // Runs pass from now on until Stop, then finish once. False when the runner cannot run (its
    // thread could not start): nothing runs then.
    virtual bool Start(std::function<void()> pass, std::function<void()> finish) = 0;
    // A pass should run soon: a command waits, or the device needs sound.
    virtual void Wake() = 0;
    // Ends the passes and waits, at most `limit`, for the finish to return. True when it has; no
    // pass runs after that. False when the runner's thread was left to end alone.
    virtual bool Stop(std::chrono::milliseconds limit) = 0;
};

using FeederRunnerFactory = std::function<std::unique_ptr<LFeederRunner>()>;

// The program's runner: a thread named "sound feeder" that runs a pass when woken and every
// 10 ms, which keeps well ahead of any device that holds more than that.
std::unique_ptr<LFeederRunner> MakeFeederThread();
// The same with threads started by `start`.
std::unique_ptr<LFeederRunner> MakeFeederThreadStartedBy(ThreadStarter start);
// A runner without a thread: Start and each Wake run a pass at once on the caller's thread, and
// Stop runs the finish there.
std::unique_ptr<LFeederRunner> MakeInlineFeeder();
