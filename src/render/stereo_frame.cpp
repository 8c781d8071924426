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
    DrawInBands(theFrameBands(), bitmap, CRect(0, 0, bitmap.Width(), bitmap.Height()), pFigure, theLastPenKey,
                nullptr);
}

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
    CDC frameDC;
    frameDC.CreateCompatibleDC(nullptr);
    frameDC.SelectObject(&bitmap);
    CDC eyeDC;
    eyeDC.CreateCompatibleDC(nullptr);
    if (eMode == EStereoMode::Anaglyph) {
        // The left eye's picture straight into the frame; then the right
        // eye's green and blue over its own.
        DrawEye(bitmap, pFigure, 0, fSeparation);
        FitEye(1, nWidth, nHeight);
        DrawEye(m_aEye[1], pFigure, 1, fSeparation);
        eyeDC.SelectObject(&m_aEye[1]);
        frameDC.BitBltChannels(0, 0, nWidth, nHeight, &eyeDC, 0, 0, kRightEyeChannels);
    } else {
        // Each eye in half the width at the whole height: the camera's
        // centre and scale are the half's, so the picture keeps its aspect
        // at half the size. An odd column in the middle stays black.
        const int nHalf = nWidth / 2;
        frameDC.FillSolidRect(rcClient, RGB(0, 0, 0));
        if (nHalf > 0) {
            theCamera.SetCenter(nHalf, nHeight);
            theCamera.Recompute();
            for (int nEye = 0; nEye < kStereoEyes; ++nEye) {
                FitEye(nEye, nHalf, nHeight);
                DrawEye(m_aEye[nEye], pFigure, nEye, fSeparation);
            }
            // Cross-eyed viewing crosses the lines of sight: the right eye
            // looks at the left half.
            const int nLeftHalf = eMode == EStereoMode::Cross ? 1 : 0;
            eyeDC.SelectObject(&m_aEye[nLeftHalf]);
            frameDC.BitBlt(0, 0, nHalf, nHeight, &eyeDC, 0, 0, SRCCOPY);
            eyeDC.SelectObject(&m_aEye[1 - nLeftHalf]);
            frameDC.BitBlt(nWidth - nHalf, 0, nHalf, nHeight, &eyeDC, 0, 0, SRCCOPY);
        }
    }
    theCamera = middle;
    eyeDC.DeleteDC();
    frameDC.DeleteDC();
    // The frame to the window, as the plain frame copies it.
    DrawInBands(theFrameBands(), bitmap, CRect(), nullptr, theLastPenKey,
                pWindowDC != nullptr ? pWindowDC->GetTargetBitmap() : nullptr);
}
