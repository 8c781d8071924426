#pragma once

// What the window framework asks of the desktop it runs on. The newest
// backend installed is the one that runs; it makes the native windows, shows
// their pixels, tells the time and brings the user's input as messages. A
// window is destroyed by the backend that made it, whichever runs then. The
// timers and the dispatching stay in the framework, so every backend ticks
// alike.

#include "framework/wnd_types.h"
#include "gfx/gdi.h"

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

class CWndBackend;

// What a backend shows over a window's pixels without changing them, as a
// desktop program shows a panel over its picture: the help, while it is not
// empty (lines; a tab parts a line's two columns), the status (lines at the
// top-left) while it is not empty, and a note of one line until the time nNoteEndMs
// of the backend's clock.
struct CWndOverlay
{
    std::string strHelp;
    std::string strStatus;
    std::string strNote;
    bool bNoteError = false;
    uint64_t nNoteEndMs = 0;

    bool NoteShown(uint64_t nNowMs) const { return !strNote.empty() && nNowMs < nNoteEndMs; }
    bool Shows(uint64_t nNowMs) const { return !strHelp.empty() || !strStatus.empty() || NoteShown(nNowMs); }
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
    // See CWnd::SetFullScreen. The backend brings the new size as WM_SIZE.
    virtual bool SetFullScreen(bool /*bFullScreen*/, int /*cxWindowed*/, int /*cyWindowed*/) { return false; }
    // m_strText changed: backends whose windows have a title show it.
    virtual void TextChanged() {}
    // Room for m_screen's pixels at a new size, nWidth x nHeight in rows
    // of nWidth, that the backend keeps itself (memory the desktop reads
    // the window from, so that a present copies nothing), or null for
    // room of m_screen's own. Called with m_screen deleted: room handed
    // out before is no longer used.
    virtual uint32_t* PixelRoomFor(int /*nWidth*/, int /*nHeight*/) { return nullptr; }
    // m_screen is about to be drawn in through the window's DC (called for
    // each drawing): a backend whose desktop may still be reading it waits
    // until the desktop has taken the last picture. A backend may instead
    // hand over pixels that hold an older picture, with their drawn tiles
    // (see CBitmap::Swap): a drawing through the window's DC is a whole
    // frame, whose copy covers every tile drawn in either bitmap.
    virtual void BeforeDraw() {}

    CWnd* m_pOwner;
    CWndBackend* m_pBackend = nullptr; // the one that made it, set by the framework
    CREATESTRUCT m_cs;                 // lpszClass and lpszName are not kept
    std::string m_strText;             // the window text
    HCURSOR m_hCursor = 0;
    HICON m_hIcon = nullptr;
    bool m_bVisible = false;
    bool m_bFullScreen = false; // covers the screen without a frame
    CBitmap m_screen;           // the window's pixels, cs.cx x cs.cy
    CWndOverlay m_overlay;      // drawn over m_screen by backends that draw text
};

class CWndBackend
{
public:
    CWndBackend() = default;
    virtual ~CWndBackend() = default;
    CWndBackend(const CWndBackend&) = delete;
    CWndBackend& operator=(const CWndBackend&) = delete;

    // SM_CXSCREEN or SM_CYSCREEN; 0 when unknown.
    virtual int GetSystemMetrics(int nIndex) = 0;
    // A native window for pOwner with the position, size, text, cursor and
    // icon given; null with SetLastWndError called when it cannot be made.
    virtual CNativeWindow* CreateNativeWindow(CWnd* pOwner, const CREATESTRUCT& cs, HCURSOR hCursor, HICON hIcon) = 0;
    // A native window for pOwner that draws into nForeignId, a window of
    // another program, with m_cs.cx and m_cs.cy set to that window's size.
    // Backends that reach no such windows refuse it.
    virtual CNativeWindow* AdoptForeignWindow(CWnd* pOwner, const CREATESTRUCT& cs, uint64_t nForeignId,
                                              HCURSOR hCursor, HICON hIcon);
    // Closes the window and forgets every message still waiting for it.
    virtual void DestroyNativeWindow(CNativeWindow* pWindow) = 0;

    // See CWnd::SetClipboardText; backends without a clipboard keep this.
    virtual bool SetClipboardText(const std::string& /*strText*/) { return false; }

    // Milliseconds from any fixed origin.
    virtual uint64_t NowMs() = 0;
    // Takes the next input message, waiting for one until nDeadlineMs when
    // bDeadline is set, else as long as it takes. Returns false when the
    // deadline has come with no input, or when no input will ever come.
    virtual bool WaitInput(MSG* pMsg, bool bDeadline, uint64_t nDeadlineMs) = 0;

private:
    friend void InstallWndBackend(CWndBackend* pBackend);
    friend void RemoveWndBackend(CWndBackend* pBackend);

    // The installed backends form a list, newest first, through their own
    // objects: installing one never needs memory.
    CWndBackend* m_pInstalledBefore = nullptr;
    bool m_bInstalled = false;
};

// Installs a backend: it runs from now on, until it is removed or another is
// installed. Removing the one that runs brings back the newest of those
// still installed (none when there is none); removing another leaves the one
// that runs alone. Before a backend ends it destroys the windows it made and
// removes itself.
void InstallWndBackend(CWndBackend* pBackend);
void RemoveWndBackend(CWndBackend* pBackend);
// The backend that runs, or null.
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
