/*
 * Captures a frame's drawing inputs from theCamera and theDepthCap, compares such snapshots bit
 * for bit, and detects an exact identity step, so unchanged frames can be skipped.
 */
#include "app/still_picture.h"

#include <cstring>

namespace {

// Uses memcmp rather than ==, so 0.0f and -0.0f differ here, and a NaN matches a NaN with the same
// bits.
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

CPictureInputs CPictureInputs::Current(int nFigure, int nWidth, int nHeight)
{
    CPictureInputs inputs;
    inputs.m_nFigure = nFigure;
    inputs.m_nWidth = nWidth;
    inputs.m_nHeight = nHeight;
    inputs.m_fEyeW = theCamera.m_fEyeW;
    inputs.m_fEyeDist = theCamera.m_fEyeDist;
    inputs.m_fRange = theCamera.m_fRange;
    inputs.m_fAperture = theCamera.m_fAperture;
    inputs.m_ptCenter = theCamera.m_ptCenter;
    inputs.m_mOrientation = theCamera.m_mOrientation;
    inputs.m_bDepthCap = theDepthCap.m_bOn;
    // With the cap off, its distance is stored as 0, so a distance changed while the cap is off
    // does not count as a change.
    inputs.m_fDepthCap = theDepthCap.m_bOn ? theDepthCap.m_fDistance : 0.0f;
    return inputs;
}

bool CPictureInputs::SameAs(const CPictureInputs& other) const
{
    return m_nFigure == other.m_nFigure && m_nWidth == other.m_nWidth && m_nHeight == other.m_nHeight &&
           SameBits(m_fEyeW, other.m_fEyeW) && SameBits(m_fEyeDist, other.m_fEyeDist) &&
           SameBits(m_fRange, other.m_fRange) && SameBits(m_fAperture, other.m_fAperture) &&
           m_ptCenter.x == other.m_ptCenter.x && m_ptCenter.y == other.m_ptCenter.y &&
           std::memcmp(m_mOrientation.m_fCell, other.m_mOrientation.m_fCell, sizeof m_mOrientation.m_fCell) == 0 &&
           m_bDepthCap == other.m_bDepthCap && SameBits(m_fDepthCap, other.m_fDepthCap);
}

bool IsStillStep(const CMatrix5& mStep)
{
    // The comparison is exact, so a cell off by any rounding counts as a turn.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (mStep.m_fCell[r][c] != (r == c ? 1.0f : 0.0f))
                return false;
    return true;
}
