// TickCadence: when the ticks of a periodic window timer fall. Ticks are due on absolute
// deadlines, start + n x period, so the time a tick's work takes does not push the next one back
// (a timer re-armed after each tick's work loses that time on every tick). A tick that ends past
// its successor's deadline has outlasted its period: the deadlines it missed are skipped, not
// queued, and the timer waits for the event queue to run before it arms again (Resume).
// Times are microseconds of one monotonic clock; the caller reads it.
#pragma once

#include <cstdint>

class TickCadence
{
  public:
    // The first tick is due one period after `nowUs`.
    void Start(int64_t nowUs, int64_t periodUs);
    int64_t PeriodUs() const { return periodUs_; }
    // The deadline of the next tick.
    int64_t DueUs() const { return dueUs_; }

    // A tick that began for DueUs() ended at `endUs`. Moves on to the next deadline; answers
    // true when the tick outlasted its period, so that the event queue must run first.
    bool Finish(int64_t endUs);
    // The event queue ran; the next tick is due on the first deadline after `nowUs`.
    void Resume(int64_t nowUs);

  private:
    // The first deadline on the grid after `nowUs`.
    void SkipTo(int64_t nowUs);

    int64_t periodUs_ = 1;
    int64_t dueUs_ = 0;
};
