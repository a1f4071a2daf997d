/*
 * Works out a processor count from the CPU affinity of the process and, outside Windows, from
 * cgroup v2 quotas. UsableProcessors starts from the affinity count and lets CgroupProcessors only
 * lower it. That helper walks from the process's own group up to the root and hands each cpu.max
 * line it can read to ProcessorsOfCpuMax, keeping the smallest answer. A source that cannot be
 * read or parsed sets no limit.
 */
#include "platform/Processors.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>

#include <bitset>
#else
#include <sched.h>
#endif

namespace
{

// The whole text must be one number: "max", an empty text, trailing characters and overflow all
// fail.
bool ParseLong(std::string_view s, long long& nValue)
{
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), nValue);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

#ifndef _WIN32
// The smallest quota of the process's cgroup and its parents; nothing when
// none is set (or there is no cgroup v2).
std::optional<int> CgroupProcessors()
{
    std::ifstream self("/proc/self/cgroup");
    std::string sLine;
    std::string sGroup;
    // The cgroup v2 entry looks like "0::/a/b"; dropping three characters leaves the path with its
    // leading slash.
    while (std::getline(self, sLine))
        if (sLine.rfind("0::", 0) == 0)
            sGroup = sLine.substr(3);
    if (sGroup.empty() || sGroup[0] != '/')
        return std::nullopt;
    std::optional<int> iLeast;
    for (std::filesystem::path group = sGroup;; group = group.parent_path())
    {
        // relative_path drops the leading slash; joining an absolute path would replace
        // "/sys/fs/cgroup" instead of extending it.
        std::ifstream cpuMax(std::filesystem::path("/sys/fs/cgroup") / group.relative_path() / "cpu.max");
        std::string sMax;
        if (cpuMax && std::getline(cpuMax, sMax))
            if (const std::optional<int> iQuota = ProcessorsOfCpuMax(sMax))
                iLeast = std::min(iLeast.value_or(*iQuota), *iQuota);
        // Tested after the read so that the root group is looked at too; the parent of "/" is "/"
        // again, so the loop would not end without it.
        if (group == group.root_path())
            break;
    }
    return iLeast;
}
#endif

}  // namespace

std::optional<int> ProcessorsOfCpuMax(const std::string& sCpuMax)
{
    std::string_view s(sCpuMax);
    while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
        s.remove_suffix(1);
    const size_t iSpace = s.find(' ');
    long long nQuota = 0;
    long long nPeriod = 0;
    if (iSpace == std::string_view::npos || !ParseLong(s.substr(0, iSpace), nQuota) ||
        !ParseLong(s.substr(iSpace + 1), nPeriod) || nQuota <= 0 || nPeriod <= 0)
        return std::nullopt;
    // Rounds up: 150000 over 100000 is 249999 / 100000 = 2. The cap keeps the value within int.
    return static_cast<int>(std::min<long long>((nQuota + nPeriod - 1) / nPeriod, 4096));
}

int UsableProcessors()
{
#ifdef _WIN32
    DWORD_PTR dwProcess = 0;
    DWORD_PTR dwSystem = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &dwProcess, &dwSystem) || dwProcess == 0)
        return 1;
    return static_cast<int>(std::bitset<sizeof(DWORD_PTR) * 8>(dwProcess).count());
#else
    int iCount = 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        iCount = std::max(CPU_COUNT(&set), 1);
    // A quota above the affinity count changes nothing, and the result stays at least 1.
    if (const std::optional<int> iQuota = CgroupProcessors())
        iCount = std::min(iCount, std::max(*iQuota, 1));
    return iCount;
#endif
}
