#include "foundation/tasks/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The line of the unified (v2) hierarchy in /proc/self/cgroup: "0::/path".
constexpr std::string_view kUnifiedLine = "0::";

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::optional<int64_t> PositiveNumber(std::string_view text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

int32_t AffinityCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return CPU_COUNT(&cores);
    // More cores than a set holds: the machine's count is all there is to go by.
    return static_cast<int32_t>(std::thread::hardware_concurrency());
}

// Where the unified hierarchy is mounted, empty when it is not.
std::string UnifiedMountPoint()
{
    std::istringstream mounts(ReadWholeFile("/proc/self/mounts"));
    std::string device;
    std::string point;
    std::string type;
    std::string rest;
    while (mounts >> device >> point >> type && std::getline(mounts, rest)) {
        if (type == "cgroup2")
            return point;
    }
    return {};
}

// The process's cgroup in the unified hierarchy ("/" for its root), empty when it has none.
std::string UnifiedCgroup()
{
    std::istringstream lines(ReadWholeFile("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(kUnifiedLine))
            return line.substr(kUnifiedLine.size());
    }
    return {};
}

} // namespace

std::optional<int32_t> CoresOfCpuMax(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    const size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    // "max", no quota, is no number either.
    const std::optional<int64_t> quota = PositiveNumber(text.substr(0, space));
    const std::optional<int64_t> period = PositiveNumber(text.substr(space + 1));
    if (!quota || !period)
        return std::nullopt;
    const int64_t cores = *quota / *period + (*quota % *period != 0 ? 1 : 0);
    return static_cast<int32_t>(std::min<int64_t>(cores, std::numeric_limits<int32_t>::max()));
}

std::optional<int32_t> CgroupQuotaCores()
{
    const std::string mount = UnifiedMountPoint();
    const std::string cgroup = UnifiedCgroup();
    if (mount.empty() || cgroup.empty())
        return std::nullopt;
    return CgroupQuotaCores(mount, cgroup);
}

std::optional<int32_t> CgroupQuotaCores(const std::string& mountPoint, std::string cgroup)
{
    // A cgroup's quota holds for every cgroup under it: the tightest on the way up counts.
    std::optional<int32_t> tightest;
    for (;;) {
        const std::optional<int32_t> cores = CoresOfCpuMax(ReadWholeFile(mountPoint + cgroup + "/cpu.max"));
        if (cores && (!tightest || *cores < *tightest))
            tightest = cores;
        const size_t slash = cgroup.find_last_of('/');
        if (slash == std::string::npos || cgroup.size() == 1)
            return tightest;
        cgroup.resize(std::max<size_t>(slash, 1));
    }
}

int32_t UsableCores()
{
    const int32_t cores =
        std::min(AffinityCores(), CgroupQuotaCores().value_or(std::numeric_limits<int32_t>::max()));
    return std::max(cores, 1);
}
