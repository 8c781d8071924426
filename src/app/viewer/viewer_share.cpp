// Handing on what the viewer shows: the view of the picture on the screen
// as a view string, and a view string put back in so that the next picture
// is exactly the one it was saved with.

#include <cstdio>
#include <new>
#include <string>

#include "app/rotation_step.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "render/camera.h"
#include "render/depth_cap.h"
#include "render/figure_list.h"

CViewState CViewerWnd::ShownView() const
{
    // The picture on the screen was drawn from m_shown, after its frame
    // had turned the orientation; before the first picture, the camera
    // holds what the first one would start from.
    const CPictureInputs inputs =
        m_bShown ? m_shown : CPictureInputs::Current(ShownFigureNumber(), m_nWidth, m_nHeight);
    CViewState view;
    // The inputs number a figure of the family past the twelve's slots.
    if (m_uniform.m_pFigure != nullptr) {
        view.m_nFigure = -1;
        view.m_uniform = m_uniform.m_choice;
        view.m_nEdgeClasses = m_uniform.m_nClassMask;
    } else if (inputs.m_nFigure >= 0 && inputs.m_nFigure < kFigureSlots) {
        view.m_nFigure = inputs.m_nFigure;
    } else {
        // The picture shown was of the family, and a key has chosen one of
        // the twelve since: the next picture is of that one.
        view.m_nFigure = m_pFigures->m_nCurrent;
    }
    view.m_mOrientation = inputs.m_mOrientation;
    view.m_fEyeW = inputs.m_fEyeW;
    view.m_fEyeDist = inputs.m_fEyeDist;
    view.m_fRange = inputs.m_fRange;
    view.m_fAperture = inputs.m_fAperture;
    view.m_dRateX = m_dRateX;
    view.m_dRateY = m_dRateY;
    view.m_dRateZW = m_dRateZW;
    // A pointer move not yet taken in by a frame builds the next step with
    // the planes m_nPlane says; until then the step keeps its own.
    view.m_nStepPlane = (m_nDirty & RD_POINTER_PAIR) ? m_nPlane : m_nStepPlane;
    view.m_nPlane = m_nPlane;
    view.m_bPaused = m_bPaused;
    view.m_bDepthCap = inputs.m_bDepthCap;
    view.m_fDepthCap = inputs.m_fDepthCap;
    view.m_bSlice = m_slice.m_bOn;
    view.m_fSlice = m_slice.m_bOn ? m_slice.m_fHeight : 0.0f;
    view.m_eStereo = m_stereo.m_eMode;
    view.m_fSeparation = m_stereo.m_fSeparation;
    return view;
}

void CViewerWnd::ApplyView(const CViewState& view)
{
    // The view's orientation is the one to show, not a turn's next frame.
    m_elementFirst.Cancel();
    if (view.m_nFigure >= 0) {
        ShowCatalogueFigure(view.m_nFigure);
    } else {
        // A figure that cannot be built leaves the figure shown, and says so;
        // the rest of the view still goes in.
        std::string strError;
        if (!ShowUniformFigure(view.m_uniform, &strError, view.m_nEdgeClasses))
            ShowNote(strError, true, kNoteMs);
    }
    theDepthCap.m_bOn = view.m_bDepthCap;
    if (view.m_bDepthCap)
        theDepthCap.m_fDistance = view.m_fDepthCap;
    theCamera.SetEye(view.m_fEyeDist, view.m_fRange);
    theCamera.SetAperture(view.m_fAperture);
    theCamera.SetEyeW(view.m_fEyeW);
    theCamera.m_mOrientation = view.m_mOrientation;
    m_bCameraDirty = 1;
    m_dRateX = view.m_dRateX;
    m_dRateY = view.m_dRateY;
    m_dRateZW = view.m_dRateZW;
    // The step is built here, with the planes it had; m_nPlane may already
    // name the other pair, which the next pointer move takes up.
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, view.m_nStepPlane, m_dRateX, m_dRateY, m_dRateZW, m_mRotX, m_mRotY,
                m_mRotZW);
    m_nDirty = 0;
    m_nStepPlane = view.m_nStepPlane;
    m_nPlane = view.m_nPlane;
    m_bPaused = view.m_bPaused;
    m_slice.m_bOn = view.m_bSlice;
    m_slice.m_fHeight = view.m_fSlice;
    // A view without a stereo section is mono, as it was saved.
    m_stereo.m_eMode = view.m_eStereo;
    m_stereo.m_fSeparation = view.m_fSeparation;
    // The orientation saved is the picture's, already turned by its frame:
    // the next frame draws it without turning it again.
    m_bHoldStep = true;
    m_bShown = false;
}

void CViewerWnd::CopyView()
{
    std::string strView;
    try {
        strView = FormatViewString(ShownView());
    } catch (const std::bad_alloc&) {
        std::fputs("vexlor: cannot copy the view: out of memory\n", stderr);
        ShowNote("cannot copy the view: out of memory", true, kNoteMs);
        return;
    }
    std::printf("%s\n", strView.c_str());
    std::fflush(stdout);
    if (SetClipboardText(strView))
        ShowNote("View copied", false, kNoteMs);
    else
        ShowNote("View printed (no clipboard here)", false, kNoteMs);
}
