#include "app/viewer/viewer_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>

#include "app/viewer/viewer_icon.h"
#include "app/viewer/viewer_wnd.h"
#include "base/quoted_text.h"
#include "base/verify.h"
#include "render/figure_list.h"

CViewerApp::CViewerApp() : m_pViewerWnd(nullptr), m_pszExeName("vexlor"), m_pBorrowedFigures(nullptr)
{}

CViewerApp::~CViewerApp()
{
    delete m_pViewerWnd;
}

bool CViewerApp::Fail(const char* pszWhat, const char* pszWhy) const
{
    // The reason may come from the platform and quote what it was given.
    std::fprintf(stderr, "%s: %s: %s\n", m_pszExeName, pszWhat, PrintableText(pszWhy).c_str());
    return false;
}

bool CViewerApp::InitInstance()
{
    // Whatever runs out of memory on the way, the framework's own pieces
    // included, ends the start-up with a message instead of escaping it.
    try {
        return CreateViewerWindow();
    } catch (const std::bad_alloc&) {
        return Fail("cannot start", "out of memory");
    }
}

bool CViewerApp::CreateViewerWindow()
{
    CViewerIcon icon;
    const HICON hIcon = CreateIcon(icon.m_aLarge, icon.m_aSmall);
    const HCURSOR hCursor = LoadStandardCursor(IDC_CROSS);
    const LPCTSTR pszClass = RegisterWndClass(0, hCursor, COLOR_MENU + 1, hIcon);

    m_pViewerWnd = new (std::nothrow) CViewerWnd;
    if (!m_pViewerWnd)
        return Fail("cannot start", "out of memory");
    m_pMainWnd = m_pViewerWnd;
    m_pViewerWnd->BorrowFigures(m_pBorrowedFigures);

    FitWindowSizeToScreens();
    if (!CreateInDisplay(pszClass))
        return false;
    m_pViewerWnd->m_nWindowedWidth = m_options.m_nWindowWidth;
    m_pViewerWnd->m_nWindowedHeight = m_options.m_nWindowHeight;
    VEXLOR_VERIFY(m_options.m_nFigureSlot >= 0 && m_options.m_nFigureSlot < CFigureList::kSlots,
                  "the options must name one of the twelve figures");
    m_pViewerWnd->m_pFigures->m_nCurrent = m_options.m_nFigureSlot;
    if (m_options.m_bUniformFigure) {
        std::string strError;
        if (!m_pViewerWnd->ShowUniformFigure(m_options.m_uniformFigure, &strError))
            return Fail("cannot show the figure", strError.c_str());
    }
    StartMoving();
    m_pViewerWnd->FollowFigure();
    if (m_options.m_bView)
        m_pViewerWnd->ApplyView(m_options.m_view);
    m_pViewerWnd->ShowWindow(SW_SHOW);
    // A screen saver's window takes no keys: a hint of keys would mislead.
    if (!m_pViewerWnd->m_bScreenSaver)
        m_pViewerWnd->ShowStartHint();
    m_pViewerWnd->UpdateWindow();
    return true;
}

void CViewerApp::StartMoving()
{
    // Another program's window is a screen saver's: nobody moves a pointer
    // over it, so the figure turns and tours by itself.
    m_pViewerWnd->m_bScreenSaver = m_options.m_eDisplay == EViewerDisplay::ForeignWindow;
    // Without --seed a tour differs from run to run: its seed comes from
    // the time of day.
    const uint64_t nNow = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const CStartMotion motion = StartMotionFor(m_options, static_cast<uint32_t>(nNow ^ (nNow >> 32)));
    if (motion.m_bTurn)
        m_pViewerWnd->StartTurning(motion.m_rates.m_dX, motion.m_rates.m_dY, motion.m_rates.m_dZW);
    m_pViewerWnd->StartTour(motion.m_nTourSeconds, motion.m_anTourFigures, motion.m_nTourSeed);
}

void CViewerApp::FitWindowSizeToScreens()
{
    // A window larger than the largest screen is never seen whole, and its
    // pixels cost memory and time for nothing (at 16384x16384 a gigabyte
    // for each copy of them, and seconds a frame): it is made no larger
    // than that screen.
    const int cxMax = GetSystemMetrics(SM_CXMAXTRACK);
    const int cyMax = GetSystemMetrics(SM_CYMAXTRACK);
    if (cxMax < 1 || cyMax < 1)
        return; // no desktop: the window's creation says why
    const int cx = std::min(m_options.m_nWindowWidth, cxMax);
    const int cy = std::min(m_options.m_nWindowHeight, cyMax);
    if (cx == m_options.m_nWindowWidth && cy == m_options.m_nWindowHeight)
        return;
    // Only a window asked for at that size is worth a word; the size F11
    // leaves full screen for follows the screen silently.
    if (m_options.m_eDisplay == EViewerDisplay::Window)
        std::fprintf(stderr, "%s: a window of %dx%d is larger than the largest screen (%dx%d); it opens at %dx%d\n",
                     m_pszExeName, m_options.m_nWindowWidth, m_options.m_nWindowHeight, cxMax, cyMax, cx, cy);
    m_options.m_nWindowWidth = cx;
    m_options.m_nWindowHeight = cy;
}

bool CViewerApp::CreateInDisplay(LPCTSTR pszClass)
{
    bool bCreated = false;
    int nWidth = 0;
    int nHeight = 0;
    switch (m_options.m_eDisplay) {
    case EViewerDisplay::FullScreen:
        nHeight = GetSystemMetrics(SM_CYSCREEN);
        nWidth = GetSystemMetrics(SM_CXSCREEN);
        bCreated = m_pViewerWnd->CreateEx(0, pszClass, "Vexlor", WS_POPUP, 0, 0, nWidth, nHeight);
        break;
    case EViewerDisplay::Window:
        nWidth = m_options.m_nWindowWidth;
        nHeight = m_options.m_nWindowHeight;
        bCreated = m_pViewerWnd->CreateEx(0, pszClass, "Vexlor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                          nWidth, nHeight);
        break;
    case EViewerDisplay::ForeignWindow:
        bCreated = m_pViewerWnd->CreateInForeignWindow(pszClass, "Vexlor", m_options.m_nForeignWindow);
        nWidth = nHeight = 1; // its size is the other program's
        break;
    }
    if (!bCreated) {
        const char* pszWhy = *m_pViewerWnd->CreateError() ? m_pViewerWnd->CreateError() : GetLastWndError();
        Fail("cannot create the window", *pszWhy ? pszWhy : "reason unknown");
        if (nWidth <= 0 || nHeight <= 0)
            std::fprintf(stderr, "%s: run it on a desktop, or on a virtual one: xvfb-run ./run.sh\n", m_pszExeName);
    }
    return bCreated;
}
