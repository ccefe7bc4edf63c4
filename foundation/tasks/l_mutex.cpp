/*
 * A recursive lock whose every state change happens under SyncMonitor's gate, reporting a lock
 * change whenever it becomes free so waiters retest. A zero magic marks an uninitialised lock,
 * which Init, the first lock or ReleaseAll sets up; GlobalMutex refers to XNeverDestroyed storage
 * and is never closed. A thread waiting for another lock while holding GlobalMutex gives up all
 * its global levels and regains both together, and the Locked helpers let the library's other
 * waits do the same.
 */
#include "foundation/tasks/l_mutex.h"

#include "foundation/strings/never_destroyed.h"

namespace {

constinit XNeverDestroyed<LMutex> globalMutexStorage;

constexpr int64_t kMsPerCs = 10;

// Above kMaxScaledCs the time-out means no limit, so Lock's kNoLimitCs never times out; otherwise
// the product is taken in 64 bits, e.g. 150 cs gives a deadline 1500 ms away.
LSyncDeadline DeadlineAfterCs(int32_t timeoutCs)
{
    if (timeoutCs > LMutex::kMaxScaledCs) {
        return LSyncDeadline::Never();
    }
    return LSyncDeadline::AfterMs(int64_t{timeoutCs} * kMsPerCs);
}

} // namespace

constinit LMutex& GlobalMutex = globalMutexStorage.Get();

bool LMutex::IsGlobal() const
{
    return this == &GlobalMutex;
}

void LMutex::Init()
{
    auto gate = SyncMonitor().Enter();
    // GlobalMutex is set up again only while its magic is off, so Init on it never wipes a current
    // holder's owner and count.
    if (!IsGlobal() || magic_ != kMagic) {
        InitLocked();
    }
}

void LMutex::InitLocked()
{
    owner_ = kNoOwner;
    count_ = 0;
    magic_ = kMagic;
}

void LMutex::Close()
{
    if (IsGlobal()) {
        return;
    }
    auto gate = SyncMonitor().Enter();
    if (magic_ == kMagic) {
        magic_ = 0;
        SyncMonitor().Changed(LSyncChange::kLock);
    }
}

bool LMutex::IsFreeForLocked(int32_t thread) const
{
    // An uninitialised lock counts as free, and so does one the thread already owns, which is what
    // makes locking recursive.
    return magic_ != kMagic || count_ == 0 || owner_ == thread;
}

int32_t LMutex::TakeLocked(int32_t thread, int32_t levels)
{
    if (magic_ != kMagic) {
        InitLocked();
    }
    owner_ = thread;
    count_ += levels;
    return count_;
}

int32_t LMutex::ReleaseAllLocked(int32_t thread)
{
    if (magic_ != kMagic || count_ == 0 || owner_ != thread) {
        return 0;
    }
    const int32_t released = count_;
    count_ = 0;
    owner_ = kNoOwner;
    SyncMonitor().Changed(LSyncChange::kLock);
    return released;
}

int32_t LMutex::LockTimeout(int32_t timeoutCs)
{
    const int32_t me = CurrentThreadId();
    LSyncMonitor& monitor = SyncMonitor();
    auto gate = monitor.Enter();
    if (magic_ != kMagic) {
        InitLocked();
    }
    if (IsFreeForLocked(me)) {
        return TakeLocked(me, 1);
    }
    // A time-out of 0 or less only tries: a lock held by another thread yields 0 at once.
    if (timeoutCs <= 0) {
        return 0;
    }
    const LSyncDeadline deadline = DeadlineAfterCs(timeoutCs);
    if (!IsGlobal() && GlobalMutex.magic_ == kMagic && GlobalMutex.count_ > 0 && GlobalMutex.owner_ == me) {
        // Waiting for this lock while holding GlobalMutex: give up GlobalMutex and take both
        // back together, so a holder of this lock that asks for GlobalMutex can go on.
        return WaitGivingUpGlobal(
            gate, deadline, LSyncChange::kLock,
            [&] { return IsFreeForLocked(me) && GlobalMutex.IsFreeForLocked(me); },
            [&](bool bothFree) { return bothFree ? TakeLocked(me, 1) : 0; });
    }
    if (!monitor.WaitUntil(gate, deadline, LSyncChange::kLock, [&] { return IsFreeForLocked(me); })) {
        return 0;
    }
    return TakeLocked(me, 1);
}

int32_t LMutex::Unlock()
{
    auto gate = SyncMonitor().Enter();
    if (magic_ != kMagic || count_ == 0 || owner_ != CurrentThreadId()) {
        return 0;
    }
    --count_;
    // Only the last level frees the lock and wakes lock waiters: after two Locks the first Unlock
    // returns 1, the second returns 0 and notifies.
    if (count_ == 0) {
        owner_ = kNoOwner;
        SyncMonitor().Changed(LSyncChange::kLock);
    }
    return count_;
}

void LMutex::ReleaseAll(int32_t& released)
{
    auto gate = SyncMonitor().Enter();
    if (magic_ != kMagic) {
        InitLocked();
    }
    released = ReleaseAllLocked(CurrentThreadId());
}

void LMutex::Reacquire(int32_t levels)
{
    // Each level is a separate Lock, which may wait without limit while another thread holds the
    // lock.
    for (int32_t i = 0; i < levels; ++i) {
        Lock();
    }
}

int32_t LMutex::UnlockGlobal()
{
    return GlobalMutex.Unlock();
}

bool LMutex::IsInitialised() const
{
    auto gate = SyncMonitor().Enter();
    return magic_ == kMagic;
}

int32_t LMutex::GetOwner() const
{
    auto gate = SyncMonitor().Enter();
    return magic_ == kMagic ? owner_ : kNoOwner;
}

int32_t LMutex::GetCount() const
{
    auto gate = SyncMonitor().Enter();
    return magic_ == kMagic ? count_ : 0;
}

int32_t LMutex::GiveUpGlobalLocked()
{
    return GlobalMutex.ReleaseAllLocked(CurrentThreadId());
}

// Waits under the gate until GlobalMutex is free for this thread, then restores exactly the levels
// given up, e.g. two levels come back as count 2.
void LMutex::TakeBackGlobalLocked(std::unique_lock<std::mutex>& gate, int32_t levels)
{
    if (levels <= 0) {
        return;
    }
    const int32_t me = CurrentThreadId();
    SyncMonitor().WaitUntil(gate, LSyncDeadline::Never(), LSyncChange::kLock,
                            [&] { return GlobalMutex.IsFreeForLocked(me); });
    GlobalMutex.TakeLocked(me, levels);
}
