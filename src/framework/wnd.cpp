#include "framework/wnd.h"

#include "base/verify.h"
#include "framework/wnd_backend.h"
#include "gfx/pixel_count.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <vector>

struct CWndClass
{
    std::string strName;
    UINT nStyle;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    HICON hIcon;
};

namespace {

struct CTimer
{
    CWnd* pWnd;
    UINT_PTR nId;
    UINT nElapse;
    uint64_t nDue;
};

CWndBackend* theBackend = nullptr; // the newest installed, the one that runs
CWinApp* theRunningApp = nullptr;
// A fixed buffer: saying why a window could not be made must not itself
// need memory, which may be what ran out.
char theLastError[256];
std::list<CWndClass> theWndClasses; // registered with no application running
int theWndClassSerial = 0;
std::vector<CTimer> theTimers;
std::vector<CWnd*> theLiveWindows;
bool theQuitPosted = false;
int theExitCode = 0;

// The classes registrations go to now: the running application's own, or
// the run's when none runs.
std::list<CWndClass>& CurrentWndClasses();

const CWndClass* FindWndClassIn(const std::list<CWndClass>& classes, LPCTSTR lpszName)
{
    for (const CWndClass& wc : classes)
        if (wc.strName == lpszName)
            return &wc;
    return nullptr;
}

const CWndClass* FindWndClass(LPCTSTR lpszName)
{
    if (lpszName == nullptr)
        return nullptr;
    const CWndClass* pClass = FindWndClassIn(CurrentWndClasses(), lpszName);
    return pClass != nullptr ? pClass : FindWndClassIn(theWndClasses, lpszName);
}

bool IsLive(const CWnd* pWnd)
{
    return std::find(theLiveWindows.begin(), theLiveWindows.end(), pWnd) != theLiveWindows.end();
}

// The timer due first; among equals the one started first.
CTimer* EarliestTimer()
{
    CTimer* pEarliest = nullptr;
    for (CTimer& t : theTimers)
        if (pEarliest == nullptr || t.nDue < pEarliest->nDue)
            pEarliest = &t;
    return pEarliest;
}

// The window's pixels, all black, in room its backend keeps where it keeps
// some (see CNativeWindow::PixelRoomFor), else in their own. Running out
// of memory raises std::bad_alloc.
void MakeWindowPixels(CNativeWindow* pNative, int nWidth, int nHeight)
{
    if (uint32_t* pRoom = pNative->PixelRoomFor(nWidth, nHeight))
        pNative->m_screen.CreateOver(pRoom, nWidth, nHeight);
    else
        pNative->m_screen.CreateCompatibleBitmap(nullptr, nWidth, nHeight);
}

void KillTimersOf(const CWnd* pWnd)
{
    theTimers.erase(
        std::remove_if(theTimers.begin(), theTimers.end(), [pWnd](const CTimer& t) { return t.pWnd == pWnd; }),
        theTimers.end());
}

} // namespace

// The loop's access to what a window or the application keeps private.
struct CWndFramework
{
    static std::list<CWndClass>& WndClasses()
    {
        return theRunningApp != nullptr ? theRunningApp->m_classes : theWndClasses;
    }

    static void PresentDrawnWindows()
    {
        for (CWnd* pWnd : theLiveWindows) {
            if (pWnd->m_bDrawn) {
                pWnd->m_bDrawn = false;
                pWnd->m_hWnd->Present();
            }
        }
    }

    static void Deliver(const MSG& msg)
    {
        // A message that waited for a window destroyed since goes nowhere.
        if (!IsLive(msg.pWnd))
            return;
        msg.pWnd->SendMessage(msg.message, msg.wParam, msg.lParam);
        PresentDrawnWindows();
    }
};

namespace {

std::list<CWndClass>& CurrentWndClasses()
{
    return CWndFramework::WndClasses();
}

} // namespace

LPARAM PointToLParam(CPoint pt)
{
    uint64_t nBits = static_cast<uint64_t>(static_cast<uint32_t>(pt.y)) << 32 | static_cast<uint32_t>(pt.x);
    return static_cast<LPARAM>(nBits);
}

CPoint PointFromLParam(LPARAM lParam)
{
    uint64_t nBits = static_cast<uint64_t>(lParam);
    return CPoint(static_cast<int32_t>(static_cast<uint32_t>(nBits)),
                  static_cast<int32_t>(static_cast<uint32_t>(nBits >> 32)));
}

