// Helpers for the window manager's tests: a window class whose procedure
// records the messages it receives, and RAII for windows.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest
{

struct Message
{
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};

// The messages that windows of the recording class received, in order.
std::vector<Message>& Log();
// Only the messages of one kind, as the windows that got them.
std::vector<HWND> WindowsThatGot(UINT uMsg);
// Called by the recording procedure before it records; may set a result and
// return true to answer the message itself.
using Hook = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;
void SetHook(Hook hook);

// The name of a class (registered once per process) whose procedure records
// every message and then passes it to DefWindowProcA.
const char* RecordingClass();

// Destroys its window when it goes.
class Window
{
public:
    explicit Window(HWND hWnd = nullptr) : m_hWnd(hWnd) {}
    ~Window() { Reset(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    Window(Window&& other) noexcept : m_hWnd(other.m_hWnd) { other.m_hWnd = nullptr; }
    Window& operator=(Window&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_hWnd = other.m_hWnd;
            other.m_hWnd = nullptr;
        }
        return *this;
    }
    HWND Get() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    void Reset()
    {
        if (m_hWnd != nullptr && IsWindow(m_hWnd))
            DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }

private:
    HWND m_hWnd;
};

// A top-level popup window of the recording class.
HWND MakeTopLevel(const char* pszText = "", DWORD dwStyle = WS_POPUP);
// A child window of the given class.
HWND MakeChild(HWND hParent, const char* pszClass, const char* pszText = "", int id = 0, DWORD dwStyle = 0);

// A window's text read through a buffer large enough for all of it.
std::string TextOf(HWND hWnd);

}  // namespace wintest
