#include "platform/core/settings_lock_waits.h"
#include "platform/core/test_support/processes_at_once.h"

#include <atomic>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// What the program's own handler saw when it ran: 0 not run, 1 waits already off, 2 still on.
std::atomic<int> handlerSaw{0};

void ProgramHandler(int)
{
    handlerSaw = handlerSaw == 0 && !SettingsLockWaitsAllowed() ? 1 : 2;
}

// The program's handler only wakes its main loop; a GUI thread sitting in a wait for the database
// would see the signal after the wait. So the switch goes off inside the signal, before the
// program's handler, which still runs once, as it did. Each case in a child: the signal handlers
// are the process's.
TEST(SettingsLockWaitsTest, ASignalTurnsTheWaitsOffBeforeTheProgramsHandlerRuns)
{
    EXPECT_TRUE(RunInChild([] {
        struct sigaction action = {};
        action.sa_handler = &ProgramHandler;
        sigaction(SIGTERM, &action, nullptr);
        EndSettingsLockWaitsOnSignal(SIGTERM);
        // Twice: still passed on once, not to itself.
        EndSettingsLockWaitsOnSignal(SIGTERM);
        const bool allowedBefore = SettingsLockWaitsAllowed();
        raise(SIGTERM);
        return allowedBefore && !SettingsLockWaitsAllowed() && handlerSaw == 1;
    }));
}

// A signal the program does not handle ends it as before; an ignored one stays ignored.
TEST(SettingsLockWaitsTest, ASignalWithoutAHandlerIsLeftAlone)
{
    EXPECT_TRUE(RunInChild([] {
        signal(SIGUSR1, SIG_IGN);
        EndSettingsLockWaitsOnSignal(SIGUSR1);
        EndSettingsLockWaitsOnSignal(SIGUSR2);
        struct sigaction ignored = {};
        struct sigaction untouched = {};
        sigaction(SIGUSR1, nullptr, &ignored);
        sigaction(SIGUSR2, nullptr, &untouched);
        raise(SIGUSR1);
        return ignored.sa_handler == SIG_IGN && untouched.sa_handler == SIG_DFL && SettingsLockWaitsAllowed();
    }));
}

} // namespace