LPARAM KeyToLParam(UINT nRepCnt, UINT nFlags)
{
    return static_cast<LPARAM>((nFlags & 0xFFFF) << 16 | (nRepCnt & 0xFFFF));
}

COLORREF GetSysColor(int nIndex)
{
    return nIndex == COLOR_MENU ? RGB(240, 240, 240) : RGB(0, 0, 0);
}

int GetSystemMetrics(int nIndex)
{
    return theBackend != nullptr ? theBackend->GetSystemMetrics(nIndex) : 0;
}

LPCTSTR RegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    std::list<CWndClass>& classes = CurrentWndClasses();
    for (const CWndClass& wc : classes)
        if (wc.nStyle == nClassStyle && wc.hCursor == hCursor && wc.hbrBackground == hbrBackground && wc.hIcon == hIcon)
            return wc.strName.c_str();
    // Numbered by a running count: a name once given is never given to
    // another class, even after classes have gone with their application.
    std::string strName = "wndclass:" + std::to_string(theWndClassSerial + 1);
    classes.push_back(CWndClass{strName, nClassStyle, hCursor, hbrBackground, hIcon});
    ++theWndClassSerial;
    return classes.back().strName.c_str();
}

const char* GetLastWndError()
{
    return theLastError;
}

void SetLastWndError(const char* pszError)
{
    std::snprintf(theLastError, sizeof theLastError, "%s", pszError != nullptr ? pszError : "");
}

void SetLastWndError(const std::string& strError)
{
    SetLastWndError(strError.c_str());
}

uint64_t GetTickCount64()
{
    CWndBackend* pBackend = GetWndBackend();
    return pBackend != nullptr ? pBackend->NowMs() : 0;
}

void PostQuitMessage(int nExitCode)
{
    theQuitPosted = true;
    theExitCode = nExitCode;
}

void InstallWndBackend(CWndBackend* pBackend)
{
    if (pBackend == nullptr)
        return;
    RemoveWndBackend(pBackend);
    pBackend->m_pInstalledBefore = theBackend;
    pBackend->m_bInstalled = true;
    theBackend = pBackend;
}

void RemoveWndBackend(CWndBackend* pBackend)
{
    if (pBackend == nullptr || !pBackend->m_bInstalled)
        return;
    CWndBackend** ppLink = &theBackend;
    while (*ppLink != pBackend)
        ppLink = &(*ppLink)->m_pInstalledBefore;
    *ppLink = pBackend->m_pInstalledBefore;
    pBackend->m_pInstalledBefore = nullptr;
    pBackend->m_bInstalled = false;
}

CNativeWindow* CWndBackend::AdoptForeignWindow(CWnd*, const CREATESTRUCT&, uint64_t, HCURSOR, HICON)
{
    SetLastWndError("this desktop cannot draw into another program's window");
    return nullptr;
}

CWndBackend* GetWndBackend()
{
    return theBackend;
}

EPumpResult PumpMessage(MSG* pMsg)
{
    MSG msg;
    if (theQuitPosted) {
        theQuitPosted = false;
        msg.message = WM_QUIT;
        msg.wParam = static_cast<WPARAM>(theExitCode);
        if (pMsg != nullptr)
            *pMsg = msg;
        return EPumpResult::Quit;
    }
    if (theBackend == nullptr)
        return EPumpResult::Idle;

    // Input goes before a due tick; the backend waits no longer than the
    // next deadline.
    CTimer* pTimer = EarliestTimer();
    if (!theBackend->WaitInput(&msg, pTimer != nullptr, pTimer != nullptr ? pTimer->nDue : 0)) {
        uint64_t nNow = theBackend->NowMs();
        if (pTimer == nullptr || nNow < pTimer->nDue)
            return EPumpResult::Idle;
        msg = MSG{pTimer->pWnd, WM_TIMER, pTimer->nId, 0};
        // However late the loop came, one tick is all it gets; the next
        // is a full period away from now.
        pTimer->nDue += pTimer->nElapse;
        if (pTimer->nDue <= nNow)
            pTimer->nDue = nNow + pTimer->nElapse;
    }
    CWndFramework::Deliver(msg);
    if (pMsg != nullptr)
        *pMsg = msg;
    return EPumpResult::Handled;
}

// CWnd

CWnd::CWnd() : m_hWnd(nullptr), m_bDrawn(false), m_bDestroying(false)
{}

CWnd::~CWnd()
{
    // Only the base handlers are left to run here; what matters is that no
    // timer, message or native window outlives the object.
    DestroyWindow();
}

