#pragma once

// Our window framework: the application object, the window with its
// handlers, window classes, the timer and the message loop. It knows nothing
// of the desktop it runs on; a backend (wnd_backend.h) makes the windows,
// shows their pixels and brings their input.
//
// Everything runs on one thread. Messages reach a window one at a time, from
// the loop or through SendMessage; a timer tick is made when the loop finds
// the timer due, never while another message is being handled.

#include "framework/wnd_types.h"
#include "gfx/gdi.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

// Messages (the numbers are the customary ones).
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005; // lParam: the new client size, as PointToLParam(CPoint(cx, cy))
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102; // wParam: a character typed, as its Unicode code point
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;

// Key-state bits of a mouse move.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;

// Virtual-key codes. Digits are '0'..'9' (48..57), letters 'A'..'Z' (65..90)
// whatever Shift or Caps Lock say.
constexpr UINT VK_BACK = 8; // Backspace
constexpr UINT VK_TAB = 9;
constexpr UINT VK_RETURN = 13;
constexpr UINT VK_ESCAPE = 27;
constexpr UINT VK_SPACE = 32;
constexpr UINT VK_PRIOR = 33; // Page Up
constexpr UINT VK_NEXT = 34;  // Page Down
constexpr UINT VK_HOME = 36;
constexpr UINT VK_UP = 38;
constexpr UINT VK_DOWN = 40;
constexpr UINT VK_SNAPSHOT = 44; // Print
constexpr UINT VK_INSERT = 45;
constexpr UINT VK_NUMPAD0 = 96; // keypad digits are VK_NUMPAD0 + digit
constexpr UINT VK_F1 = 112;     // function keys are VK_F1 + number - 1
constexpr UINT VK_F11 = 122;
constexpr UINT VK_F12 = 123;
constexpr UINT VK_DIVIDE = 111; // the keypad's '/'
// The punctuation keys of the main keyboard, by the customary codes.
constexpr UINT VK_OEM_PLUS = 187;   // the = and + key
constexpr UINT VK_OEM_COMMA = 188;  // the , key
constexpr UINT VK_OEM_MINUS = 189;  // the - and _ key
constexpr UINT VK_OEM_PERIOD = 190; // the . key
constexpr UINT VK_OEM_2 = 0xBF;     // the / key
constexpr UINT VK_OEM_4 = 0xDB;     // the [ key
constexpr UINT VK_OEM_6 = 0xDD;     // the ] key

// Bit of a key-down's flags: the key was already down (an auto-repeat).
constexpr UINT KF_REPEAT = 0x4000;
// Bit of a key-down's flags: a Ctrl key was held (Ctrl+C copies the view).
constexpr UINT KF_CONTROL = 0x0200;
// Bit of a key-down's flags: a Shift key was held (Shift+G the group
// before, Shift+V the far side).
constexpr UINT KF_SHIFT = 0x0400;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// The largest a window can usefully be: the width and the height of the
// largest screen of the desktop.
constexpr int SM_CXMAXTRACK = 59;
constexpr int SM_CYMAXTRACK = 60;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

constexpr DWORD WS_POPUP = 0x80000000;            // no frame: the full-screen window
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000; // title bar and frame, resizable

// A position left to the desktop.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// System colours, as class backgrounds take them: the index plus one.
constexpr int COLOR_MENU = 4;

// Standard cursor shapes.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_CROSS = 32515;

class CWindowDC;
struct CWndClass;

// How a message's two parameters carry what the handlers take. A point
// keeps both coordinates whole (32 bits each).
LPARAM PointToLParam(CPoint pt);
CPoint PointFromLParam(LPARAM lParam);
// A key-down's repeat count (low 16 bits) and flags (high 16 bits).
LPARAM KeyToLParam(UINT nRepCnt, UINT nFlags);

// The colour of a system colour index (COLOR_MENU); black for others.
COLORREF GetSysColor(int nIndex);

// SM_CXSCREEN, SM_CYSCREEN, SM_CXMAXTRACK or SM_CYMAXTRACK of the desktop;
// 0 when there is no desktop.
int GetSystemMetrics(int nIndex);

// Registers a window class and returns its name. A class registered while
// an application runs is that application's and ends with it, as its icons
// do; one registered with no application running stays for the rest of the
// run. Registering the same values again gives the same name; a name is
// never given to two classes.
LPCTSTR RegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon);

// Why the last window creation failed, in words for the user ("" if none).
const char* GetLastWndError();

// Milliseconds of the running backend's clock from any fixed origin: the
// desktop's clock, or the screen in memory's, which moves with its ticks;
// 0 with no backend.
uint64_t GetTickCount64();

// Ends the message loop: Run returns nExitCode.
void PostQuitMessage(int nExitCode);

