#include "platform/wx/cadence_timer_gtk.h"

#include "platform/ui/ui_environment.h"
#include "platform/wx/glib_callback_wx.h"

#include <glib.h>

#include <utility>

namespace {

constexpr int64_t kMicrosecondsPerMs = 1000;
constexpr gint64 kNoDeadline = -1;
// Below the toolkit's resizes and paints (G_PRIORITY_HIGH_IDLE + 10 and + 20) and every event,
// level with the toolkit's own idle work: the queue has run when this comes.
constexpr gint kQueueRanPriority = G_PRIORITY_LOW;

struct DeadlineSource
{
    GSource source;
    CadenceTimer* timer;
};

} // namespace

CadenceTimer::CadenceTimer(UiTimerTarget& target, uint32_t id, std::function<void()> killedInTick)
    : target_(target), id_(id), killedInTick_(std::move(killedInTick))
{
    static GSourceFuncs funcs = {nullptr, nullptr, &CadenceTimer::Dispatch, nullptr, nullptr, nullptr};
    deadline_ = g_source_new(&funcs, sizeof(DeadlineSource));
    reinterpret_cast<DeadlineSource*>(deadline_)->timer = this;
    g_source_set_priority(deadline_, G_PRIORITY_DEFAULT);
    g_source_set_ready_time(deadline_, kNoDeadline);
    g_source_attach(deadline_, nullptr);
}

CadenceTimer::~CadenceTimer()
{
    CancelWaitForQueue();
    g_source_destroy(deadline_);
    g_source_unref(deadline_);
}

bool CadenceTimer::Start(int32_t periodMs)
{
    if (periodMs <= 0)
        return false;
    CancelWaitForQueue();
    running_ = true;
    ++starts_;
    cadence_.Start(g_get_monotonic_time(), int64_t{periodMs} * kMicrosecondsPerMs);
    ArmAtDeadline();
    return true;
}

void CadenceTimer::Stop()
{
    running_ = false;
    CancelWaitForQueue();
    g_source_set_ready_time(deadline_, kNoDeadline);
}

int CadenceTimer::Dispatch(_GSource* source, int (*)(void*), void*)
{
    reinterpret_cast<DeadlineSource*>(source)->timer->Tick();
    return G_SOURCE_CONTINUE;
}

void CadenceTimer::Tick()
{
    // A guard: a stopped timer is not dispatched. Its owner stops it only to kill it, and frees
    // it with its source at once (a destroyed source is skipped even when the loop found it due
    // earlier in the same turn), or, killed inside its own tick, when that tick returns, which
    // the loop never dispatches again meanwhile.
    if (!running_)
        return;
    // Not due again until this tick says when.
    g_source_set_ready_time(deadline_, kNoDeadline);
    const uint64_t start = starts_;
    ticking_ = true;
    // A tick that threw has ended as any other: the toolkit's own timers tick on after a throw.
    RunForGlib([this] { target_.OnTimer(id_); });
    ticking_ = false;
    // The target may have killed the timer from its tick, and may be gone since: the owner frees
    // the timer now, so this is the last touch of it.
    if (!running_) {
        const std::function<void()> killed = std::move(killedInTick_);
        killed();
        return;
    }
    if (starts_ != start)
        return;
    if (!cadence_.Finish(g_get_monotonic_time())) {
        ArmAtDeadline();
        return;
    }
    waitForQueue_ = g_idle_add_full(kQueueRanPriority, &CadenceTimer::QueueRan, this, nullptr);
}

int CadenceTimer::QueueRan(void* data)
{
    auto* timer = static_cast<CadenceTimer*>(data);
    timer->waitForQueue_ = 0;
    timer->cadence_.Resume(g_get_monotonic_time());
    timer->ArmAtDeadline();
    return G_SOURCE_REMOVE;
}

void CadenceTimer::ArmAtDeadline()
{
    g_source_set_ready_time(deadline_, cadence_.DueUs());
}

void CadenceTimer::CancelWaitForQueue()
{
    if (waitForQueue_ != 0)
        g_source_remove(waitForQueue_);
    waitForQueue_ = 0;
}
