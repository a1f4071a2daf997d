// What the built-in controls share: their state in the window's record and
// the font messages.
#include "control.h"

namespace winstand::user
{

void AttachControl(HWND hWnd, std::unique_ptr<ControlData> pData)
{
    WithWnd(hWnd, [&](Wnd& wnd) {
        if (wnd.pControl == nullptr)
            wnd.pControl = std::move(pData);
    });
}

bool HandleControlFont(HWND hWnd, UINT uMsg, WPARAM wParam, LRESULT& lResult)
{
    if (uMsg != WM_SETFONT && uMsg != WM_GETFONT)
        return false;
    lResult = 0;
    return WithControl<ControlData>(hWnd, [&](Wnd&, ControlData& data) {
        if (uMsg == WM_SETFONT)
            data.hFont = reinterpret_cast<HFONT>(wParam);
        else
            lResult = reinterpret_cast<LRESULT>(data.hFont);
    });
}

}  // namespace winstand::user
