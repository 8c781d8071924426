#pragma once

// The headless desktop: a screen of any size in memory, for tests and the
// picture tool. While a CHeadlessScreen lives, windows are made on it.
// Nothing happens by itself: input arrives only when posted, and time
// passes only while RunFrames asks for ticks, so every run is repeatable.

#include "framework/wnd_backend.h"

#include <deque>
#include <string>
#include <vector>

class CHeadlessScreen : public CWndBackend
{
public:
    // Installs this screen as the framework's backend until it is destroyed
    // (or another is installed over it).
    CHeadlessScreen(int nWidth, int nHeight);
    ~CHeadlessScreen() override;

    // Queue a message for the newest window still open (dropped when none).
    void PostMouseMove(UINT nFlags, int x, int y);
    void PostKeyDown(UINT nVirtKey, UINT nRepCnt = 1, UINT nFlags = 0);
    void PostTimerTick(UINT_PTR nIDEvent);
    // As a user dragging the window's frame: WM_SIZE with the new size.
    void ResizeWindow(int cx, int cy);
    void PostClose();
    void PostMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Handles every queued message, with no time passing. Returns the
    // number handled; stops early when the loop is told to quit.
    int RunUntilIdle();
    // Handles queued messages and lets time run from deadline to deadline
    // until nFrames timer ticks have been handled. Returns the ticks
    // handled: fewer when no timer runs or the loop is told to quit.
    int RunFrames(int nFrames);

    // Whether the loop was told to quit, and with which code.
    bool HasQuit() const { return m_bQuit; }
    int ExitCode() const { return m_nExitCode; }

    // The newest window still open, or null.
    CNativeWindow* TopWindow() const;
    // Its pixels, or null.
    const CBitmap* Screen() const;
    // How many times a window's pixels were put on the screen.
    int PresentCount() const { return m_nPresents; }
    uint64_t Now() const { return m_nNow; }
    // What the last SetClipboardText put there: a clipboard in memory.
    const std::string& Clipboard() const { return m_strClipboard; }

    // CWndBackend
    int GetSystemMetrics(int nIndex) override;
    CNativeWindow* CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR hCursor, HICON hIcon) override;
    void DestroyNativeWindow(CNativeWindow* pWindow) override;
    uint64_t NowMs() override { return m_nNow; }
    bool SetClipboardText(const std::string& strText) override
    {
        m_strClipboard = strText;
        return true;
    }
    bool WaitInput(MSG* pMsg, bool bDeadline, uint64_t nDeadlineMs) override;

private:
    class CHeadlessWindow;

    // Runs the loop until it idles, quits, or nTicks ticks were handled.
    int Pump(int nTicks, bool bTimePasses);

    int m_nWidth;
    int m_nHeight;
    std::vector<CHeadlessWindow*> m_windows; // oldest first
    std::deque<MSG> m_queue;
    uint64_t m_nNow = 0;
    bool m_bTimePasses = false;
    bool m_bQuit = false;
    int m_nExitCode = 0;
    int m_nPresents = 0;
    std::string m_strClipboard;
};
