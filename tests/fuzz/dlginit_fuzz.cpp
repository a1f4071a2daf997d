// libFuzzer target: dialog init data (RT_DLGINIT) of any bytes, run on a
// window with a combo box (id 10) and a list box (id 11), as CDialog runs
// its template's data. Nothing may be read past the data's end, and the
// boxes take only whole, NUL-terminated texts.
#include <afxwin.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
class CInitTarget
{
public:
    CInitTarget()
    {
        HWND hWnd = ::CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
        m_wnd.Attach(hWnd);
        ::CreateWindowExA(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 80, hWnd,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(10)), nullptr, nullptr);
        ::CreateWindowExA(0, "ListBox", "", WS_CHILD, 0, 0, 100, 80, hWnd,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(11)), nullptr, nullptr);
    }

    void Run(const uint8_t* data, size_t size)
    {
        m_wnd.SendDlgItemMessage(10, CB_RESETCONTENT);
        m_wnd.SendDlgItemMessage(11, LB_RESETCONTENT);
        // A copy of exactly the input's size, so that a read past it faults.
        std::vector<uint8_t> bytes(data, data + size);
        m_wnd.ExecuteDlgInit(bytes.data(), static_cast<DWORD>(bytes.size()));
    }

private:
    CWnd m_wnd;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CInitTarget* s_pTarget = new CInitTarget();
    s_pTarget->Run(data, size);
    return 0;
}
