// wx_dialogshot MODULE LANGID OUTDIR: loads the module like a host, in the
// language LANGID (hexadecimal, e.g. 0407), opens its settings dialog and its
// about box, and writes into OUTDIR what they look like on this desktop:
//   settings.bmp, settings-expanded.bmp, about.bmp   each window as drawn (a
//       BitBlt of the window's own DC: everything it shows, frame included)
//   wider.tsv   every control whose text is wider than the room the control
//       gives it: dialog, control id, class, text width and room in pixels,
//       and the text (UTF-8)
// For the pictures of tools/dialog-pictures.sh; it runs under Wine.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "module/FactorySession.h"

namespace
{

constexpr int k_idExpertToggle = 4004;

struct SShot
{
    std::string sOutDir;
    std::FILE* pWider = nullptr;
    // The steps of the running dialog: which picture comes next.
    std::vector<std::string> steps;
    size_t iStep = 0;
    int iTicks = 0;
    bool bFailed = false;
};

SShot g_shot;

std::string Utf8FromAnsi(const std::string& s)
{
    const int nWide = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(nWide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, wide.data(), nWide);
    const int nUtf8 = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(nUtf8), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, out.data(), nUtf8, nullptr, nullptr);
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}

std::string TextOf(HWND hWnd)
{
    char szText[512] = {};
    GetWindowTextA(hWnd, szText, sizeof szText);
    return szText;
}

std::string ClassOf(HWND hWnd)
{
    char szClass[64] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    return szClass;
}

