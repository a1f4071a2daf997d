// Handle values for every kind of handle.
#include "handles.h"

#include <atomic>

namespace winstand
{

uintptr_t NextHandleValue()
{
    static std::atomic<uintptr_t> s_uNext{1};
    return s_uNext.fetch_add(1, std::memory_order_relaxed) * 4;
}

}  // namespace winstand
