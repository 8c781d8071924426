#include "app/viewer/viewer_wnd.h"

#include <new>

#include "app/figure_index.h"
#include "app/picture_saver.h"
#include "render/camera.h"
#include "render/depth_cap.h"
#include "render/figure_list.h"

CViewerWnd::CViewerWnd()
    : m_pFigures(nullptr), m_dRateScale(0.2), m_nPlane(2), m_nStepPlane(2), m_dRateX(0), m_dRateY(0), m_dRateZW(0),
      m_nDirty(RD_POINTER_PAIR | RD_ZW_PLANE), m_bCameraDirty(1), m_nWidth(0), m_nHeight(0), m_nTimerId(0),
      m_bPaused(false), m_bHoldStep(false), m_bHelp(false), m_bShown(false), m_bResized(false), m_nWindowedWidth(1280),
      m_nWindowedHeight(720), m_bStatus(false), m_bScreenSaver(false), m_nNamedFigure(-1), m_bPictureEmpty(false),
      m_nEmptyTicks(0), m_bEmptyHint(false), m_bHoldTurn(false), m_bPointerSeen(false), m_nElementsOf(-1),
      m_pszCreateError(""), m_pBorrowedFigures(nullptr)
{
    // The three matrices are left unset: both marks set make the first frame
    // fill them before anything reads them.
}

CViewerWnd::~CViewerWnd()
{
    // Normally OnDestroy has let go of the catalogue; this covers a window
    // object deleted while its window still exists.
    ReleaseFigures();
}

void CViewerWnd::ReleaseFigures()
{
    if (m_pFigures != m_pBorrowedFigures)
        delete m_pFigures;
    m_pFigures = nullptr;
}

int CViewerWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    if (m_pBorrowedFigures != nullptr) {
        m_pFigures = m_pBorrowedFigures;
        m_pFigures->m_nCurrent = 0;
    } else {
        try {
            m_pFigures = new CFigureList;
        } catch (const std::bad_alloc&) {
            m_pszCreateError = "out of memory while building the figures";
            return -1;
        }
    }

    // The frame and the timer need memory too. A refusal here leaves the
    // catalogue to OnDestroy, which the framework runs on the refused window.
    try {
        // A new window starts with no depth cap.
        theDepthCap = CDepthCap();
        // The whole list's groups are found once, here, so that a frame
        // that names a figure's place takes no memory.
        FigureGroupStart(0);
        GetClientRect(&m_rcClient);
        m_nWidth = m_rcClient.Width();
        m_nHeight = m_rcClient.Height();

        CDC* pDC = GetWindowDC();
        bool bBitmap = false;
        try {
            bBitmap = m_bitmap.CreateCompatibleBitmap(pDC, m_nWidth, m_nHeight);
        } catch (...) {
            ReleaseDC(pDC);
            throw;
        }
        ReleaseDC(pDC);
        if (!bBitmap) {
            m_pszCreateError = "cannot make the off-screen frame";
            return -1;
        }

        m_nPlane = 2;
        m_dRateScale = 0.2;
        m_dRateZW = 0.0;
        m_dRateY = 0.0;
        m_dRateX = 0.0;
        m_nDirty = RD_POINTER_PAIR | RD_ZW_PLANE;

        theCamera.SetCenter(m_nWidth, m_nHeight);
        m_bCameraDirty = 1;

        m_nTimerId = SetTimer(0, kFramePeriodMs);
    } catch (const std::bad_alloc&) {
        m_pszCreateError = "out of memory while making the off-screen frame and its timer";
        return -1;
    }
    return 0;
}

void CViewerWnd::OnDestroy()
{
    CWnd::OnDestroy();
    // The timer stops before the catalogue goes, so no frame can see it freed.
    KillTimer(m_nTimerId);
    // A borrowed catalogue outlives this window, its pens too: they go back
    // to the twelve's width.
    LeaveUniformFigure();
    ReleaseFigures();
    // A picture asked for just before the end is still written, and its
    // path printed, before the program ends.
    if (thePictureSaver != nullptr)
        thePictureSaver->WaitAll();
    ReportSavedPictures(false);
}

void CViewerWnd::OnTimer(UINT_PTR nIDEvent)
{
    ReportSavedPictures(true);
    if (m_bResized)
        FollowClientSize();
    TourFrame();
    RebuildStep(m_nDirty, m_nPlane, m_dRateX, m_dRateY, m_dRateZW, m_mRotX, m_mRotY, m_mRotZW);
    if (m_nDirty & RD_POINTER_PAIR)
        m_nStepPlane = m_nPlane;
    m_nDirty = 0;
    if (m_bCameraDirty) {
        theCamera.Recompute();
        m_bCameraDirty = 0;
    }

    // A frame of an element-first turn shows the turn's orientation, with
    // no step on top.
    const bool bTurnFrame = TakeElementTurnFrame();
    if (bTurnFrame)
        m_bHoldStep = true;

    // A still picture is neither drawn again nor presented again.
    if (PictureWouldChange())
        DrawPicture();
    else if (bTurnFrame)
        m_bHoldStep = false;
    FollowFigure();
    ShowState();

    CWnd::OnTimer(nIDEvent);
}
