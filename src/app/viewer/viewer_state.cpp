// What the viewer shows about itself besides the picture: the figure's name
// in the title and, for a moment, over the picture when the figure
// changes; the status line; the hint when the picture has stayed empty.
// And what moves the picture without a user: the starting speeds and the
// tour.

#include <cstdio>
#include <new>
#include <string>

#include "app/figure_index.h"
#include "app/viewer/viewer_status.h"
#include "app/viewer/viewer_wnd.h"
#include "render/camera.h"
#include "render/figure_list.h"

const char* const CViewerWnd::kEmptyHint = "Nothing to see: press Backspace (or Home) to bring the figure back";

void CViewerWnd::StartTurning(double dRateX, double dRateY, double dRateZW)
{
    m_dRateX = dRateX;
    m_dRateY = dRateY;
    m_dRateZW = dRateZW;
    m_nDirty |= RD_POINTER_PAIR | RD_ZW_PLANE;
    m_bHoldTurn = true;
    m_bPointerSeen = false;
}

bool CViewerWnd::PointerHoldsStill(CPoint point)
{
    if (!m_bHoldTurn)
        return false;
    if (!m_bPointerSeen) {
        m_bPointerSeen = true;
        m_ptPointerSeen = point;
        return true;
    }
    if (point.x == m_ptPointerSeen.x && point.y == m_ptPointerSeen.y)
        return true;
    m_bHoldTurn = false;
    return false;
}

void CViewerWnd::StartTour(int nSeconds, const std::vector<int>& anFigures, uint32_t nSeed)
{
    std::vector<int> anTour = anFigures;
    std::string strError;
    if (anTour.empty())
        ParseTourFigures(kDefaultTourFigures, &anTour, &strError);
    m_tour = CTour(nSeconds > 0 ? nSeconds * 1000 : 0, std::move(anTour), nSeed, GetTickCount64());
}

void CViewerWnd::TourFrame()
{
    const uint64_t nNowMs = GetTickCount64();
    // A paused viewer holds its picture, the tour's clock included.
    if (m_bPaused) {
        m_tour.Hold(nNowMs);
        return;
    }
    if (!m_tour.Runs())
        return;
    CTurnRates rates{m_dRateX, m_dRateY, m_dRateZW, m_nPlane};
    int nFigure = ShownFigureIndex();
    const unsigned nChanged = m_tour.Frame(nNowMs, nFigure, &rates, &nFigure);
    if (nChanged & TOUR_FIGURE) {
        std::string strError;
        try {
            if (!ShowFigureChoice(FigureAt(nFigure), &strError))
                ShowNote(strError, true, kNoteMs);
        } catch (const std::bad_alloc&) {
            // The figure shown stays; the next stop tries another.
        }
    }
    if (nChanged & TOUR_RATES) {
        m_dRateX = rates.m_dX;
        m_dRateY = rates.m_dY;
        m_dRateZW = rates.m_dZW;
        m_nPlane = rates.m_nPlane;
        m_nDirty |= RD_POINTER_PAIR | RD_ZW_PLANE;
    }
}

void CViewerWnd::FollowFigure()
{
    const int nFigure = ShownFigureNumber();
    if (nFigure == m_nNamedFigure)
        return;
    const char* pszName = ShownFigureName();
    char szPlace[kViewerLineSize];
    char szTitle[kViewerLineSize];
    // Without memory for the words the picture goes on; the next frame
    // tries again.
    try {
        // The title says where the figure stands in the whole list.
        SetWindowText(FormatViewerTitle(szTitle, sizeof szTitle, FormatShownPlace(szPlace, sizeof szPlace)));
        // The first figure is named by the title alone: the start has its
        // own hint to show.
        if (m_nNamedFigure >= 0)
            Note(pszName, false, kNameMs);
    } catch (const std::bad_alloc&) {
        return;
    }
    m_nNamedFigure = nFigure;
}

CViewerStatus CViewerWnd::CurrentStatus() const
{
    return CViewerStatus{m_dRateX,
                         m_dRateY,
                         m_dRateZW,
                         m_nStepPlane,
                         theCamera.m_fEyeDist,
                         theCamera.m_fRange,
                         theCamera.m_fAperture,
                         theCamera.m_fEyeW,
                         m_bPaused};
}

void CViewerWnd::ShowState()
{
    try {
        if (m_bStatus) {
            const CViewerStatus status = CurrentStatus();
            // Worded in place, so that a frame takes no memory for it; a
            // section's words need some.
            if (m_slice.m_bOn) {
                SetStatusOverlay(StatusText().c_str());
            } else {
                char szPlace[kViewerLineSize];
                char szStatus[kViewerLineSize];
                SetStatusOverlay(
                    FormatViewerStatus(szStatus, sizeof szStatus, FormatShownPlace(szPlace, sizeof szPlace), status));
            }
        }
        ShowEmptyHint();
    } catch (const std::bad_alloc&) {
        // The words wait for a frame with memory.
    }
}

std::string CViewerWnd::StatusText()
{
    const CViewerStatus status = CurrentStatus();
    char szPlace[kViewerLineSize];
    char szStatus[kViewerLineSize];
    std::string strText =
        FormatViewerStatus(szStatus, sizeof szStatus, FormatShownPlace(szPlace, sizeof szPlace), status);
    if (m_slice.m_bOn) {
        // The section as the orientation stands: the one the last frame
        // drew, or the one the next will draw first.
        FollowSliceFigure();
        m_slice.Cut(theCamera.m_mOrientation);
        char szHeight[32];
        std::snprintf(szHeight, sizeof szHeight, " \xc2\xb7 h %+.2f", static_cast<double>(m_slice.m_fHeight));
        strText += "\n" + m_slice.StatusText() + szHeight;
    }
    return strText;
}

void CViewerWnd::ShowEmptyHint()
{
    if (!m_bPictureEmpty) {
        if (m_bEmptyHint)
            ShowNote("", false, 0);
        m_bEmptyHint = false;
        m_nEmptyTicks = 0;
        return;
    }
    // A screen saver takes no keys: a hint of keys would mislead.
    if (m_nEmptyTicks < kEmptyHintTicks && ++m_nEmptyTicks == kEmptyHintTicks && !m_bScreenSaver) {
        Note(kEmptyHint, false, kEmptyHintMs);
        m_bEmptyHint = true;
    }
}

void CViewerWnd::ToggleStatus()
{
    m_bStatus = !m_bStatus;
    if (!m_bStatus)
        SetStatusOverlay("");
    // Shown from the next frame, which words the state as it then is.
}

void CViewerWnd::Note(const char* pszNote, bool bError, UINT nMs)
{
    ShowNote(pszNote, bError, nMs);
    m_bEmptyHint = false;
}