// What both ways of making a window check first: the object has no window
// yet, the class is registered and a backend is there to make it. The class,
// or null with the reason set.
static const CWndClass* ClassToCreate(const CWnd* pWnd, LPCTSTR lpszClassName)
{
    theLastError[0] = '\0';
    if (pWnd->m_hWnd != nullptr) {
        SetLastWndError("the window exists already");
        return nullptr;
    }
    const CWndClass* pClass = FindWndClass(lpszClassName);
    if (pClass == nullptr) {
        SetLastWndError(std::string("unknown window class: ") + (lpszClassName ? lpszClassName : "(none)"));
        return nullptr;
    }
    if (theBackend == nullptr) {
        SetLastWndError("no window backend is installed");
        return nullptr;
    }
    return pClass;
}

bool CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight)
{
    const CWndClass* pClass = ClassToCreate(this, lpszClassName);
    if (pClass == nullptr)
        return false;

    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    CNativeWindow* pNative = theBackend->CreateNativeWindow(this, cs, pClass->hCursor, pClass->hIcon);
    if (pNative == nullptr)
        return false;
    return AttachNative(pNative, cs, pClass);
}

bool CWnd::CreateInForeignWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, uint64_t nForeignId)
{
    const CWndClass* pClass = ClassToCreate(this, lpszClassName);
    if (pClass == nullptr)
        return false;

    CREATESTRUCT cs;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    CNativeWindow* pNative = theBackend->AdoptForeignWindow(this, cs, nForeignId, pClass->hCursor, pClass->hIcon);
    if (pNative == nullptr)
        return false;
    cs.cx = pNative->m_cs.cx;
    cs.cy = pNative->m_cs.cy;
    return AttachNative(pNative, cs, pClass);
}

bool CWnd::AttachNative(CNativeWindow* pNative, CREATESTRUCT& cs, const CWndClass* pClass)
{
    const int nWidth = cs.cx;
    const int nHeight = cs.cy;
    VEXLOR_VERIFY(pNative->m_pOwner == this, "a backend must make a native window for the window that asked for it");
    pNative->m_pBackend = theBackend;
    // Checked only now, so that a desktop that cannot be reached (and so
    // reported a screen of size 0) is what the caller hears about.
    if (nWidth < 1 || nHeight < 1) {
        pNative->m_pBackend->DestroyNativeWindow(pNative);
        SetLastWndError("a window needs at least one pixel each way");
        return false;
    }
    pNative->m_cs.lpszClass = nullptr;
    pNative->m_cs.lpszName = nullptr;
    pNative->m_strText = cs.lpszName ? cs.lpszName : "";
    pNative->m_hCursor = pClass->hCursor;
    pNative->m_hIcon = pClass->hIcon;
    try {
        MakeWindowPixels(pNative, nWidth, nHeight);
        // The title and the overlay's lines keep their room for the
        // window's life: changing them later takes no memory.
        pNative->m_strText.reserve(kOverlayLineRoom);
        pNative->m_overlay.strNote.reserve(kOverlayLineRoom);
        pNative->m_overlay.strStatus.reserve(kOverlayLineRoom);
    } catch (...) {
        pNative->m_pBackend->DestroyNativeWindow(pNative);
        throw;
    }
    // Until the first picture arrives the window shows its class background.
    uint32_t nBackground = PixelFromColor(
        pClass->hbrBackground != 0 ? GetSysColor(static_cast<int>(pClass->hbrBackground) - 1) : RGB(0, 0, 0));
    uint32_t* pPixels = pNative->m_screen.Pixels();
    if (pPixels != nullptr)
        std::fill(pPixels, pPixels + CountPixels(nWidth, nHeight), nBackground);

    try {
        theLiveWindows.push_back(this);
    } catch (...) {
        pNative->m_pBackend->DestroyNativeWindow(pNative);
        throw;
    }
    m_hWnd = pNative;
    // A creation handler that throws leaves no half-made window behind:
    // it is destroyed, OnDestroy included, before the exception goes on.
    LRESULT nCreated;
    try {
        nCreated = SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    } catch (...) {
        DestroyWindow();
        throw;
    }
    if (nCreated == -1) {
        DestroyWindow();
        SetLastWndError("the window refused its creation");
        return false;
    }
    return true;
}

