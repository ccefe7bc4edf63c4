#include "foundation/tasks/usable_cores.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

TEST(UsableCoresTest, CpuMaxTextsGiveTheirQuotaInWholeCoresRoundedUp)
{
    struct Case
    {
        std::string_view text;
        std::optional<int32_t> cores;
    };
    const Case cases[] = {
        // As the kernel writes them, with their line end.
        {"max 100000\n", std::nullopt},
        {"200000 100000\n", 2},
        {"100000 100000", 1},
        {"150000 100000", 2},
        {"250000 100000", 3},
        {"1000 100000", 1},
        {"50000 50000", 1},
        {"800000 100000", 8},
        {"9223372036854775807 1", 2147483647},
        // What no cgroup writes.
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"max", std::nullopt},
        {"200000", std::nullopt},
        {"200000 ", std::nullopt},
        {" 100000", std::nullopt},
        {"200000 0", std::nullopt},
        {"0 100000", std::nullopt},
        {"-200000 100000", std::nullopt},
        {"200000 -100000", std::nullopt},
        {"max max", std::nullopt},
        {"200000 max", std::nullopt},
        {"2e5 100000", std::nullopt},
        {"200000  100000", std::nullopt},
        {"200000 100000 1", std::nullopt},
        {"200000\t100000", std::nullopt},
        {"99999999999999999999 100000", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoresOfCpuMax(c.text), c.cores) << '"' << c.text << '"';
}

} // namespace
