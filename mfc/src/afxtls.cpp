// The per-thread records: one per thread that used the module, all in one
// list, so that the unload frees the records of threads that are still alive.
#include <afxtls.h>

#include <windows.h>

#include <new>

#include "threadkey.h"

namespace
{
// Kinds of per-thread object in one module: the library's own and the
// module's few.
constexpr int k_nMaxKinds = 8;

struct SThreadRecord
{
    SThreadRecord* pPrev = nullptr;
    SThreadRecord* pNext = nullptr;
    const AFX_THREAD_SLOT_TYPE* apTypes[k_nMaxKinds] = {};
    void* apValues[k_nMaxKinds] = {};
    int nKinds = 0;
    // Set while the objects go: what their destructors ask for is not made again.
    bool bEnding = false;
};

// Frees the objects in the reverse order of their making, then the record.
void FreeRecord(SThreadRecord* pRecord)
{
    pRecord->bEnding = true;
    for (int i = pRecord->nKinds; i-- > 0;)
    {
        void* pValue = pRecord->apValues[i];
        pRecord->apValues[i] = nullptr;
        if (pValue != nullptr)
            pRecord->apTypes[i]->pfnDelete(pValue);
    }
    delete pRecord;
}

class CThreadRecords
{
public:
    // At load: the slot and the lock.
    CThreadRecords()
    {
        afx::CreateListLock();
        InterlockedExchange(&m_lOpen, afx::CreateThreadKey(&OnThreadEnd) ? 1 : 0);
    }

    // At unload: gives the slot back, so that no thread's end reaches the
    // module any more, then frees every record left.
    ~CThreadRecords()
    {
        afx::LockList();
        InterlockedExchange(&m_lOpen, 0);
        afx::DeleteThreadKey();
        SThreadRecord* pRecord = m_pFirst;
        m_pFirst = nullptr;
        afx::UnlockList();
        for (SThreadRecord* p = pRecord; p != nullptr; p = p->pNext)
            p->bEnding = true;
        while (pRecord != nullptr)
        {
            SThreadRecord* pNext = pRecord->pNext;
            FreeRecord(pRecord);
            pRecord = pNext;
        }
        afx::DeleteListLock();
    }

    CThreadRecords(const CThreadRecords&) = delete;
    CThreadRecords& operator=(const CThreadRecords&) = delete;

    void* Object(const AFX_THREAD_SLOT_TYPE& type, bool bMake)
    {
        if (InterlockedCompareExchange(&m_lOpen, 0, 0) == 0)
            return nullptr;
        auto* pRecord = static_cast<SThreadRecord*>(afx::GetThreadValue());
        if (pRecord == nullptr)
        {
            if (!bMake)
                return nullptr;
            pRecord = MakeRecord();
            if (pRecord == nullptr)
                return nullptr;
        }
        for (int i = 0; i < pRecord->nKinds; ++i)
        {
            if (pRecord->apTypes[i] == &type)
                return pRecord->apValues[i];
        }
        if (!bMake || pRecord->bEnding || pRecord->nKinds == k_nMaxKinds)
            return nullptr;
        void* pValue = type.pfnNew();
        if (pValue == nullptr)
            return nullptr;
        pRecord->apTypes[pRecord->nKinds] = &type;
        pRecord->apValues[pRecord->nKinds] = pValue;
        ++pRecord->nKinds;
        return pValue;
    }

    int Count()
    {
        afx::LockList();
        int n = 0;
        for (SThreadRecord* p = m_pFirst; p != nullptr; p = p->pNext)
            ++n;
        afx::UnlockList();
        return n;
    }

    // The end of a thread that holds a record (pthread has cleared the
    // slot already, Windows has not).
    static void OnThreadEnd(void* pValue);

private:
    SThreadRecord* MakeRecord()
    {
        auto* pRecord = new (std::nothrow) SThreadRecord();
        if (pRecord == nullptr)
            return nullptr;
        if (!afx::SetThreadValue(pRecord))
        {
            delete pRecord;
            return nullptr;
        }
        afx::LockList();
        pRecord->pNext = m_pFirst;
        if (m_pFirst != nullptr)
            m_pFirst->pPrev = pRecord;
        m_pFirst = pRecord;
        afx::UnlockList();
        return pRecord;
    }

    // Takes the record out of the list; false when it is not there any more
    // (the unload has taken it, and frees it). Compares addresses only: a
    // record that is gone is never read.
    bool Unlink(const SThreadRecord* pRecord)
    {
        afx::LockList();
        SThreadRecord* p = m_pFirst;
        while (p != nullptr && p != pRecord)
            p = p->pNext;
        if (p != nullptr)
        {
            (p->pPrev != nullptr ? p->pPrev->pNext : m_pFirst) = p->pNext;
            if (p->pNext != nullptr)
                p->pNext->pPrev = p->pPrev;
        }
        afx::UnlockList();
        return p != nullptr;
    }

    // Set at load and cleared at unload, through interlocked operations.
    LONG m_lOpen = 0;
    SThreadRecord* m_pFirst = nullptr;
};

CThreadRecords g_threadRecords;

void CThreadRecords::OnThreadEnd(void* pValue)
{
    auto* pRecord = static_cast<SThreadRecord*>(pValue);
    if (!g_threadRecords.Unlink(pRecord))
        return;
    // The record stays the thread's while its objects go, so that their
    // destructors find the rest and make nothing new.
    pRecord->bEnding = true;
    afx::SetThreadValue(pRecord);
    FreeRecord(pRecord);
    afx::SetThreadValue(nullptr);
}
}  // namespace

void* AfxGetThreadObject(const AFX_THREAD_SLOT_TYPE& type)
{
    return g_threadRecords.Object(type, true);
}

void* AfxPeekThreadObject(const AFX_THREAD_SLOT_TYPE& type)
{
    return g_threadRecords.Object(type, false);
}

void AfxTermThread()
{
    if (void* pRecord = afx::GetThreadValue())
        CThreadRecords::OnThreadEnd(pRecord);
}

int AfxThreadRecordCount()
{
    return g_threadRecords.Count();
}