bool CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr || m_bDestroying)
        return false;
    m_bDestroying = true;
    SendMessage(WM_DESTROY);
    KillTimersOf(this);
    theLiveWindows.erase(std::remove(theLiveWindows.begin(), theLiveWindows.end(), this), theLiveWindows.end());
    CNativeWindow* pNative = m_hWnd;
    VEXLOR_VERIFY(pNative->m_pOwner == this && pNative->m_pBackend != nullptr,
                  "a window must own its native window, made by a backend");
    m_hWnd = nullptr;
    m_bDrawn = false;
    // Its own backend, not the one that runs now: the window is that
    // backend's to close, whether or not it is still installed.
    pNative->m_pBackend->DestroyNativeWindow(pNative);
    m_bDestroying = false;
    if (theRunningApp != nullptr && theRunningApp->m_pMainWnd == this)
        PostQuitMessage(0);
    return true;
}

bool CWnd::ShowWindow(int nCmdShow)
{
    if (m_hWnd == nullptr)
        return false;
    bool bWasVisible = m_hWnd->m_bVisible;
    m_hWnd->m_bVisible = nCmdShow != SW_HIDE;
    m_hWnd->Show(m_hWnd->m_bVisible);
    return bWasVisible;
}

bool CWnd::SetFullScreen(bool bFullScreen, int cxWindowed, int cyWindowed)
{
    if (m_hWnd == nullptr || (!bFullScreen && (cxWindowed < 1 || cyWindowed < 1)))
        return false;
    return m_hWnd->SetFullScreen(bFullScreen, cxWindowed, cyWindowed);
}

bool CWnd::IsFullScreen() const
{
    return m_hWnd != nullptr && m_hWnd->m_bFullScreen;
}

void CWnd::ResizePixels(int cx, int cy)
{
    if (m_hWnd == nullptr || cx < 1 || cy < 1 || (cx == m_hWnd->m_screen.Width() && cy == m_hWnd->m_screen.Height()))
        return;
    // Without memory for the new size the window goes back to its old one,
    // and so does GetClientRect; the failure goes on to the caller.
    CBitmap& screen = m_hWnd->m_screen;
    const int cxOld = screen.Width();
    const int cyOld = screen.Height();
    screen.DeleteObject();
    try {
        MakeWindowPixels(m_hWnd, cx, cy);
    } catch (...) {
        MakeWindowPixels(m_hWnd, cxOld, cyOld);
        throw;
    }
    m_hWnd->m_cs.cx = cx;
    m_hWnd->m_cs.cy = cy;
}

void CWnd::UpdateWindow()
{
    if (m_hWnd == nullptr)
        return;
    m_bDrawn = false;
    m_hWnd->Present();
}

void CWnd::GetClientRect(CRect* pRect) const
{
    *pRect = m_hWnd != nullptr ? CRect(0, 0, m_hWnd->m_cs.cx, m_hWnd->m_cs.cy) : CRect();
}

CDC* CWnd::GetWindowDC()
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (!m_pWindowDC)
        m_pWindowDC = std::make_unique<CWindowDC>(this);
    m_bDrawn = true;
    return m_pWindowDC.get();
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (pDC == nullptr || pDC != m_pWindowDC.get())
        return 0;
    m_bDrawn = m_hWnd != nullptr;
    return 1;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse)
{
    if (m_hWnd == nullptr || theBackend == nullptr)
        return 0;
    nElapse = std::max(nElapse, 1u);
    uint64_t nDue = theBackend->NowMs() + nElapse;
    for (CTimer& t : theTimers) {
        if (t.pWnd == this && t.nId == nIDEvent) {
            t.nElapse = nElapse;
            t.nDue = nDue;
            return nIDEvent;
        }
    }
    theTimers.push_back(CTimer{this, nIDEvent, nElapse, nDue});
    return nIDEvent;
}

bool CWnd::KillTimer(UINT_PTR nIDEvent)
{
    auto it = std::find_if(theTimers.begin(), theTimers.end(),
                           [this, nIDEvent](const CTimer& t) { return t.pWnd == this && t.nId == nIDEvent; });
    if (it == theTimers.end())
        return false;
    theTimers.erase(it);
    return true;
}

void CWnd::SetHelpOverlay(const std::string& strHelp)
{
    if (m_hWnd == nullptr)
        return;
    m_hWnd->m_overlay.strHelp = strHelp;
    m_bDrawn = true;
}

bool CWnd::SetClipboardText(const std::string& strText)
{
    return m_hWnd != nullptr && m_hWnd->m_pBackend->SetClipboardText(strText);
}

void CWnd::ShowNote(const std::string& strNote, bool bError, UINT nMs)
{
    ShowNote(strNote.c_str(), bError, nMs);
}

