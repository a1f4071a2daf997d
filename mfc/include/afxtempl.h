// CArray: a growable array that owns its elements.
#pragma once

#include <utility>
#include <vector>

#include "afx.h"

// Wraps a std::vector behind signed INT_PTR indexes, which are not range-checked; element
// references and GetData pointers may go stale once the array grows.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray
{
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_a.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_a.empty(); }
    void SetSize(INT_PTR nNewSize) { m_a.resize(static_cast<size_t>(nNewSize < 0 ? 0 : nNewSize)); }
    void RemoveAll() { m_a.clear(); }
    // Returns the new element's index: adding to three elements gives 3.
    INT_PTR Add(ARG_TYPE element)
    {
        m_a.push_back(element);
        return GetSize() - 1;
    }
    const TYPE& GetAt(INT_PTR i) const { return m_a[static_cast<size_t>(i)]; }
    TYPE& ElementAt(INT_PTR i) { return m_a[static_cast<size_t>(i)]; }
    void SetAt(INT_PTR i, ARG_TYPE element) { m_a[static_cast<size_t>(i)] = element; }
    // Grows the array as needed, like MFC's SetAtGrow.
    void SetAtGrow(INT_PTR i, ARG_TYPE element)
    {
        // Elements between the old end and i are value-initialised: index 5 on a size of 2 makes
        // the size 6 and fills 2 to 4. i must not be negative.
        if (i >= GetSize())
            SetSize(i + 1);
        m_a[static_cast<size_t>(i)] = element;
    }
    const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
    const TYPE* GetData() const { return m_a.data(); }
    TYPE* GetData() { return m_a.data(); }

private:
    std::vector<TYPE> m_a;
};
