#pragma once

// What the window framework asks of the desktop it runs on. One backend is
// installed at a time; it makes the native windows, shows their pixels,
// tells the time and brings the user's input as messages. The timers and
// the dispatching stay in the framework, so every backend ticks alike.

#include "platform/wnd.h"

#include <cstdint>
#include <string>
#include <vector>

// One picture of an icon: nSize x nSize pixels 0xAARRGGBB, row-major, top
// row first.
struct CIconImage
{
    int nSize = 0;
    std::vector<uint32_t> argb;
};

class CIcon
{
public:
    std::vector<CIconImage> m_images; // largest first

    // The largest picture, or null when there is none.
    const CIconImage* Largest() const { return m_images.empty() ? nullptr : &m_images.front(); }
};

// A message waiting for a window.
struct MSG
{
    CWnd* pWnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A window as the backend made it. The framework owns the pixels; the
// backend shows them.
class CNativeWindow
{
public:
    CNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs) : m_pOwner(pOwner), m_cs(cs) {}
    virtual ~CNativeWindow() = default;
    CNativeWindow(const CNativeWindow&) = delete;
    CNativeWindow& operator=(const CNativeWindow&) = delete;

    virtual void Show(bool bShow) = 0;
    // Puts m_screen on the user's screen.
    virtual void Present() = 0;

    CWnd* m_pOwner;
    CREATESTRUCT m_cs;     // lpszClass and lpszName are not kept
    std::string m_strText; // the window text
    HCURSOR m_hCursor = 0;
    HICON m_hIcon = nullptr;
    bool m_bVisible = false;
    CBitmap m_screen; // the window's pixels, cs.cx x cs.cy
};

class CWndBackend
{
public:
    virtual ~CWndBackend() = default;

    // SM_CXSCREEN or SM_CYSCREEN; 0 when unknown.
    virtual int GetSystemMetrics(int nIndex) = 0;
    // A native window for pOwner with the position, size, text, cursor and
    // icon given; null with SetLastWndError called when it cannot be made.
    virtual CNativeWindow* CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR hCursor, HICON hIcon) = 0;
    // Closes the window and forgets every message still waiting for it.
    virtual void DestroyNativeWindow(CNativeWindow* pWindow) = 0;

    // Milliseconds from any fixed origin.
    virtual uint64_t NowMs() = 0;
    // Takes the next input message, waiting for one until nDeadlineMs when
    // bDeadline is set, else as long as it takes. Returns false when the
    // deadline has come with no input, or when no input will ever come.
    virtual bool WaitInput(MSG* pMsg, bool bDeadline, uint64_t nDeadlineMs) = 0;
};

// Installs the backend the framework runs on (null for none) and returns
// the one installed before.
CWndBackend* SetWndBackend(CWndBackend* pBackend);
CWndBackend* GetWndBackend();

void SetLastWndError(const char* pszError);
void SetLastWndError(const std::string& strError);

// One turn of the message loop: handles the next message or timer tick and
// then shows what it drew. Idle when nothing is waiting and time cannot
// bring a tick; Quit (pMsg holds WM_QUIT and the exit code in wParam) after
// PostQuitMessage.
enum class EPumpResult
{
    Handled,
    Idle,
    Quit
};
EPumpResult PumpMessage(MSG* pMsg);
