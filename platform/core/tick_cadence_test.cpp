#include "platform/core/tick_cadence.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int64_t kPeriod = 10000;
constexpr int64_t kStart = 1000000;

struct FinishCase
{
    const char* name;
    int64_t workUs; // how long the tick took, from its deadline
    bool outlasted;
    int64_t nextDueUs; // from the first tick's deadline
};

TEST(TickCadenceTest, TheNextDeadlineFollowsTheGridWhateverTheTickTook)
{
    const FinishCase cases[] = {
        {"no work", 0, false, kPeriod},
        {"most of the period", kPeriod - 1, false, kPeriod},
        {"exactly the period", kPeriod, true, 2 * kPeriod},
        {"a little more", kPeriod + 1, true, 2 * kPeriod},
        {"thirty periods and a half", 30 * kPeriod + kPeriod / 2, true, 31 * kPeriod},
    };
    for (const FinishCase& c : cases) {
        TickCadence cadence;
        cadence.Start(kStart, kPeriod);
        const int64_t first = cadence.DueUs();
        EXPECT_EQ(first, kStart + kPeriod) << c.name;
        EXPECT_EQ(cadence.Finish(first + c.workUs), c.outlasted) << c.name;
        EXPECT_EQ(cadence.DueUs() - first, c.nextDueUs) << c.name;
    }
}

TEST(TickCadenceTest, TicksThatFitKeepTheirDeadlinesAbsolute)
{
    TickCadence cadence;
    cadence.Start(kStart, kPeriod);
    // Each tick starts late by a varying amount and works for most of what is left: no drift.
    for (int64_t n = 1; n <= 100; ++n) {
        const int64_t due = cadence.DueUs();
        EXPECT_EQ(due, kStart + n * kPeriod);
        EXPECT_FALSE(cadence.Finish(due + (n % 9) * kPeriod / 10));
    }
}

TEST(TickCadenceTest, ResumingAfterTheQueueRanSkipsTheDeadlinesItTookAsWell)
{
    TickCadence cadence;
    cadence.Start(kStart, kPeriod);
    const int64_t first = cadence.DueUs();
    ASSERT_TRUE(cadence.Finish(first + 3 * kPeriod + 5)); // next due first + 4 periods
    cadence.Resume(first + 3 * kPeriod + 7);              // the queue was quick
    EXPECT_EQ(cadence.DueUs(), first + 4 * kPeriod);
    cadence.Resume(first + 6 * kPeriod); // the queue took two more deadlines
    EXPECT_EQ(cadence.DueUs(), first + 7 * kPeriod);
}

} // namespace
