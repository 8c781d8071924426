// PLATFORM: sdl — the Linux desktop (X11 or Wayland) through SDL2. On X11
//   a window's pixels live in two shared-memory images of the backend's
//   own, drawn into in turn (sdl_present.h, sdl_xshm.h): what changed is
//   put on the screen without a copy and without waiting for the server,
//   which copies one image while the next frame is drawn in the other. Elsewhere they
//   go through SDL's window surface: what changed is copied into it and
//   only that is put on the screen. Either way once after every handler
//   that drew, and whether or not the machine has a GPU. Input and timer
//   deadlines share the one SDL event wait. The help, the status and the
//   notes are drawn over a copy of the picture in SDL's surface
//   (sdl_overlay.cpp), never into the window's pixels; where they lay, the
//   picture is put back before they are drawn anew.
//   SIGTERM, SIGINT and SIGHUP close the first window, as Escape does; a
//   window another client destroys is closed the same way; on X11 a lost
//   connection to the server ends the program at once with a message and
//   status 1 (sdl_x11.h).
// WINDOWS: full screen is a borderless window the size of the desktop (no
//   video mode change), given the window manager's full-screen state where
//   a manager does full screen; a framed window is resizable; a window of
//   another program (X11 only, e.g. a screen saver's) is drawn into at its
//   size. No window's pixels are larger than the largest screen. Size
//   changes come to the framework as WM_SIZE.
// LIMITATIONS: the icon shows only its largest picture (SDL takes one);
//   cursors are the arrow and the cross-hair; only the keys and buttons the
//   framework names are passed on (mouse buttons other than left and right,
//   and other keys, are not); another program's window takes no input. It draws only where SDL's window surface exists: on X11,
//   screens of depth 15, 16 and 24; 8-bit (colour-mapped) and 30-bit
//   screens are refused with a message that says so. A lost connection is
//   caught on X11 only; on Wayland it is whatever SDL makes of it.
// DEPENDENCIES: SDL2 with its video subsystem, Xlib (libX11), and a
//   display to open; SDL_ttf and the DejaVu Sans font for the help and
//   the notes.

#include "platform/sdl/sdl_backend.h"

#include "base/verify.h"
#include "framework/wnd.h"
#include "framework/wnd_backend.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_overlay.h"
#include "platform/sdl/sdl_present.h"
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The signal that asked the program to end, 0 while none has.
volatile std::sig_atomic_t g_nEndSignal = 0;
// The first such signal, for the deadline below.
volatile std::sig_atomic_t g_nFirstEndSignal = 0;

// How long the program has to close its windows after a signal asked it to
// end, in seconds. The loop looks at the signal between frames and
// between waits of at most kSignalCheckMs, so it is far within this unless
// a frame, or the X server, takes seconds.
constexpr unsigned kEndDeadlineSeconds = 1;

extern "C" void OnEndSignal(int nSignal)
{
    g_nEndSignal = nSignal;
    if (g_nFirstEndSignal == 0) {
        g_nFirstEndSignal = nSignal;
        alarm(kEndDeadlineSeconds);
    }
}

// The deadline passed with the program still running: it ends as the
// signal that asked for it would have ended it, had it not been caught.
extern "C" void OnEndDeadline(int)
{
    const int nSignal = g_nFirstEndSignal;
    signal(nSignal, SIG_DFL);
    raise(nSignal);
    _exit(128 + nSignal);
}

// The longest a wait for input lasts before the signals are looked at
// again, should a signal not cut the wait short.
constexpr int kSignalCheckMs = 100;

// The width of the widest screen and the height of the highest, as they
// are now (screens come and go); 0 x 0 when none is known.
CPoint LargestScreen()
{
    CPoint ptLargest(0, 0);
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect rcDisplay;
        if (SDL_GetDisplayBounds(i, &rcDisplay) == 0) {
            ptLargest.x = std::max(ptLargest.x, rcDisplay.w);
            ptLargest.y = std::max(ptLargest.y, rcDisplay.h);
        }
    }
    return ptLargest;
}

// Whether a window has moved or changed size under the pointer since the
// pointer was last told to it: not yet due until it has drawn a frame.
enum class EPointerNews
{
    Quiet,
    AfterFrame,
    Due
};

class CSdlWindow : public CNativeWindow
{
public:
    CSdlWindow(CWnd* pOwner, const CREATESTRUCT& cs) : CNativeWindow(pOwner, cs), m_present(m_pWindow, m_screen) {}

