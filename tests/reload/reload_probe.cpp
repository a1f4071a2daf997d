// A small module that links the class library and makes windows and their
// objects on the calling thread, so that tests can unload it while those
// threads hold per-thread records of it.
#include <afxtls.h>
#include <afxwin.h>

#ifdef _WIN32
#define WX_PROBE_EXPORT extern "C" __declspec(dllexport)
#else
#define WX_PROBE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Makes a hidden window and a temporary object for it and one for the
// desktop; returns the window, which the caller destroys (or not).
WX_PROBE_EXPORT HWND WxProbeMakeWindow()
{
    HWND hWnd = ::CreateWindowExA(0, "Static", "probe", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
    if (hWnd == nullptr)
        return nullptr;
    if (CWnd::FromHandle(hWnd) == nullptr || CWnd::FromHandle(::GetDesktopWindow()) == nullptr)
    {
        ::DestroyWindow(hWnd);
        return nullptr;
    }
    return hWnd;
}

// The number of threads that hold a record of this module.
WX_PROBE_EXPORT int WxProbeThreadRecords()
{
    return AfxThreadRecordCount();
}
