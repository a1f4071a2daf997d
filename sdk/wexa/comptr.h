// For hosts: owns one reference on an interface and gives it back at the end
// of scope. Not part of the binary contract; a convenience over it.
#pragma once

#include <utility>

#include "base.h"

template <class TInterface>
class TComPtr
{
public:
    TComPtr() = default;
    ~TComPtr() { Reset(); }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    TComPtr(TComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    TComPtr& operator=(TComPtr&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }

    TInterface* Get() const { return m_p; }
    TInterface* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Out-pointer for an operation that hands out a reference.
    TInterface** Put()
    {
        Reset();
        return &m_p;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }
    void Reset()
    {
        if (m_p != nullptr)
            std::exchange(m_p, nullptr)->Release();
    }

    // Asks any interface of an object for another one.
    template <class TOther>
    static TComPtr Query(TOther* pFrom, const IID& iid)
    {
        TComPtr result;
        if (pFrom != nullptr && pFrom->QueryInterface(iid, result.PutVoid()) != WX_S_OK)
            result.m_p = nullptr;
        return result;
    }

private:
    TInterface* m_p = nullptr;
};