    ~CSdlWindow() override
    {
        if (m_pWindow == nullptr)
            return;
        m_present.FreeImages();
        PrepareGoneX11WindowEnd(m_pWindow);
        SDL_DestroyWindow(m_pWindow);
    }

    void Show(bool bShow) override
    {
        // Another program's window is shown and hidden by that program.
        if (m_bForeign)
            return;
        if (bShow) {
            SDL_ShowWindow(m_pWindow);
            SDL_RaiseWindow(m_pWindow);
        } else {
            SDL_HideWindow(m_pWindow);
        }
    }

    void Present() override
    {
        if (m_screen.Pixels() != nullptr && !IsX11WindowGone(m_pWindow))
            m_present.Present(m_overlay);
    }

    uint32_t* PixelRoomFor(int nWidth, int nHeight) override { return m_present.PixelRoomFor(nWidth, nHeight); }

    void BeforeDraw() override { m_present.BeforeDraw(); }

    void TextChanged() override
    {
        // Another program's window keeps the title its owner gave it.
        if (m_bForeign)
            return;
        SDL_SetWindowTitle(m_pWindow, m_strText.c_str());
        SetX11WindowTitle(m_pWindow, m_strText.c_str());
    }

    // The size of the window's pixels for a new size of its X window: no
    // larger than the largest screen, whose size is all of a window anyone
    // sees at once. A program that moves windows can make ours any size,
    // where no window manager stops it, and another program's window may
    // be any size; pixels beyond a screen's would cost memory and time for
    // nothing (a gigabyte and seconds a frame at 16384x16384). Our window
    // is put back to the size of its pixels; another program's keeps the
    // size its owner gives it, and the picture fills the part of it from
    // its top-left corner that a screen can show.
    CPoint FitToScreens(CPoint ptSize)
    {
        const CPoint ptLargest = LargestScreen();
        if (ptLargest.x < 1 || ptLargest.y < 1 || (ptSize.x <= ptLargest.x && ptSize.y <= ptLargest.y))
            return ptSize;
        const CPoint ptFitted(std::min(ptSize.x, ptLargest.x), std::min(ptSize.y, ptLargest.y));
        if (!m_bForeign)
            SDL_SetWindowSize(m_pWindow, ptFitted.x, ptFitted.y);
        return ptFitted;
    }

    // Where the pointer rests over the window, as a mouse move, when it is
    // over the window's pixels. SDL tells where the pointer is in a window
    // only as the pointer moves, so the desktop is asked.
    bool RestingPointerMessage(MSG* pMsg) const
    {
        if (m_bForeign || SDL_GetMouseFocus() != m_pWindow)
            return false;
        CPoint ptGlobal, ptWindow, ptSize;
        const Uint32 nButtons = SDL_GetGlobalMouseState(&ptGlobal.x, &ptGlobal.y);
        SDL_GetWindowPosition(m_pWindow, &ptWindow.x, &ptWindow.y);
        SDL_GetWindowSize(m_pWindow, &ptSize.x, &ptSize.y);
        const CPoint pt(ptGlobal.x - ptWindow.x, ptGlobal.y - ptWindow.y);
        if (pt.x < 0 || pt.y < 0 || pt.x >= ptSize.x || pt.y >= ptSize.y)
            return false;
        *pMsg = MSG{m_pOwner, WM_MOUSEMOVE, MouseFlagsFromSdl(nButtons, static_cast<Uint16>(SDL_GetModState())),
                    PointToLParam(pt)};
        return true;
    }

