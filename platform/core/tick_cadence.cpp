/*
 * Keeps a fixed-period schedule in microseconds: Start sets the first due time, Finish and Resume
 * move it, and SkipTo jumps past missed periods.
 */
#include "platform/core/tick_cadence.h"

#include <algorithm>

void TickCadence::Start(int64_t nowUs, int64_t periodUs)
{
    periodUs_ = std::max<int64_t>(periodUs, 1);
    dueUs_ = nowUs + periodUs_;
}

bool TickCadence::Finish(int64_t endUs)
{
    dueUs_ += periodUs_;
    if (endUs < dueUs_)
        return false;
    SkipTo(endUs);
    return true;
}

void TickCadence::Resume(int64_t nowUs)
{
    if (nowUs >= dueUs_)
        SkipTo(nowUs);
}

void TickCadence::SkipTo(int64_t nowUs)
{
    // Example: due 100, period 10, now 125 gives 100 + 3 * 10 = 130.
    dueUs_ += ((nowUs - dueUs_) / periodUs_ + 1) * periodUs_;
}