class CWnd
{
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Makes the window through the backend and handles WM_CREATE before
    // returning. Returns false, with GetLastWndError saying why, when the
    // class is unknown, the size is below one pixel, the backend cannot
    // make the window, or OnCreate returns -1 (the window is then destroyed
    // again, OnDestroy included).
    bool CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight);
    // As CreateEx, but draws into nForeignId, a window another program made
    // and keeps (a screen saver's), at that window's size; its size changes
    // arrive as WM_SIZE. Fails when the backend cannot reach such a window.
    bool CreateInForeignWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, uint64_t nForeignId);
    // Destroys the window: WM_DESTROY is handled, its timers stop and no
    // message reaches it any more. Destroying the application's main window
    // ends the message loop. Returns false when there is no window.
    bool DestroyWindow();

    HWND GetSafeHwnd() const { return m_hWnd; }

    // Returns whether the window was visible before.
    bool ShowWindow(int nCmdShow);
    // Puts the window's pixels on the screen now.
    void UpdateWindow();
    // (0, 0, width, height); empty when there is no window.
    void GetClientRect(CRect* pRect) const;

    // Covers the whole screen without a frame, or leaves full screen for a
    // framed, resizable window of cxWindowed x cyWindowed. The new size
    // arrives later as WM_SIZE. Returns false, changing nothing, when the
    // backend cannot (a foreign window is its owner's to size).
    bool SetFullScreen(bool bFullScreen, int cxWindowed, int cyWindowed);
    bool IsFullScreen() const;

    // The window's one device context: what is drawn or copied into it
    // becomes the window's pixels, and reaches the screen when the handler
    // that drew returns. Null when there is no window.
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    // Starts (or restarts) the timer nIDEvent: one WM_TIMER every nElapse
    // milliseconds (at least 1), late ticks coalescing into one. Any
    // identifier, 0 included, is valid; returns nIDEvent, or 0 when there is
    // no window.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    bool KillTimer(UINT_PTR nIDEvent);

    // Text the desktop shows over the window's pixels, never in them, and
    // shows again with them whenever they reach the screen; backends that
    // draw no text keep it unseen. The help stays while strHelp is not empty
    // (lines; a tab parts a line's two columns); a note of one line goes by
    // itself nMs milliseconds from now, bError shows it as an error. Either
    // reaches the screen when the handler that set it returns.
    void SetHelpOverlay(const std::string& strHelp);
    void ShowNote(const std::string& strNote, bool bError, UINT nMs);
    void ShowNote(const char* pszNote, bool bError, UINT nMs);
    // The status, lines at the top-left, shown while it is not empty.
    void SetStatusOverlay(const char* pszStatus);

    // The window text, which a framed window shows as its title.
    void SetWindowText(const char* pszText);
    std::string GetWindowText() const;
    // The note, the status line and the title keep room for lines of
    // kOverlayLineRoom bytes from the window's creation, so that a frame
    // that changes them, as a frame that names a new figure does, takes no
    // memory.
    static constexpr size_t kOverlayLineRoom = 320;

    // Puts the text on the desktop's clipboard; false where the backend
    // has none.
    bool SetClipboardText(const std::string& strText);

    // Hands the message to WindowProc now; returns its result (0 when there
    // is no window).
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    // Routes a message to its handler; others get DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default handling: WM_CLOSE destroys the window, the rest do nothing.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Handlers. Each base version is the default handling, so an override
    // ends by calling it. Return -1 from OnCreate to refuse the window.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    // The window's pixels have the new size already when this is called.
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A character typed: the text a key (with Shift, or the keyboard's
    // layout) writes, after that key's WM_KEYDOWN. Backends that take no
    // text send none.
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnClose();

public:
    HWND m_hWnd;

private:
    friend class CWindowDC;
    friend struct CWndFramework;

    // The common part of the two ways of creating: takes pNative, gives it
    // its pixels and handles WM_CREATE.
    bool AttachNative(CNativeWindow* pNative, CREATESTRUCT& cs, const CWndClass* pClass);
    // Gives the window's pixels the size a WM_SIZE brings.
    void ResizePixels(int cx, int cy);

    std::unique_ptr<CWindowDC> m_pWindowDC;
    bool m_bDrawn; // drawn into since the last present
    bool m_bDestroying;
};

struct CWndClass;

class CWinApp
{
public:
    // The application object registers itself as the running application.
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Makes the main window; returns false to end at once.
    virtual bool InitInstance();
    // The message loop: returns the exit code once the main window is
    // destroyed, or -1 when the backend has no more input to give (as the
    // headless one does when its queue runs dry).
    virtual int Run();

    HCURSOR LoadStandardCursor(int nIdc) const;
    // An icon from a 32x32 and a 16x16 picture (either may be null), pixels
    // 0xAARRGGBB, row-major, top row first. The application keeps it.
    HICON CreateIcon(const uint32_t* pArgb32, const uint32_t* pArgb16);

    static CWinApp* GetApp();

    CWnd* m_pMainWnd;

private:
    friend struct CWndFramework;

    std::vector<std::unique_ptr<CIcon>> m_icons;
    std::list<CWndClass> m_classes; // a list keeps the names where they are
};

// Starts the running application: InitInstance, then Run. Returns the exit
// code, 1 when there is no application or InitInstance fails.
int RunWinApp();

// A window's device context: draws into the window's pixels while the
// window exists, and nowhere after.
class CWindowDC : public CDC
{
public:
    explicit CWindowDC(CWnd* pWnd) : m_pWnd(pWnd) {}

protected:
    CBitmap* Target() const override;

private:
    CWnd* m_pWnd;
};
