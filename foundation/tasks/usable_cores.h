#pragma once
// The cores this process may use, which is what a pool of threads should be sized by rather than
// the cores of the machine: a program started under `taskset`, or in a container with a CPU limit,
// would otherwise start a thread for each core it cannot have, and its threads would take turns
// on the few it has.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The cores the calling thread may run on (its affinity), fewer where the process's cgroup allows
// it less CPU time than that; at least 1.
int32_t UsableCores();

// The cores the process's cgroup and the cgroups above it allow (cgroup v2 `cpu.max`), the
// tightest of them; none where no quota is set or the cgroup cannot be read.
std::optional<int32_t> CgroupQuotaCores();

// The same for the cgroup `cgroup` ("/a/b" as /proc/self/cgroup names it, "/" for the root) of a
// unified hierarchy mounted at `mountPoint`.
std::optional<int32_t> CgroupQuotaCores(const std::string& mountPoint, std::string cgroup);

// The cores a `cpu.max` text ("quota period" in microseconds) allows: the quota over the period
// rounded up, as a quota of one and a half cores keeps two of them busy; none for "max" (no
// quota) and for a text that is not two such numbers.
std::optional<int32_t> CoresOfCpuMax(std::string_view text);
