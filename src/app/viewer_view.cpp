// The viewer's view commands beyond the figures' controls: the whole view
// back to its start, pause, the help over the picture, saving the picture,
// and the rule that a still picture is neither drawn nor shown again.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "app/controls_help.h"
#include "app/screenshot.h"
#include "app/viewer_wnd.h"
#include "figures/figure_list.h"
#include "render/camera.h"
#include "render/frame.h"

namespace {

const char* GetEnvironment(const char* pszName)
{
    return std::getenv(pszName);
}

// While the viewer is paused the frames turn nothing: the camera's step
// is the identity for the frame's length, and the step the rates give is
// back afterwards, so that resuming goes on at the same speeds.
class CHeldStep
{
public:
    explicit CHeldStep(bool bHold) : m_bHold(bHold), m_mStep(theCamera.m_mStep)
    {
        if (m_bHold)
            theCamera.m_mStep.Identity(1.0f);
    }
    ~CHeldStep()
    {
        if (m_bHold)
            theCamera.m_mStep = m_mStep;
    }
    CHeldStep(const CHeldStep&) = delete;
    CHeldStep& operator=(const CHeldStep&) = delete;

private:
    bool m_bHold;
    CMatrix5 m_mStep;
};

} // namespace

void CViewerWnd::ResetView()
{
    // The camera's values as the program starts with them; the figure
    // stays, as it is the user's choice, not part of the view.
    const CCamera start;
    m_bHoldStep = false;
    theCamera.ResetOrientation();
    theCamera.SetEye(start.m_fEyeDist, start.m_fRange);
    theCamera.SetAperture(start.m_fAperture);
    theCamera.SetEyeW(start.m_fEyeW);
    m_bCameraDirty = 1;
    m_nPlane = 2;
    m_dRateX = 0.0;
    m_dRateY = 0.0;
    m_dRateZW = 0.0;
    m_nDirty |= RD_POINTER_PAIR | RD_ZW_PLANE;
}

void CViewerWnd::ToggleHelp()
{
    m_bHelp = !m_bHelp;
    SetHelpOverlay(m_bHelp ? ControlHelpText() : std::string());
}

void CViewerWnd::ShowStartHint()
{
    ShowNote("F1: help \xc2\xb7 Esc: quit", false, kNoteMs);
}

void CViewerWnd::SaveScreenshot()
{
    // The frame holds the picture on the screen: a still or paused picture
    // is the last one drawn, and the help and notes are never in it.
    std::string strPath;
    std::string strError;
    bool bSaved = false;
    try {
        const std::time_t nNow = std::time(nullptr);
        const std::tm* pTime = std::localtime(&nNow);
        if (pTime == nullptr)
            strError = "cannot save the picture: the clock gives no local time";
        else
            bSaved = WriteScreenshot(m_bitmap, PicturesFolder(GetEnvironment), *pTime, thePictureWriter, &strPath,
                                     &strError, FormatViewString(ShownView()).c_str());
    } catch (const std::bad_alloc&) {
        strError = "cannot save the picture: out of memory";
    }
    if (bSaved) {
        std::printf("%s\n", strPath.c_str());
        std::fflush(stdout);
        ShowNote("Saved " + strPath, false, kNoteMs);
    } else {
        std::fprintf(stderr, "vexlor: %s\n", strError.c_str());
        ShowNote(strError, true, kNoteMs);
    }
}

bool CViewerWnd::PictureWouldChange() const
{
    if (!m_bShown)
        return true;
    if (!m_bPaused && !IsStillStep(theCamera.m_mStep))
        return true;
    return !CPictureInputs::Current(m_pFigures->m_nCurrent, m_nWidth, m_nHeight).SameAs(m_shown);
}

void CViewerWnd::DrawPicture()
{
    {
        CHeldStep held(m_bPaused || m_bHoldStep);
        CDC* pWindowDC = GetWindowDC();
        DrawFrame(pWindowDC, m_bitmap, m_rcClient, m_pFigures);
        ReleaseDC(pWindowDC);
    }
    m_bHoldStep = false;
    m_shown = CPictureInputs::Current(m_pFigures->m_nCurrent, m_nWidth, m_nHeight);
    m_bShown = true;
}
