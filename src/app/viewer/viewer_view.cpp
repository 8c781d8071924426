// The viewer's view commands beyond the figures' controls: the whole view
// back to its start, pause, the help over the picture, saving the picture,
// and the rule that a still picture is neither drawn nor shown again.

#include <cstdio>
#include <ctime>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/picture_saver.h"
#include "app/screenshot.h"
#include "app/standard_output.h"
#include "app/viewer/controls_help.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "base/verify.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"

namespace {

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
    m_elementFirst.Cancel();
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
    SetHelpOverlay(m_bHelp ? HelpText() : std::string());
}

std::string CViewerWnd::HelpText() const
{
    return "figure\t" + ShownFigureLine() + "\n" + ControlHelpText();
}

void CViewerWnd::ShowStartHint()
{
    Note("F1: help \xc2\xb7 I: status \xc2\xb7 Esc: quit", false, kNoteMs);
}

void CViewerWnd::SaveScreenshot()
{
    // The frame holds the picture on the screen: a still or paused picture
    // is the last one drawn, and the help and notes are never in it. The
    // job takes a copy of it, so the frames may go on while it is written.
    std::string strError;
    try {
        const std::time_t nNow = std::time(nullptr);
        const std::tm* pTime = std::localtime(&nNow);
        if (thePictureSaver == nullptr) {
            // The page saves its pictures through the browser.
            strError = "cannot save the picture: this program saves none";
        } else if (pTime == nullptr) {
            strError = "cannot save the picture: the clock gives no local time";
        } else {
            CPictureJob job;
            job.m_time = *pTime;
            job.m_pfnWrite = thePictureWriter;
            const uint32_t* pPixels = m_bitmap.Pixels();
            if (pPixels != nullptr) {
                job.m_nWidth = m_bitmap.Width();
                job.m_nHeight = m_bitmap.Height();
                job.m_aPixels.assign(pPixels, pPixels + static_cast<size_t>(job.m_nWidth) * job.m_nHeight);
            }
            // The picture carries its view, which reopens it.
            job.m_strView = FormatViewString(ShownView());
            // Said at once: the picture takes a moment to be encoded and
            // written, and its path is known only when it is.
            if (thePictureSaver->Start(std::move(job), &strError))
                Note("Saving the picture\xe2\x80\xa6", false, kNoteMs);
        }
    } catch (const std::bad_alloc&) {
        strError = "cannot save the picture: out of memory";
    }
    if (!strError.empty())
        ReportPicture(false, strError, true);
    ReportSavedPictures(true);
}

void CViewerWnd::ReportSavedPictures(bool bOnScreen)
{
    if (thePictureSaver == nullptr)
        return;
    std::vector<CPictureOutcome> outcomes;
    try {
        thePictureSaver->TakeFinished(&outcomes);
    } catch (const std::bad_alloc&) {
        ReportPicture(false, "cannot report the saved pictures: out of memory", bOnScreen);
        return;
    }
    for (const CPictureOutcome& outcome : outcomes) {
        if (!outcome.m_strNote.empty())
            PrintPictureOutcome(false, outcome.m_strNote);
        ReportPicture(outcome.m_bSaved, outcome.m_bSaved ? outcome.m_strPath : outcome.m_strError, bOnScreen);
    }
}

void CViewerWnd::ReportPicture(bool bSaved, const std::string& strText, bool bOnScreen)
{
    PrintPictureOutcome(bSaved, strText);
    if (!bOnScreen)
        return;
    try {
        Note((bSaved ? "Saved " + strText : strText).c_str(), !bSaved, kNoteMs);
    } catch (const std::bad_alloc&) {
        // The line printed above has told it.
    }
}

bool CViewerWnd::PictureWouldChange() const
{
    if (!m_bShown)
        return true;
    if (!m_bPaused && !IsStillStep(theCamera.m_mStep))
        return true;
    return !CPictureInputs::Current(ShownFigureNumber(), m_nWidth, m_nHeight).SameAs(m_shown);
}

void CViewerWnd::DrawPicture()
{
    VEXLOR_VERIFY(m_bitmap.Width() == m_nWidth && m_bitmap.Height() == m_nHeight,
                  "the off-screen frame must have the size the window draws at");
    // Rounding must not accumulate into a distorted figure over a long run.
    // The orientation is mended before the frame turns it, so that the one
    // the picture is drawn with is the one its view keeps.
    theCamera.KeepRotation();
    {
        CHeldStep held(m_bPaused || m_bHoldStep);
        CDC* pWindowDC = GetWindowDC();
        if (m_slice.m_bOn) {
            // The frame's turn is taken first, as the figure's own frame
            // takes it, so that the section is cut where the figure now
            // stands; the section's frame then turns no further.
            FollowSliceFigure();
            theCamera.Accumulate();
            CFigure* pSection = m_slice.SectionMesh(theCamera.m_mOrientation);
            CHeldStep still(true);
            DrawFigureFrame(pWindowDC, m_bitmap, m_rcClient, pSection);
        } else {
            DrawFrameOf(pWindowDC);
        }
        ReleaseDC(pWindowDC);
    }
    m_bHoldStep = false;
    m_shown = CPictureInputs::Current(ShownFigureNumber(), m_nWidth, m_nHeight);
    m_bShown = true;
    m_bPictureEmpty = true;
    for (int y = 0; y < m_bitmap.Height() && m_bPictureEmpty; ++y)
        m_bPictureEmpty = m_bitmap.DrawnTiles(y) == 0;
}
