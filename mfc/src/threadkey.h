// The platform's part of the per-thread records: one thread slot for the
// module, a lock for the list of records, and the report of a thread's end.
// The build picks threadkey_win32.cpp or threadkey_posix.cpp.
#pragma once

namespace afx
{
// Called on a thread that ends with the record it held in the slot.
using PFN_THREAD_END = void (*)(void* pRecord);

// Takes the slot; pfnThreadEnd runs on each thread that ends holding a
// value. False when the platform has no slot left.
bool CreateThreadKey(PFN_THREAD_END pfnThreadEnd);
// Gives the slot back; no end report runs for it afterwards.
void DeleteThreadKey();
void* GetThreadValue();
bool SetThreadValue(void* pValue);

// The lock of the list of records. Not recursive.
void CreateListLock();
void DeleteListLock();
void LockList();
void UnlockList();
}  // namespace afx
