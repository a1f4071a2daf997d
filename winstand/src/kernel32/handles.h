// Tables of open handles: each handle names one object of the stand-in, which lives as
// long as the handle is open or an operation on it is running. Handle values are never
// reused within a process, so a closed or made-up handle is always recognised as invalid.
// Windows is not so strict: it gives a closed handle's value to the next handle opened,
// so a use after the close may reach another object there.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace winstand
{

// Next handle value, shared by every kind of handle: multiples of 4, as on Windows.
uintptr_t NextHandleValue();

template <class T>
class CHandleTable
{
public:
    uintptr_t Insert(std::shared_ptr<T> pObject)
    {
        const uintptr_t uValue = NextHandleValue();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_objects.emplace(uValue, std::move(pObject));
        return uValue;
    }

    std::shared_ptr<T> Find(uintptr_t uValue) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_objects.find(uValue);
        return it == m_objects.end() ? nullptr : it->second;
    }

    // Takes the object out of the table; it ends when the last running operation on it does.
    std::shared_ptr<T> Remove(uintptr_t uValue)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_objects.find(uValue);
        if (it == m_objects.end())
            return nullptr;
        std::shared_ptr<T> pObject = std::move(it->second);
        m_objects.erase(it);
        return pObject;
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<T>> m_objects;
};

// The table of one kind of handle, made on first use and never destroyed, so that handles
// closed by other static objects at process exit still find it.
template <class T>
CHandleTable<T>& HandleTableOf()
{
    static CHandleTable<T>* const s_pTable = new CHandleTable<T>();
    return *s_pTable;
}

}  // namespace winstand
