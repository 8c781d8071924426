// PLATFORM: headless — a desktop in memory. Windows are pixel buffers; input
//   is what the caller posts; time is a counter that moves only while the
//   caller asks for timer ticks. Used by the tests and by vexlor-snap.
// LIMITATIONS: nothing is ever seen by a person; the screen is only as big
//   as the caller says; input goes to the newest window; a window resizes
//   only when the caller says (ResizeWindow) or full screen is switched,
//   and no other program's window can be drawn into; the help and the
//   notes over a window are kept in its overlay for the caller to read,
//   never drawn.
// DEPENDENCIES: none beyond the framework itself.

#include "platform/headless/headless.h"

#include "base/verify.h"
#include "framework/wnd.h"

#include <algorithm>
#include <memory>

class CHeadlessScreen::CHeadlessWindow : public CNativeWindow
{
public:
    CHeadlessWindow(CHeadlessScreen* pScreen, CWnd* pOwner, const CREATESTRUCT& cs)
        : CNativeWindow(pOwner, cs), m_pScreen(pScreen)
    {}

    void Show(bool) override {}
    void Present() override { ++m_pScreen->m_nPresents; }

    // As a desktop does, the new size comes back later, as a message.
    bool SetFullScreen(bool bFullScreen, int cxWindowed, int cyWindowed) override
    {
        m_bFullScreen = bFullScreen;
        const int cx = bFullScreen ? m_pScreen->m_nWidth : cxWindowed;
        const int cy = bFullScreen ? m_pScreen->m_nHeight : cyWindowed;
        m_pScreen->m_queue.push_back(MSG{m_pOwner, WM_SIZE, 0, PointToLParam(CPoint(cx, cy))});
        return true;
    }

private:
    CHeadlessScreen* m_pScreen;
};

CHeadlessScreen::CHeadlessScreen(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    InstallWndBackend(this);
}

CHeadlessScreen::~CHeadlessScreen()
{
    // The windows' objects live on; they must not keep a screen that is gone.
    while (!m_windows.empty())
        m_windows.back()->m_pOwner->DestroyWindow();
    RemoveWndBackend(this);
}

void CHeadlessScreen::PostMouseMove(UINT nFlags, int x, int y)
{
    PostMessage(WM_MOUSEMOVE, nFlags, PointToLParam(CPoint(x, y)));
}

void CHeadlessScreen::PostKeyDown(UINT nVirtKey, UINT nRepCnt, UINT nFlags)
{
    PostMessage(WM_KEYDOWN, nVirtKey, KeyToLParam(nRepCnt, nFlags));
}

void CHeadlessScreen::ResizeWindow(int cx, int cy)
{
    PostMessage(WM_SIZE, 0, PointToLParam(CPoint(cx, cy)));
}

void CHeadlessScreen::PostTimerTick(UINT_PTR nIDEvent)
{
    PostMessage(WM_TIMER, nIDEvent, 0);
}

void CHeadlessScreen::PostClose()
{
    PostMessage(WM_CLOSE, 0, 0);
}

void CHeadlessScreen::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CNativeWindow* pTop = TopWindow())
        m_queue.push_back(MSG{pTop->m_pOwner, message, wParam, lParam});
}

int CHeadlessScreen::RunUntilIdle()
{
    return Pump(-1, false);
}

int CHeadlessScreen::RunFrames(int nFrames)
{
    return nFrames > 0 ? Pump(nFrames, true) : 0;
}

int CHeadlessScreen::Pump(int nTicks, bool bTimePasses)
{
    m_bTimePasses = bTimePasses;
    int nHandled = 0;
    int nTicksHandled = 0;
    MSG msg;
    while (nTicks < 0 || nTicksHandled < nTicks) {
        EPumpResult result = PumpMessage(&msg);
        if (result == EPumpResult::Idle)
            break;
        if (result == EPumpResult::Quit) {
            m_bQuit = true;
            m_nExitCode = static_cast<int>(msg.wParam);
            break;
        }
        ++nHandled;
        if (msg.message == WM_TIMER)
            ++nTicksHandled;
    }
    m_bTimePasses = false;
    return nTicks < 0 ? nHandled : nTicksHandled;
}

CNativeWindow* CHeadlessScreen::TopWindow() const
{
    return m_windows.empty() ? nullptr : m_windows.back();
}

const CBitmap* CHeadlessScreen::Screen() const
{
    CNativeWindow* pTop = TopWindow();
    return pTop != nullptr ? &pTop->m_screen : nullptr;
}

int CHeadlessScreen::GetSystemMetrics(int nIndex)
{
    // The one screen is the largest.
    switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXMAXTRACK:
        return m_nWidth;
    case SM_CYSCREEN:
    case SM_CYMAXTRACK:
        return m_nHeight;
    default:
        return 0;
    }
}

CNativeWindow* CHeadlessScreen::CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR, HICON)
{
    auto pWindow = std::make_unique<CHeadlessWindow>(this, pOwner, cs);
    pWindow->m_bFullScreen = (cs.style & WS_POPUP) != 0;
    m_windows.push_back(pWindow.get());
    return pWindow.release();
}

void CHeadlessScreen::DestroyNativeWindow(CNativeWindow* pWindow)
{
    VEXLOR_VERIFY(pWindow->m_pBackend == this, "a screen closes only the windows it made");
    CWnd* pOwner = pWindow->m_pOwner;
    m_queue.erase(
        std::remove_if(m_queue.begin(), m_queue.end(), [pOwner](const MSG& msg) { return msg.pWnd == pOwner; }),
        m_queue.end());
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), pWindow), m_windows.end());
    delete pWindow;
}

bool CHeadlessScreen::WaitInput(MSG* pMsg, bool bDeadline, uint64_t nDeadlineMs)
{
    if (!m_queue.empty()) {
        *pMsg = m_queue.front();
        m_queue.pop_front();
        return true;
    }
    if (bDeadline && m_bTimePasses && nDeadlineMs > m_nNow)
        m_nNow = nDeadlineMs;
    return false;
}
