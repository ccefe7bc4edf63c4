#pragma once
// What runs the sound feeder's passes. In the program it is a thread of its own that runs a pass
// whenever it is woken and at least once a period, so that the sound ring is topped up as the
// device plays it, however long the GUI thread is busy; tests put in a runner that runs a pass on
// their own thread when they wake it, so that the device and the feeding move step by step.
//
// Threads: Start, Wake and Stop are called by the feeder's owner (the GUI thread); the pass runs
// on the runner's thread, never two at once, and never after Stop returned.

#include <functional>
#include <memory>

class LFeederRunner
{
  public:
    virtual ~LFeederRunner() = default;

    // Runs pass from now on until Stop; a runner runs one pass at a time.
    virtual void Start(std::function<void()> pass) = 0;
    // A pass should run soon: a command waits, or the device needs sound.
    virtual void Wake() = 0;
    // No pass runs once this returns.
    virtual void Stop() = 0;
};

using FeederRunnerFactory = std::function<std::unique_ptr<LFeederRunner>()>;

// The program's runner: a thread named "sound feeder" that runs a pass when woken and every
// 10 ms, which keeps well ahead of any device that holds more than that.
std::unique_ptr<LFeederRunner> MakeFeederThread();
