#include "platform/core/settings_lock_waits.h"

#include "platform/core/internal/signal_chain.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <dlfcn.h>

namespace {

using LockState = std::atomic<uint32_t>;
static_assert(LockState::is_always_lock_free, "the state is changed from signal handlers");

constexpr uint32_t kWaitsEnded = 1;   // the program is ending
constexpr uint32_t kDatabaseHeld = 2; // a lock outlasted a whole wait
// The name every program exports (platform/core/CMakeLists.txt), with the state's layout in it.
constexpr char kStateName[] = "zyl_settings_lock_state_v1";

} // namespace

// The state of this copy; the one the process uses is found by its name.
extern "C" {
[[gnu::visibility("default")]] constinit LockState zyl_settings_lock_state_v1{0};
}

namespace {

// Looked up as the program, or the plug-in, is loaded, before any other code of it runs (the
// priority puts it before every initialiser of ours): dlsym may not run in a signal handler, and
// so every later call, a handler's included, only reads the pointer.
constinit LockState* processState = nullptr;

[[gnu::constructor(101)]] void FindProcessState()
{
    // A plug-in's copy finds the program's state; the program finds its own.
    void* found = dlsym(RTLD_DEFAULT, kStateName);
    processState = found != nullptr ? static_cast<LockState*>(found) : &zyl_settings_lock_state_v1;
}

LockState& ProcessState()
{
    return *processState;
}

HandlersBefore handlersBefore;

void EndWaitsThenPassOn(int signal, siginfo_t* info, void* context)
{
    ProcessState().fetch_or(kWaitsEnded, std::memory_order_relaxed);
    PassSignalOn(handlersBefore, signal, info, context);
}

} // namespace

void SetSettingsLockWaits(bool allowed)
{
    if (allowed) {
        ProcessState().store(0, std::memory_order_relaxed);
    } else {
        ProcessState().fetch_or(kWaitsEnded, std::memory_order_relaxed);
    }
}

bool SettingsLockWaitsAllowed()
{
    return ProcessState().load(std::memory_order_relaxed) == 0;
}

void EndSettingsLockWaitsOnSignal(int signal)
{
    PutHandlerInFront(signal, &EndWaitsThenPassOn, handlersBefore);
}

bool NoteSettingsDatabaseHeldElsewhere()
{
    return (ProcessState().fetch_or(kDatabaseHeld, std::memory_order_relaxed) & kDatabaseHeld) == 0;
}

bool SettingsDatabaseHeldElsewhere()
{
    return (ProcessState().load(std::memory_order_relaxed) & kDatabaseHeld) != 0;
}
