#include "platform/core/second_signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<int> programHandlerRuns{0};

void ProgramHandler(int)
{
    ++programHandlerRuns;
}

// The first signal reaches the program's own handler once, which would end the program in order,
// also with the count put in front twice; a second, of the other kind, ends the program by its
// own default action. In a process of its own: the signal handlers are the process's.
TEST(SecondSignalTest, TheFirstSignalReachesTheProgramOnceAndTheSecondEndsIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct sigaction action = {};
            action.sa_handler = &ProgramHandler;
            sigaction(SIGTERM, &action, nullptr);
            sigaction(SIGINT, &action, nullptr);
            EndAtOnceOnSecondSignal(SIGTERM);
            EndAtOnceOnSecondSignal(SIGTERM);
            EndAtOnceOnSecondSignal(SIGINT);
            raise(SIGTERM);
            std::fprintf(stderr, "handled %d\n", programHandlerRuns.load());
            raise(SIGINT);
            std::_Exit(0);
        },
        testing::KilledBySignal(SIGINT), "handled 1");
}

} // namespace
