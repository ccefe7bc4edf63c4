// CadenceTimer: the window timer of the wx backend, on the toolkit's main loop (GLib). Its ticks
// fall on absolute deadlines (TickCadence), and a tick that outlasts its period holds the next one
// back until the main loop has nothing of higher priority to do: the pending input, resizes,
// paints and other timers of every window run first, also those of a modal dialog's loop. A timer
// re-armed from the end of each tick, as the toolkit's own is, loses the tick's work on every
// period, and one that is due again as soon as a long tick ends shares each turn of the loop with
// one event only, while paints, whose priority is below, never come.
//
// GUI thread only. Ticks fire inside nested main loops too, never inside the same timer's tick.
#pragma once

#include "platform/core/tick_cadence.h"

#include <cstdint>
#include <functional>

class UiTimerTarget;
struct _GSource;

class CadenceTimer
{
  public:
    // `killedInTick` runs when a tick returns with the timer stopped from inside it, so that the
    // owner frees it then: the timer touches nothing of its own after that call.
    CadenceTimer(UiTimerTarget& target, uint32_t id, std::function<void()> killedInTick);
    ~CadenceTimer();
    CadenceTimer(const CadenceTimer&) = delete;
    CadenceTimer& operator=(const CadenceTimer&) = delete;

    // (Re)starts the ticks: the first one period from now.
    bool Start(int32_t periodMs);
    void Stop();
    bool IsRunning() const { return running_; }
    // Inside its target's OnTimer: the timer must outlive that call.
    bool IsTicking() const { return ticking_; }

  private:
    static int Dispatch(_GSource* source, int (*callback)(void*), void* data);
    static int QueueRan(void* data);
    void Tick();
    void ArmAtDeadline();
    void CancelWaitForQueue();

    UiTimerTarget& target_;
    uint32_t id_;
    std::function<void()> killedInTick_;
    TickCadence cadence_;
    _GSource* deadline_ = nullptr;
    // While set, a tick outlasted its period and the next waits for the queue to run.
    unsigned waitForQueue_ = 0;
    bool running_ = false;
    bool ticking_ = false;
    // Counts starts, so that a tick sees whether its target restarted the timer meanwhile.
    uint64_t starts_ = 0;
};