namespace {

// Sets a line of text in the room the window made for it (a longer one
// takes more).
void SetLine(std::string& strLine, const char* pszText)
{
    strLine.assign(pszText);
}

} // namespace

void CWnd::ShowNote(const char* pszNote, bool bError, UINT nMs)
{
    if (m_hWnd == nullptr)
        return;
    CWndOverlay& overlay = m_hWnd->m_overlay;
    SetLine(overlay.strNote, pszNote);
    overlay.bNoteError = bError;
    overlay.nNoteEndMs = m_hWnd->m_pBackend->NowMs() + nMs;
    m_bDrawn = true;
}

void CWnd::SetStatusOverlay(const char* pszStatus)
{
    if (m_hWnd == nullptr || m_hWnd->m_overlay.strStatus == pszStatus)
        return;
    SetLine(m_hWnd->m_overlay.strStatus, pszStatus);
    m_bDrawn = true;
}

void CWnd::SetWindowText(const char* pszText)
{
    if (m_hWnd == nullptr || m_hWnd->m_strText == pszText)
        return;
    SetLine(m_hWnd->m_strText, pszText);
    m_hWnd->TextChanged();
}

std::string CWnd::GetWindowText() const
{
    return m_hWnd == nullptr ? std::string() : m_hWnd->m_strText;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd == nullptr)
        return 0;
    return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE: {
        const CPoint ptSize = PointFromLParam(lParam);
        ResizePixels(ptSize.x, ptSize.y);
        OnSize(static_cast<UINT>(wParam), ptSize.x, ptSize.y);
        return 0;
    }
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF),
                  static_cast<UINT>(lParam >> 16 & 0xFFFF));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>(lParam >> 16 & 0xFFFF));
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    default:
        return DefWindowProc(message, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow();
    return 0;
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    return 0;
}

void CWnd::OnDestroy()
{}

void CWnd::OnSize(UINT, int, int)
{}

void CWnd::OnTimer(UINT_PTR)
{}

void CWnd::OnMouseMove(UINT, CPoint)
{}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{}

void CWnd::OnChar(UINT, UINT, UINT)
{}

void CWnd::OnClose()
{
    DefWindowProc(WM_CLOSE, 0, 0);
}

CBitmap* CWindowDC::Target() const
{
    CNativeWindow* pNative = m_pWnd->m_hWnd;
    if (pNative == nullptr)
        return nullptr;
    // Asked for as late as each drawing needs them, so that the desktop's
    // copy of the last picture runs on while the next frame is composed.
    pNative->BeforeDraw();
    return &pNative->m_screen;
}

// CWinApp

CWinApp::CWinApp() : m_pMainWnd(nullptr)
{
    // A quit left over from an application before belongs to its loop.
    theRunningApp = this;
    theQuitPosted = false;
}

CWinApp::~CWinApp()
{
    // Its main window, destroyed on the way out, posts a quit to a loop that
    // has ended with it; the next loop must not take that quit for its own.
    if (theRunningApp == this) {
        theRunningApp = nullptr;
        theQuitPosted = false;
    }
}

CWinApp* CWinApp::GetApp()
{
    return theRunningApp;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::Run()
{
    MSG msg;
    for (;;) {
        switch (PumpMessage(&msg)) {
        case EPumpResult::Quit:
            return static_cast<int>(msg.wParam);
        case EPumpResult::Idle:
            return -1;
        case EPumpResult::Handled:
            break;
        }
    }
}

HCURSOR CWinApp::LoadStandardCursor(int nIdc) const
{
    return nIdc == IDC_ARROW || nIdc == IDC_CROSS ? nIdc : 0;
}

HICON CWinApp::CreateIcon(const uint32_t* pArgb32, const uint32_t* pArgb16)
{
    auto pIcon = std::make_unique<CIcon>();
    for (auto [nSize, pArgb] : {std::make_pair(32, pArgb32), std::make_pair(16, pArgb16)})
        if (pArgb != nullptr)
            pIcon->m_images.push_back(CIconImage{nSize, std::vector<uint32_t>(pArgb, pArgb + nSize * nSize)});
    if (pIcon->m_images.empty())
        return nullptr;
    m_icons.push_back(std::move(pIcon));
    return m_icons.back().get();
}

int RunWinApp()
{
    CWinApp* pApp = CWinApp::GetApp();
    if (pApp == nullptr || !pApp->InitInstance())
        return 1;
    return pApp->Run();
}
