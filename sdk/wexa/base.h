// Base of the host-facing contract: the COM basics (GUID, HRESULT, IUnknown),
// the wide character type and the calling convention of every interface.
//
// On Windows these are the system's own. On Linux they come from the Win32
// stand-in's headers, which follow the same memory layout.
//
// Threads: the module starts no thread and takes no lock for the host; every
// operation runs on the thread that calls it. The note in brackets beside an
// operation says from where it may be called:
//   [any thread]           at any time, also while other threads call the object;
//   [one at a time]        from any thread, but not while another operation runs
//                          on the same object;
//   [caller's thread, modal]  shows a dialog on the calling thread and returns
//                          when it closes; the thread must be able to run one.
// Reference counts change atomically, so AddRef and Release are [any thread].
#pragma once

#include <cstddef>
#include <cstdint>
#include <unknwn.h>

#ifdef _WIN32
// UTF-16 code unit of every wide text that crosses the interface.
typedef wchar_t WXCHAR;
#define WXCALL STDMETHODCALLTYPE
#else
typedef char16_t WXCHAR;
#define WXCALL
#endif

// The identifier's layout, compared byte for byte across the interface.
static_assert(sizeof(GUID) == 16);
static_assert(offsetof(GUID, Data1) == 0);
static_assert(offsetof(GUID, Data2) == 4);
static_assert(offsetof(GUID, Data3) == 6);
static_assert(offsetof(GUID, Data4) == 8);

// The identifier of an interface, declared beside the interface with
// WX_INTERFACE_ID, so that code that names an interface type finds its
// identifier: IidOf<IProcess> is IID_IProcess.
template <class TInterface>
struct TInterfaceId;
#define WX_INTERFACE_ID(TInterface, iid)         \
    template <>                                  \
    struct TInterfaceId<TInterface>              \
    {                                            \
        static constexpr const IID& value = iid; \
    }
template <class TInterface>
inline constexpr const IID& IidOf = TInterfaceId<TInterface>::value;

WX_INTERFACE_ID(IUnknown, IID_IUnknown);

// Result codes that QueryInterface produces.
inline constexpr HRESULT WX_S_OK = 0;
inline constexpr HRESULT WX_E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT WX_E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