    // Full screen where no window manager does it: a window without a
    // frame, over the whole screen it is on.
    bool CoverScreen()
    {
        SDL_Rect rcDisplay;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_pWindow), 0), &rcDisplay) != 0)
            return false;
        SDL_SetWindowResizable(m_pWindow, SDL_FALSE);
        SDL_SetWindowBordered(m_pWindow, SDL_FALSE);
        SDL_SetWindowPosition(m_pWindow, rcDisplay.x, rcDisplay.y);
        SDL_SetWindowSize(m_pWindow, rcDisplay.w, rcDisplay.h);
        return true;
    }

    // Shows the whole picture again, as when the desktop lost it: black
    // parts too, which a present of what changed leaves to the desktop.
    void PresentAll()
    {
        m_present.ShowAllNext();
        Present();
    }

    // Full screen is the window manager's, where one runs that does it: it
    // is asked for its full-screen state and places the window over the
    // whole screen without its frame (moving a framed window there
    // ourselves left the frame's height off the top). Leaving it brings back the window
    // as it was before, at its place, or, for a window that started full
    // screen, a window of the size asked for, centred. Where no window
    // manager does full screen, the window covers the screen itself.
    bool SetFullScreen(bool bFullScreen, int cxWindowed, int cyWindowed) override
    {
        if (m_bForeign)
            return false;
        if (bFullScreen) {
            if (!m_bFullScreen) {
                SDL_GetWindowPosition(m_pWindow, &m_ptWindowed.x, &m_ptWindowed.y);
                m_bWindowedPlaceKnown = true;
            }
            if (X11ManagerDoesFullScreen(m_pWindow) && X11AskFullScreen(m_pWindow, true))
                m_bManagerFullScreen = true;
            else if (!CoverScreen())
                return false;
        } else {
            if (m_bManagerFullScreen)
                X11AskFullScreen(m_pWindow, false);
            m_bManagerFullScreen = false;
            SDL_SetWindowBordered(m_pWindow, SDL_TRUE);
            SDL_SetWindowResizable(m_pWindow, SDL_TRUE);
            SDL_SetWindowSize(m_pWindow, cxWindowed, cyWindowed);
            if (m_bWindowedPlaceKnown)
                SDL_SetWindowPosition(m_pWindow, m_ptWindowed.x, m_ptWindowed.y);
            else
                SDL_SetWindowPosition(m_pWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
        SDL_RaiseWindow(m_pWindow);
        m_bFullScreen = bFullScreen;
        return true;
    }

    SDL_Window* m_pWindow = nullptr;
    bool m_bClosing = false; // a close was sent for a window destroyed outside
    bool m_bForeign = false; // another program's window: SDL leaves it be
    // Where the window was before it went full screen, once it has been
    // a window (SDL's place: that of its pixels, inside any frame).
    CPoint m_ptWindowed;
    bool m_bWindowedPlaceKnown = false;
    bool m_bManagerFullScreen = false;             // the window manager keeps it full screen
    EPointerNews m_ePointer = EPointerNews::Quiet; // moved or resized under the pointer

private:
    CSdlPresent m_present;
};

class CSdlBackend : public CWndBackend
{
public:
    // SIGTERM, SIGINT and SIGHUP ask the program to end: the first window
    // gets WM_CLOSE, as for Escape, and the program ends with status 0. A
    // second signal of the same kind ends it at once (the handler resets),
    // and so does the first one's deadline a second later (SIGALRM), so a
    // program that cannot close in time still goes. SDL's own handlers would
    // do the first part for two of the three; one way for all is ours.
    CSdlBackend()
    {
        GuardX11Errors();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        g_nEndSignal = 0;
        g_nFirstEndSignal = 0;
        struct sigaction action = {};
        action.sa_handler = OnEndSignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < kEndSignals.size(); ++i)
            sigaction(kEndSignals[i], &action, &m_actionsBefore[i]);
        struct sigaction deadline = {};
        deadline.sa_handler = OnEndDeadline;
        sigemptyset(&deadline.sa_mask);
        sigaction(SIGALRM, &deadline, &m_deadlineBefore);
    }

    ~CSdlBackend() override
    {
        CloseSdlOverlay();
        if (m_pCrossCursor != nullptr)
            SDL_FreeCursor(m_pCrossCursor);
        if (m_eVideo == EVideo::Open)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
        for (size_t i = 0; i < kEndSignals.size(); ++i)
            sigaction(kEndSignals[i], &m_actionsBefore[i], nullptr);
        // Closed in time: no deadline stays.
        alarm(0);
        sigaction(SIGALRM, &m_deadlineBefore, nullptr);
    }

    int GetSystemMetrics(int nIndex) override
    {
        SDL_DisplayMode mode;
        if (!OpenVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return 0;
        switch (nIndex) {
        case SM_CXSCREEN:
            return mode.w;
        case SM_CYSCREEN:
            return mode.h;
        case SM_CXMAXTRACK:
            return LargestScreen().x;
        case SM_CYMAXTRACK:
            return LargestScreen().y;
        default:
            return 0;
        }
    }

    CNativeWindow* CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR hCursor, HICON hIcon) override
    {
        if (!OpenVideo())
            return nullptr;
        auto pWindow = std::make_unique<CSdlWindow>(pOwner, cs);
        const bool bPopup = (cs.style & WS_POPUP) != 0;
        Uint32 nFlags = SDL_WINDOW_HIDDEN | (bPopup ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
        const int x = cs.x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : cs.x;
        const int y = cs.y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : cs.y;
        pWindow->m_pWindow = SDL_CreateWindow(cs.lpszName ? cs.lpszName : "", x, y, cs.cx, cs.cy, nFlags);
        if (pWindow->m_pWindow == nullptr)
            return Fail("cannot make a window: ");
        pWindow->m_bFullScreen = bPopup;
        // Typed text (WM_CHAR) comes as SDL's text input, which a desktop
        // build starts by itself; asked for here in case it did not.
        if (!SDL_IsTextInputActive())
            SDL_StartTextInput();
        // Made as a frameless window over the screen, which is full screen
        // where no window manager runs; a manager that does full screen is
        // asked for it too, before the window shows, so that it places the
        // window and gives it the state.
        if (bPopup && X11ManagerDoesFullScreen(pWindow->m_pWindow))
            pWindow->m_bManagerFullScreen = X11AskFullScreen(pWindow->m_pWindow, true);
        // Window managers keep a window no larger than this.
        const CPoint ptLargest = LargestScreen();
        if (ptLargest.x > 0 && ptLargest.y > 0)
            SDL_SetWindowMaximumSize(pWindow->m_pWindow, ptLargest.x, ptLargest.y);
        return Adopt(std::move(pWindow), hCursor, hIcon);
    }

    CNativeWindow* AdoptForeignWindow(CWnd* pOwner, const CREATESTRUCT& cs, uint64_t nForeignId, HCURSOR hCursor,
                                      HICON hIcon) override
    {
        if (!OpenVideo())
            return nullptr;
        const std::string strProblem = ForeignWindowProblem(nForeignId);
        if (!strProblem.empty()) {
            SetLastWndError(strProblem);
            return nullptr;
        }
        const std::string strWhere = "cannot draw into window " + X11WindowName(nForeignId) + ": ";
        auto pWindow = std::make_unique<CSdlWindow>(pOwner, cs);
        // The window may go, or turn out unusable, at any request from here
        // on: the X errors are caught until the server has answered them all.
        BeginX11TakeOver(nForeignId);
        // On X11 SDL takes the window's id in place of a pointer.
        pWindow->m_pWindow = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<uintptr_t>(nForeignId)));
        if (pWindow->m_pWindow != nullptr) {
            pWindow->m_bForeign = true;
            pWindow->m_bVisible = true;
            WatchForeignWindow(pWindow->m_pWindow);
            CPoint ptSize;
            SDL_GetWindowSize(pWindow->m_pWindow, &ptSize.x, &ptSize.y);
            ptSize = pWindow->FitToScreens(ptSize);
            pWindow->m_cs.cx = ptSize.x;
            pWindow->m_cs.cy = ptSize.y;
            SDL_GetWindowSurface(pWindow->m_pWindow);
        }
        const std::string strXError = EndX11TakeOver(pWindow->m_pWindow);
        if (!strXError.empty()) {
            SetLastWndError(strWhere + strXError);
            return nullptr;
        }
        if (pWindow->m_pWindow == nullptr)
            return Fail(strWhere);
        // The icon of another program's window is that program's.
        static_cast<void>(hIcon);
        return Adopt(std::move(pWindow), hCursor, nullptr);
    }

    void DestroyNativeWindow(CNativeWindow* pWindow) override
    {
        VEXLOR_VERIFY(pWindow->m_pBackend == this, "a desktop closes only the windows it made");
        // Events still queued for it name a window that is gone, and drop.
        m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), pWindow), m_windows.end());
        delete pWindow;
    }

    uint64_t NowMs() override { return SDL_GetTicks64(); }
    bool SetClipboardText(const std::string& strText) override { return SDL_SetClipboardText(strText.c_str()) == 0; }

    bool WaitInput(MSG* pMsg, bool bDeadline, uint64_t nDeadlineMs) override
    {
        for (;;) {
            if (TakeEndRequest(pMsg) || TakeRestingPointer(pMsg))
                return true;
            // A note that has had its time goes from the screen even while
            // the picture stands still: the wait ends for it too.
            const uint64_t nNoteEnd = ShowEndedNotes();
            const bool bWake = bDeadline || nNoteEnd != UINT64_MAX;
            const uint64_t nWakeMs = bDeadline ? std::min(nDeadlineMs, nNoteEnd) : nNoteEnd;
            SDL_Event event;
            int nGot;
            if (!bWake) {
                nGot = SDL_WaitEventTimeout(&event, kSignalCheckMs);
                if (nGot == 0 && SDL_WasInit(SDL_INIT_EVENTS) == 0)
                    return false; // SDL cannot wait: no input will come
            } else {
                uint64_t nNow = NowMs();
                if (nNow >= nWakeMs)
                    nGot = SDL_PollEvent(&event);
                else
                    nGot = SDL_WaitEventTimeout(&event,
                                                static_cast<int>(std::min<uint64_t>(nWakeMs - nNow, kSignalCheckMs)));
                if (nGot == 0 && bDeadline && NowMs() >= nDeadlineMs)
                    return EndWaitForFrame();
            }
            if (nGot != 0 && Translate(event, pMsg))
                return true;
        }
    }

    // Shows again without its note every window whose note has ended;
    // returns when the next note still shown ends, UINT64_MAX when none is.
    uint64_t ShowEndedNotes()
    {
        const uint64_t nNow = NowMs();
        uint64_t nNext = UINT64_MAX;
        for (CSdlWindow* pWindow : m_windows) {
            CWndOverlay& overlay = pWindow->m_overlay;
            if (overlay.strNote.empty())
                continue;
            if (overlay.NoteShown(nNow)) {
                nNext = std::min(nNext, overlay.nNoteEndMs);
            } else {
                overlay.strNote.clear();
                pWindow->Present();
            }
        }
        return nNext;
    }

    void DestroyAllWindows()
    {
        while (!m_windows.empty())
            m_windows.back()->m_pOwner->DestroyWindow();
    }

