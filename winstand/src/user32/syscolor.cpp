// The system colours, as Wine's default scheme has them, and their brushes.
#include <array>

#include "../gdi32/gdi_internal.h"

namespace
{
constexpr std::array<COLORREF, COLOR_MENUBAR + 1> kColors = {
    0xffffff,  // COLOR_SCROLLBAR
    0x956f25,  // COLOR_BACKGROUND
    0xfa9632,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xffffff,  // COLOR_MENU
    0xffffff,  // COLOR_WINDOW
    0x9e9e9e,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0x000000,  // COLOR_CAPTIONTEXT
    0xffffff,  // COLOR_ACTIVEBORDER
    0xffffff,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0xfa9630,  // COLOR_HIGHLIGHT
    0xffffff,  // COLOR_HIGHLIGHTTEXT
    0xf5f5f5,  // COLOR_BTNFACE
    0xa6a6a6,  // COLOR_BTNSHADOW
    0xa6a6a6,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xc8c8c8,  // COLOR_INACTIVECAPTIONTEXT
    0xffffff,  // COLOR_BTNHIGHLIGHT
    0x6a6a6a,  // COLOR_3DDKSHADOW
    0xe3e3e3,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xffffff,  // COLOR_INFOBK
    0xffffff,  // 25, which has no name
    0xe0e0e0,  // COLOR_HOTLIGHT
    0xfa9632,  // COLOR_GRADIENTACTIVECAPTION
    0x808080,  // COLOR_GRADIENTINACTIVECAPTION
    0xfa9630,  // COLOR_MENUHILIGHT
    0xffffff,  // COLOR_MENUBAR
};

bool Named(int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < kColors.size();
}
}  // namespace

DWORD WINAPI GetSysColor(int nIndex)
{
    return Named(nIndex) ? kColors[static_cast<size_t>(nIndex)] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int nIndex)
{
    // Made once, on first use, and kept for the life of the process.
    static const std::array<HBRUSH, kColors.size()> s_brushes = [] {
        std::array<HBRUSH, kColors.size()> brushes{};
        for (size_t i = 0; i < kColors.size(); ++i)
            brushes[i] = winstand::gdi::MakePermanentBrush(kColors[i]);
        return brushes;
    }();
    return Named(nIndex) ? s_brushes[static_cast<size_t>(nIndex)] : nullptr;
}