// A text as drawn: "&x" shows x, "&&" one ampersand.
std::string WithoutPrefixes(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

// Writes the window as its own DC shows it into a 24-bit BMP file.
bool SaveWindow(HWND hWnd, const std::string& sPath)
{
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    const int cx = rc.right - rc.left;
    const int cy = rc.bottom - rc.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = cy;  // bottom-up, as BMP files usually are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    const HDC hdcWindow = GetWindowDC(hWnd);
    const HDC hdcMemory = CreateCompatibleDC(hdcWindow);
    const HBITMAP hBitmap = CreateDIBSection(hdcWindow, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    bool bOk = false;
    if (hdcMemory != nullptr && hBitmap != nullptr)
    {
        const HGDIOBJ hOld = SelectObject(hdcMemory, hBitmap);
        bOk = BitBlt(hdcMemory, 0, 0, cx, cy, hdcWindow, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(hdcMemory, hOld);
    }
    const DWORD cbRow = static_cast<DWORD>((cx * 3 + 3) & ~3);
    const DWORD cbBits = cbRow * static_cast<DWORD>(cy);
    if (bOk)
    {
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info.bmiHeader;
        file.bfSize = file.bfOffBits + cbBits;
        std::FILE* pFile = std::fopen(sPath.c_str(), "wb");
        bOk = pFile != nullptr && std::fwrite(&file, sizeof file, 1, pFile) == 1 &&
              std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, pFile) == 1 &&
              std::fwrite(pBits, 1, cbBits, pFile) == cbBits;
        if (pFile != nullptr)
            bOk = std::fclose(pFile) == 0 && bOk;
    }
    if (hBitmap != nullptr)
        DeleteObject(hBitmap);
    if (hdcMemory != nullptr)
        DeleteDC(hdcMemory);
    ReleaseDC(hWnd, hdcWindow);
    return bOk;
}

// The width of a text in the control's font.
int TextWidth(HWND hCtl, const std::string& s)
{
    const HDC hdc = GetDC(hCtl);
    const HGDIOBJ hOld = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageA(hCtl, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(hdc, s.c_str(), static_cast<int>(s.size()), &size);
    SelectObject(hdc, hOld);
    ReleaseDC(hCtl, hdc);
    return size.cx;
}

// The height of a text broken into lines of the control's width, or 0 for
// one that is drawn on one line.
int WrappedHeight(HWND hCtl, const std::string& s, int cxRoom)
{
    const HDC hdc = GetDC(hCtl);
    const HGDIOBJ hOld = SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageA(hCtl, WM_GETFONT, 0, 0)));
    RECT rc{0, 0, cxRoom, 0};
    DrawTextA(hdc, s.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hdc, hOld);
    ReleaseDC(hCtl, hdc);
    return rc.bottom;
}

void Report(const char* pszDialog, HWND hCtl, const std::string& sClass, int cxText, int cxRoom, const std::string& s)
{
    std::fprintf(g_shot.pWider, "%s\t%d\t%s\t%d\t%d\t%s\n", pszDialog, GetDlgCtrlID(hCtl), sClass.c_str(), cxText,
                 cxRoom, Utf8FromAnsi(s).c_str());
}

// Every shown control of the dialog whose text needs more room than it has.
void MeasureTexts(const char* pszDialog, HWND hDlg)
{
    for (HWND hCtl = GetWindow(hDlg, GW_CHILD); hCtl != nullptr; hCtl = GetWindow(hCtl, GW_HWNDNEXT))
    {
        if (!IsWindowVisible(hCtl))
            continue;
        RECT rc{};
        GetClientRect(hCtl, &rc);
        const std::string sClass = ClassOf(hCtl);
        const auto dwStyle = static_cast<DWORD>(GetWindowLongA(hCtl, GWL_STYLE));
        if (sClass == "ComboBox")
        {
            // The field shows an entry beside the arrow.
            const int cxRoom = static_cast<int>(rc.right) - GetSystemMetrics(SM_CXVSCROLL) - 6;
            const int n = static_cast<int>(SendMessageA(hCtl, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < n; ++i)
            {
                char szEntry[256] = {};
                if (SendMessageA(hCtl, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 256)
                    continue;
                SendMessageA(hCtl, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(szEntry));
                const int cxText = TextWidth(hCtl, szEntry);
                if (cxText > cxRoom)
                    Report(pszDialog, hCtl, sClass, cxText, cxRoom, szEntry);
            }
            continue;
        }
        const std::string sText = WithoutPrefixes(TextOf(hCtl));
        if (sText.empty())
            continue;
        int cxRoom = static_cast<int>(rc.right);
        if (sClass == "Button")
        {
            const DWORD dwType = dwStyle & BS_TYPEMASK;
            if ((dwStyle & BS_PUSHLIKE) != 0 || dwType == BS_PUSHBUTTON || dwType == BS_DEFPUSHBUTTON)
                cxRoom -= 8;  // the button's edges
            else if (dwType == BS_GROUPBOX)
                cxRoom -= 16;  // the frame's corners before and after the text
            else
                cxRoom -= GetSystemMetrics(SM_CXMENUCHECK) + 4;  // the box and the gap after it
        }
        else if (sClass == "Static" && (dwStyle & SS_TYPEMASK) <= SS_RIGHT)
        {
            // A static breaks its text into lines: too wide is too high then.
            const int cyText = WrappedHeight(hCtl, sText, cxRoom);
            const int cyLine = std::max(1, WrappedHeight(hCtl, "X", cxRoom));
            if (cyText > rc.bottom)
                Report(pszDialog, hCtl, sClass, TextWidth(hCtl, sText),
                       cxRoom * std::max(1, static_cast<int>(rc.bottom) / cyLine), sText);
            continue;
        }
        const int cxText = TextWidth(hCtl, sText);
        if (cxText > cxRoom)
            Report(pszDialog, hCtl, sClass, cxText, cxRoom, sText);
    }
}

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    if (ClassOf(hWnd) == "#32770" && IsWindowVisible(hWnd) && IsWindowEnabled(hWnd))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void Click(HWND hCtl)
{
    SendMessageA(hCtl, BM_CLICK, 0, 0);
}

// Each tick: the first waits for the dialog, the next ones let it paint,
// then a step runs: "settings" and "about" are pictures of the dialog as it
// opened, "settings-expanded" follows a click on the expert toggle, and the
// last step closes the dialog.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    HWND hDlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&hDlg));
    if (hDlg == nullptr || g_shot.iStep >= g_shot.steps.size())
        return;
    if (++g_shot.iTicks < 4)
    {
        RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    }
    g_shot.iTicks = 0;
    const std::string sStep = g_shot.steps[g_shot.iStep++];
    if (sStep == "close")
    {
        Click(GetDlgItem(hDlg, GetDlgItem(hDlg, IDCANCEL) != nullptr ? IDCANCEL : IDOK));
        return;
    }
    if (!SaveWindow(hDlg, g_shot.sOutDir + "\\" + sStep + ".bmp"))
    {
        std::fprintf(stderr, "wx_dialogshot: %s: the picture could not be written\n", sStep.c_str());
        g_shot.bFailed = true;
    }
    MeasureTexts(sStep.c_str(), hDlg);
    if (sStep == "settings")
        Click(GetDlgItem(hDlg, k_idExpertToggle));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fputs("usage: wx_dialogshot MODULE LANGID OUTDIR\n", stderr);
        return 2;
    }
    g_shot.sOutDir = argv[3];
    const auto wLangId = static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 16));
    g_shot.pWider = std::fopen((g_shot.sOutDir + "\\wider.tsv").c_str(), "w");
    if (g_shot.pWider == nullptr)
    {
        std::fprintf(stderr, "wx_dialogshot: %s: cannot write there\n", argv[3]);
        return 1;
    }
    CFactorySession session;
    std::string sError;
    if (!session.Start(argv[1], wLangId, sError))
    {
        std::fprintf(stderr, "wx_dialogshot: %s\n", sError.c_str());
        return 1;
    }
    auto pConfigurable = session.Query<IConfigurable>(IID_IConfigurable);
    auto pVendor = session.Query<IVendorInfo>(IID_IVendorInfo);
    if (!pConfigurable || !pVendor)
    {
        std::fputs("wx_dialogshot: the factory lacks its dialogs\n", stderr);
        return 1;
    }
    const UINT_PTR uTimer = SetTimer(nullptr, 0, 50, &OnTimer);
    g_shot.steps = {"settings", "settings-expanded", "close"};
    pConfigurable->Configure();
    g_shot.steps = {"about", "close"};
    g_shot.iStep = 0;
    pVendor->ShowAboutBox();
    KillTimer(nullptr, uTimer);
    std::fclose(g_shot.pWider);
    return g_shot.bFailed ? 1 : 0;
}