private:
    static constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGINT, SIGHUP};

    // A close for a window when a signal asked the program to end, or when
    // another client destroyed the window under it.
    bool TakeEndRequest(MSG* pMsg)
    {
        for (CSdlWindow* pWindow : m_windows)
            if (!pWindow->m_bClosing && IsX11WindowGone(pWindow->m_pWindow)) {
                pWindow->m_bClosing = true;
                *pMsg = MSG{pWindow->m_pOwner, WM_CLOSE, 0, 0};
                return true;
            }
        if (g_nEndSignal == 0 || m_windows.empty())
            return false;
        g_nEndSignal = 0;
        *pMsg = MSG{m_windows.front()->m_pOwner, WM_CLOSE, 0, 0};
        return true;
    }

    // Where the pointer rests in a window that moved or changed size under
    // it, once the window has drawn a frame at its new size (the controls
    // read the pointer against the size of the frame) and no more of its
    // moves and size changes are waiting.
    bool TakeRestingPointer(MSG* pMsg)
    {
        if (std::none_of(m_windows.begin(), m_windows.end(),
                         [](CSdlWindow* p) { return p->m_ePointer == EPointerNews::Due; }))
            return false;
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
            return false;
        for (CSdlWindow* pWindow : m_windows) {
            if (pWindow->m_ePointer != EPointerNews::Due)
                continue;
            pWindow->m_ePointer = EPointerNews::Quiet;
            if (pWindow->RestingPointerMessage(pMsg))
                return true;
        }
        return false;
    }

    // The wait ends for a frame: news held back until then are due after it.
    bool EndWaitForFrame()
    {
        for (CSdlWindow* pWindow : m_windows)
            if (pWindow->m_ePointer == EPointerNews::AfterFrame)
                pWindow->m_ePointer = EPointerNews::Due;
        return false;
    }

    // Tried once for the whole desktop: a display that could not be
    // opened stays unopened, so every screen size is 0 and every window
    // fails with the same reason. Trying again on each call would let the
    // height and the width of one screen come from different attempts (a
    // screen 0 high but 1920 wide when the first attempt alone failed).
    bool OpenVideo()
    {
        if (m_eVideo == EVideo::NotTried)
            m_eVideo = InitVideo() ? EVideo::Open : EVideo::Failed;
        if (m_eVideo == EVideo::Failed)
            SetLastWndError(m_strVideoError);
        return m_eVideo == EVideo::Open;
    }

    bool InitVideo()
    {
        bool bVideo = false;
        std::string strReasons;
        if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
            // The user chose the driver; SDL says why it fails.
            PreferPlainSurface(SDL_getenv("SDL_VIDEODRIVER"));
            bVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            strReasons = SDL_GetError();
        } else {
            // Left to itself SDL falls back on drivers that show nothing
            // ("offscreen", "dummy"), and the viewer would run unseen; only
            // drivers that reach a screen are tried, each on its own so
            // that its reason is kept.
            for (int i = 0; i < SDL_GetNumVideoDrivers() && !bVideo; ++i) {
                std::string strDriver = SDL_GetVideoDriver(i);
                if (strDriver == "offscreen" || strDriver == "dummy" || strDriver == "evdev")
                    continue;
                SDL_SetHint(SDL_HINT_VIDEODRIVER, strDriver.c_str());
                PreferPlainSurface(strDriver.c_str());
                bVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
                strReasons += (strReasons.empty() ? "" : "; ") + std::string(SDL_GetError());
            }
            if (strReasons.empty())
                strReasons = "this SDL has no driver for a screen";
        }
        if (!bVideo)
            m_strVideoError = "cannot open a display: " + strReasons;
        else
            GuardX11Display();
        return bVideo;
    }

    // On X11 the window surface can be a shared-memory image that the
    // server copies at memory speed, GPU or not. Left to itself SDL may make
    // it an OpenGL texture instead, and where there is no GPU that is Mesa's
    // software 3-D at ten times the cost of the whole frame. Other drivers
    // (Wayland, consoles) have no such image and keep SDL's own choice; the
    // environment variable of the same name still overrides both.
    static void PreferPlainSurface(const char* pszDriver)
    {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_strcasecmp(pszDriver, "x11") == 0 ? "0" : nullptr);
    }

    static CNativeWindow* Fail(const std::string& strWhat)
    {
        SetLastWndError(strWhat + SDL_GetError());
        return nullptr;
    }

    // SDL's window surface exists for screens of depth 15, 16 and 24 (and
    // 32 bits a pixel elsewhere than X11); the message says which kind this
    // screen is, and which work.
    static CNativeWindow* FailToDraw(SDL_Window* pWindow)
    {
        std::string strWhy = "cannot draw in a window: " + std::string(SDL_GetError());
        SDL_DisplayMode mode;
        if (const int nDepth = X11DepthOf(pWindow))
            strWhy += " (this screen is " + std::to_string(nDepth) + " bits deep)";
        else if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(pWindow), &mode) == 0)
            strWhy += " (this screen's pixels are " + std::string(SDL_GetPixelFormatName(mode.format)) + ")";
        strWhy += "; the viewer draws on screens of depth 15, 16 or 24";
        SetLastWndError(strWhy);
        return nullptr;
    }

    // Makes sure the window can be drawn in, and keeps it.
    CNativeWindow* Adopt(std::unique_ptr<CSdlWindow> pWindow, HCURSOR hCursor, HICON hIcon)
    {
        if (SDL_GetWindowSurface(pWindow->m_pWindow) == nullptr)
            return FailToDraw(pWindow->m_pWindow);
        WatchX11Window(pWindow->m_pWindow);
        if (hIcon != nullptr)
            SetIcon(pWindow->m_pWindow, hIcon);
        SetCursor(hCursor);
        m_windows.push_back(pWindow.get());
        return pWindow.release();
    }

    static void SetIcon(SDL_Window* pWindow, HICON hIcon)
    {
        const CIconImage* pImage = hIcon != nullptr ? hIcon->Largest() : nullptr;
        if (pImage == nullptr)
            return;
        // SDL only reads the pixels while it copies them into the window.
        SDL_Surface* pSurface =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pImage->argb.data()), pImage->nSize, pImage->nSize,
                                               32, pImage->nSize * 4, SDL_PIXELFORMAT_ARGB8888);
        if (pSurface == nullptr)
            return;
        SDL_SetWindowIcon(pWindow, pSurface);
        SDL_FreeSurface(pSurface);
    }

    void SetCursor(HCURSOR hCursor)
    {
        if (hCursor == IDC_CROSS) {
            if (m_pCrossCursor == nullptr)
                m_pCrossCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
            if (m_pCrossCursor != nullptr)
                SDL_SetCursor(m_pCrossCursor);
        }
    }

    CSdlWindow* FindWindow(Uint32 nWindowId) const
    {
        // Events that name no window (no focus known) go to the first one.
        if (nWindowId == 0)
            return m_windows.empty() ? nullptr : m_windows.front();
        for (CSdlWindow* pWindow : m_windows)
            if (SDL_GetWindowID(pWindow->m_pWindow) == nWindowId)
                return pWindow;
        return nullptr;
    }

    // The message an SDL event means, if any.
    bool Translate(const SDL_Event& event, MSG* pMsg)
    {
        CSdlWindow* pWindow = nullptr;
        switch (event.type) {
        case SDL_KEYDOWN: {
            pWindow = FindWindow(event.key.windowID);
            UINT nVirtKey = VirtualKeyFromSdl(event.key.keysym);
            if (pWindow == nullptr || nVirtKey == 0)
                return false;
            const UINT nFlags = (event.key.repeat ? KF_REPEAT : 0) |
                                (event.key.keysym.mod & KMOD_CTRL ? KF_CONTROL : 0) |
                                (event.key.keysym.mod & KMOD_SHIFT ? KF_SHIFT : 0);
            *pMsg = MSG{pWindow->m_pOwner, WM_KEYDOWN, nVirtKey, KeyToLParam(1, nFlags)};
            return true;
        }
        case SDL_TEXTINPUT: {
            // What the key typed, after its key-down: the find line's text.
            pWindow = FindWindow(event.text.windowID);
            const UINT nChar = CharacterFromSdlText(event.text.text);
            if (pWindow == nullptr || nChar == 0)
                return false;
            *pMsg = MSG{pWindow->m_pOwner, WM_CHAR, nChar, KeyToLParam(1, 0)};
            return true;
        }
        case SDL_MOUSEMOTION:
            pWindow = FindWindow(event.motion.windowID);
            if (pWindow == nullptr)
                return false;
            *pMsg = MSG{pWindow->m_pOwner, WM_MOUSEMOVE,
                        MouseFlagsFromSdl(event.motion.state, static_cast<Uint16>(SDL_GetModState())),
                        PointToLParam(CPoint(event.motion.x, event.motion.y))};
            return true;
        case SDL_WINDOWEVENT:
            pWindow = FindWindow(event.window.windowID);
            if (pWindow == nullptr)
                return false;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                *pMsg = MSG{pWindow->m_pOwner, WM_CLOSE, 0, 0};
                return true;
            }
            // The window has a new size (dragged, maximised, full screen
            // switched, or resized by the program that owns it): the
            // framework resizes its pixels and the window follows.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                pWindow->m_ePointer = EPointerNews::AfterFrame;
                const CPoint ptSize = pWindow->FitToScreens(CPoint(event.window.data1, event.window.data2));
                *pMsg = MSG{pWindow->m_pOwner, WM_SIZE, 0, PointToLParam(ptSize)};
                return true;
            }
            // A window moved under a resting pointer (placed by the
            // window manager, full screen switched) has the pointer
            // elsewhere in it with no motion of the pointer's own.
            // It is told once the window's moves and size changes queued
            // now have been.
            if (event.window.event == SDL_WINDOWEVENT_MOVED) {
                pWindow->m_ePointer = EPointerNews::AfterFrame;
                return false;
            }
            // The desktop lost the picture: show the last one again.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                pWindow->PresentAll();
            return false;
        case SDL_SYSWMEVENT:
            NoteX11Event(event.syswm.msg);
            return false;
        case SDL_QUIT:
            // The session asks the program to end: close it as Escape does.
            pWindow = FindWindow(0);
            if (pWindow == nullptr)
                return false;
            *pMsg = MSG{pWindow->m_pOwner, WM_CLOSE, 0, 0};
            return true;
        default:
            return false;
        }
    }

    enum class EVideo
    {
        NotTried,
        Open,
        Failed
    };
    EVideo m_eVideo = EVideo::NotTried;
    std::string m_strVideoError; // why it failed, once it has
    SDL_Cursor* m_pCrossCursor = nullptr;
    std::vector<CSdlWindow*> m_windows; // oldest first
    std::array<struct sigaction, 3> m_actionsBefore{};
    struct sigaction m_deadlineBefore = {};
};

} // namespace

CSdlDesktop::CSdlDesktop() : m_pBackend(std::make_unique<CSdlBackend>())
{
    InstallWndBackend(m_pBackend.get());
}

CSdlDesktop::~CSdlDesktop()
{
    // The windows' objects may live on; they must not keep windows of a
    // desktop that is gone.
    static_cast<CSdlBackend*>(m_pBackend.get())->DestroyAllWindows();
    RemoveWndBackend(m_pBackend.get());
}
