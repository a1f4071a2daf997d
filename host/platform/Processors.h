// How many processors this process may run on: what -j defaults to.
#pragma once

#include <optional>
#include <string>

// The processors of the process's affinity, fewer when a cgroup's CPU quota
// (cgroup v2 cpu.max) of its own or a parent group allows less; at least 1.
int UsableProcessors();

// The processors a cgroup v2 cpu.max line allows ("200000 100000": 2;
// "150000 100000": 2, rounded up), nothing for "max ..." or a line that is
// none.
std::optional<int> ProcessorsOfCpuMax(const std::string& sCpuMax);
