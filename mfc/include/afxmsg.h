// Message maps: each window class lists the messages it handles in a
// constant table (BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP) that names its
// base class's table. CWnd's dispatch searches the object's table, then its
// bases' tables, and calls the first entry that matches; a message that no
// entry handles goes to the window's default procedure.
//
// An entry holds one function per handler: an instance of a template made
// for the handler's member function pointer, which unpacks the message's
// parameters for the handler's signature and calls it on the object. The
// macros check each handler's signature at compile time.
//
// Reflected messages: a control's notification (WM_COMMAND) and its
// WM_CTLCOLOR* that the parent receives go first to the control's own
// permanent object, whose ON_CONTROL_REFLECT and ON_WM_CTLCOLOR_REFLECT
// entries may answer them in the parent's place.
#pragma once

#include <windows.h>

#include <type_traits>

class CWnd;
class CDC;

// The message number of reflected messages: the original message plus this.
constexpr UINT WM_REFLECT_BASE = 0xBC00;
// The one entry message of every WM_CTLCOLOR* kind; the handler learns the
// kind (CTLCOLOR_STATIC and the like) from its nCtlColor argument.
constexpr UINT WM_CTLCOLOR = 0x0019;

// Calls the entry's handler on pTarget; false when the handler leaves the
// message unanswered (then the search goes on to the default).
using AFX_PMSG_CALL = BOOL (*)(CWnd* pTarget, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;
    // Notification code of WM_COMMAND entries (BN_CLICKED and the like).
    UINT nCode;
    // Control id range of WM_COMMAND entries.
    UINT nID;
    UINT nLastID;
    AFX_PMSG_CALL pfnCall;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The handle's temporary CDC, for the handlers that take one (defined with
// the GDI classes).
CDC* AfxDCFromHandle(HDC hDC);

namespace afx
{
template <class TMember>
struct SMemberOf;
template <class TClass, class TFunction>
struct SMemberOf<TFunction TClass::*>
{
    using Class = TClass;
    using Function = TFunction;
};
template <auto pmf>
using ClassOf = typename SMemberOf<decltype(pmf)>::Class;
template <auto pmf, class TFunction>
concept HandlerOf = std::is_same_v<typename SMemberOf<decltype(pmf)>::Function, TFunction>;

template <auto pmf>
ClassOf<pmf>* Target(CWnd* pWnd)
{
    return static_cast<ClassOf<pmf>*>(pWnd);
}

// void OnXxx(): commands, notifications, WM_DESTROY.
template <auto pmf>
requires HandlerOf<pmf, void()> BOOL Call_v(CWnd* pWnd, UINT, WPARAM, LPARAM, LRESULT* pResult)
{
    (Target<pmf>(pWnd)->*pmf)();
    *pResult = 0;
    return TRUE;
}

// void OnSize(UINT nType, int cx, int cy).
template <auto pmf>
requires HandlerOf<pmf, void(UINT, int, int)> BOOL Call_v_u_ii(CWnd* pWnd, UINT, WPARAM wParam, LPARAM lParam,
                                                               LRESULT* pResult)
{
    (Target<pmf>(pWnd)->*pmf)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    *pResult = 0;
    return TRUE;
}

// BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message).
template <auto pmf>
requires HandlerOf<pmf, BOOL(CWnd*, UINT, UINT)> BOOL Call_b_W_uu(CWnd* pWnd, UINT, WPARAM wParam, LPARAM lParam,
                                                                  LRESULT* pResult);

// BOOL OnEraseBkgnd(CDC* pDC).
template <auto pmf>
requires HandlerOf<pmf, BOOL(CDC*)> BOOL Call_b_D(CWnd* pWnd, UINT, WPARAM wParam, LPARAM, LRESULT* pResult)
{
    *pResult = (Target<pmf>(pWnd)->*pmf)(AfxDCFromHandle(reinterpret_cast<HDC>(wParam)));
    return TRUE;
}

// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), the parent's.
template <auto pmf>
requires HandlerOf<pmf, HBRUSH(CDC*, CWnd*, UINT)> BOOL Call_h_DWu(CWnd* pWnd, UINT message, WPARAM wParam,
                                                                   LPARAM lParam, LRESULT* pResult);

// HBRUSH CtlColor(CDC* pDC, UINT nCtlColor), the control's, reflected: a
// null brush leaves the message to the parent. The reflection passes the
// kind of WM_CTLCOLOR* in lParam.
template <auto pmf>
requires HandlerOf<pmf, HBRUSH(CDC*, UINT)> BOOL Call_h_Du(CWnd* pWnd, UINT, WPARAM wParam, LPARAM lParam,
                                                           LRESULT* pResult)
{
    HBRUSH hBrush =
        (Target<pmf>(pWnd)->*pmf)(AfxDCFromHandle(reinterpret_cast<HDC>(wParam)), static_cast<UINT>(lParam));
    *pResult = reinterpret_cast<LRESULT>(hBrush);
    return hBrush != nullptr;
}
}  // namespace afx

// In the class's declaration.
#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const              \
    {                                                              \
        return GetThisMessageMap();                                \
    }                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                \
    {                                                              \
        using ThisClass = theClass;                                \
        using TheBaseClass = baseClass;                            \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>); \
        static constexpr AFX_MSGMAP_ENTRY s_messageEntries[] = {
#define END_MESSAGE_MAP()                                                                                \
    {                                                                                                    \
        0, 0, 0, 0, nullptr                                                                              \
    }                                                                                                    \
    }                                                                                                    \
    ;                                                                                                    \
    static constexpr AFX_MSGMAP s_messageMap = {&TheBaseClass::GetThisMessageMap, &s_messageEntries[0]}; \
    return &s_messageMap;                                                                                \
    }

#define ON_COMMAND(id, memberFxn) {WM_COMMAND, 0, (id), (id), &afx::Call_v<memberFxn>},
#define ON_CONTROL(wNotifyCode, id, memberFxn) {WM_COMMAND, (wNotifyCode), (id), (id), &afx::Call_v<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, (wNotifyCode), 0, 0, &afx::Call_v<memberFxn>},

#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &afx::Call_v<&ThisClass::OnDestroy>},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, 0, &afx::Call_v_u_ii<&ThisClass::OnSize>},
#define ON_WM_SETCURSOR() {WM_SETCURSOR, 0, 0, 0, &afx::Call_b_W_uu<&ThisClass::OnSetCursor>},
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, 0, &afx::Call_b_D<&ThisClass::OnEraseBkgnd>},
#define ON_WM_CTLCOLOR() {WM_CTLCOLOR, 0, 0, 0, &afx::Call_h_DWu<&ThisClass::OnCtlColor>},
#define ON_WM_CTLCOLOR_REFLECT() {WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, &afx::Call_h_Du<&ThisClass::CtlColor>},
