#include "render/stereo_frame.h"

#include "render/band_pool.h"
#include "render/camera.h"
#include "render/draw_list.h"
#include "render/frame_bands.h"
#include "render/pens.h"

namespace {

const char* const kModeNames[kStereoModes] = {"off", "cross", "parallel", "anaglyph"};

// The channels of the red-cyan picture that come from the right eye.
constexpr uint32_t kRightEyeChannels = 0x0000FFFF;

// Half the eyes' distance, to the left (-) for the left eye.
double EyeSide(int nEye, double dLength)
{
    return (nEye == 0 ? -0.5 : 0.5) * dLength;
}

} // namespace

const char* StereoModeName(EStereoMode eMode)
{
    return kModeNames[static_cast<int>(eMode)];
}

bool ParseStereoMode(const std::string& strName, EStereoMode* pMode)
{
    for (int k = 0; k < kStereoModes; ++k)
        if (strName == kModeNames[k]) {
            *pMode = static_cast<EStereoMode>(k);
            return true;
        }
    return false;
}

bool IsSeparation(float fSeparation)
{
    return fSeparation >= 0.0f && fSeparation <= kMaxSeparation;
}

double CStereoFrame::EyeX(int nEye, float fSeparation)
{
    return EyeSide(nEye, static_cast<double>(fSeparation) * theCamera.m_fEyeDist);
}

double CStereoFrame::EyeShift(int nEye, float fSeparation)
{
    // The eye's x over the eye's distance, in pixels at the plane z = 0.
    return EyeSide(nEye, static_cast<double>(fSeparation) * theCamera.m_fScale);
}

void CStereoFrame::FitEye(int nEye, int nWidth, int nHeight)
{
    CBitmap& eye = m_aEye[nEye];
    if (eye.Width() == nWidth && eye.Height() == nHeight)
        return;
    eye.DeleteObject();
    eye.CreateCompatibleBitmap(nullptr, nWidth, nHeight);
}

void CStereoFrame::DrawEye(CBitmap& bitmap, CFigure* pFigure, int nEye, float fSeparation)
{
    if (pFigure != nullptr)
        BuildEyeDrawList(*pFigure, EyeX(nEye, fSeparation), EyeShift(nEye, fSeparation));
    DrawInBands(theFrameBands(), bitmap, CRect(0, 0, bitmap.Width(), bitmap.Height()), pFigure, theLastPenKey, nullptr);
}

namespace {

// What the bands of a stereo frame put together: the eyes' pictures into
// their halves, or the right eye's green and blue over the left eye's
// picture, each band its own rows.
struct CCompose
{
    EStereoMode m_eMode;
    CBitmap* m_pLeftHalf; // side by side: the pictures of the halves
    CBitmap* m_pRightHalf;
    CBitmap* m_pRightEye; // red-cyan: the right eye's picture
    int m_nWidth;
};

void ComposeBand(void* pContext, CDC& bandDC)
{
    const CCompose& compose = *static_cast<const CCompose*>(pContext);
    CDC eyeDC;
    eyeDC.CreateCompatibleDC(nullptr);
    if (compose.m_eMode == EStereoMode::Anaglyph) {
        eyeDC.SelectObject(compose.m_pRightEye);
        bandDC.BitBltChannels(0, 0, compose.m_nWidth, compose.m_pRightEye->Height(), &eyeDC, 0, 0, kRightEyeChannels);
    } else {
        const int nHalf = compose.m_pLeftHalf->Width();
        eyeDC.SelectObject(compose.m_pLeftHalf);
        bandDC.BitBlt(0, 0, nHalf, compose.m_pLeftHalf->Height(), &eyeDC, 0, 0, SRCCOPY);
        eyeDC.SelectObject(compose.m_pRightHalf);
        bandDC.BitBlt(compose.m_nWidth - nHalf, 0, nHalf, compose.m_pRightHalf->Height(), &eyeDC, 0, 0, SRCCOPY);
    }
    eyeDC.DeleteDC();
}

} // namespace

void CStereoFrame::Draw(CDC* pWindowDC, CBitmap& bitmap, const CRect& rcClient, CFigure* pFigure, EStereoMode eMode,
                        float fSeparation)
{
    const int nWidth = bitmap.Width(), nHeight = bitmap.Height();
    if (nWidth == 0)
        return;
    // One step a frame, whatever the eyes: the pair shows one orientation.
    // A frame with nothing drawn takes none, as the plain frame's.
    if (pFigure != nullptr)
        theCamera.Accumulate();
    const CCamera middle = theCamera;
    CBitmap* pWindowPixels = pWindowDC != nullptr ? pWindowDC->GetTargetBitmap() : nullptr;
    CCompose compose{eMode, &m_aEye[0], &m_aEye[1], &m_aEye[1], nWidth};
    if (eMode == EStereoMode::Anaglyph) {
        // The right eye's picture first; then, in the frame's own bands,
        // the left eye's lines, the right eye's green and blue over them
        // and the copy to the window.
        FitEye(1, nWidth, nHeight);
        DrawEye(m_aEye[1], pFigure, 1, fSeparation);
        if (pFigure != nullptr)
            BuildEyeDrawList(*pFigure, EyeX(0, fSeparation), EyeShift(0, fSeparation));
        DrawInBands(theFrameBands(), bitmap, rcClient, pFigure, theLastPenKey, pWindowPixels, ComposeBand, &compose);
        return;
    }
    // Each eye in half the width at the whole height: the camera's centre
    // and scale are the half's, so the picture keeps its aspect at half the
    // size. An odd column in the middle stays black.
    const int nHalf = nWidth / 2;
    if (nHalf == 0) {
        DrawInBands(theFrameBands(), bitmap, rcClient, nullptr, theLastPenKey, pWindowPixels);
        return;
    }
    theCamera.SetCenter(nHalf, nHeight);
    theCamera.Recompute();
    for (int nEye = 0; nEye < kStereoEyes; ++nEye) {
        FitEye(nEye, nHalf, nHeight);
        DrawEye(m_aEye[nEye], pFigure, nEye, fSeparation);
    }
    theCamera = middle;
    // Cross-eyed viewing crosses the lines of sight: the right eye looks
    // at the left half.
    if (eMode == EStereoMode::Cross) {
        compose.m_pLeftHalf = &m_aEye[1];
        compose.m_pRightHalf = &m_aEye[0];
    }
    DrawInBands(theFrameBands(), bitmap, rcClient, nullptr, theLastPenKey, pWindowPixels, ComposeBand, &compose);
}
