#include "foundation/tasks/usable_cores.h"

#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// A unified hierarchy in a folder, shaped as a service manager shapes one: each cgroup a folder,
// holding the cpu.max it was given. The root has none, as a real root has none.
struct CgroupLimit
{
    const char* cgroup;
    const char* cpuMax;
};
constexpr CgroupLimit kHierarchy[] = {
    {"system.slice", "400000 100000\n"},
    {"system.slice/player.service", "200000 100000\n"},
    {"system.slice/player.service/decoder", "max 100000\n"},
    {"user.slice", "100000 100000\n"},
    {"user.slice/user-1000.slice", "300000 100000\n"},
    {"user.slice/user-1000.slice/session-2.scope", "max 100000\n"},
    {"init.scope", "max 100000\n"},
};

void MakeHierarchy(const std::filesystem::path& mount)
{
    for (const CgroupLimit& limit : kHierarchy) {
        std::filesystem::create_directories(mount / limit.cgroup);
        std::ofstream(mount / limit.cgroup / "cpu.max") << limit.cpuMax;
    }
    // A cgroup without the cpu controller has no cpu.max of its own.
    std::filesystem::create_directories(mount / "machine.slice/vm.scope");
}

TEST(UsableCoresTest, TheTightestCpuMaxFromTheCgroupUpToTheRootCounts)
{
    const TempFolder mount("zyl_cgroup");
    MakeHierarchy(mount.Path());
    struct Case
    {
        const char* cgroup;
        std::optional<int32_t> cores;
    };
    const Case cases[] = {
        {"/", std::nullopt},
        {"/system.slice", 4},
        // Tighter below than above.
        {"/system.slice/player.service", 2},
        // No quota of its own: the ones above still hold.
        {"/system.slice/player.service/decoder", 2},
        // Tighter above than below: the nearest quota is not the one that counts.
        {"/user.slice/user-1000.slice", 1},
        {"/user.slice/user-1000.slice/session-2.scope", 1},
        {"/init.scope", std::nullopt},
        {"/machine.slice/vm.scope", std::nullopt},
        // Gone since /proc/self/cgroup named it: the cgroups above still hold.
        {"/system.slice/gone.service", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CgroupQuotaCores(mount.Path().string(), c.cgroup), c.cores) << c.cgroup;
}

} // namespace
