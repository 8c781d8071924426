#include "render/camera.h"

CCamera theCamera;

CCamera::CCamera()
    : m_fEyeW(1.0f), m_fEyeDist(2.0f), m_fRange(6.0f), m_fAperture(0.9f), m_fNear(0), m_fFar(0), m_fHalfWidth(0),
      m_fHalfHeight(0), m_ptCenter{0, 0}, m_fScale(0)
{
    m_mOrientation.Identity(1.0f);
    m_mStep.Identity(1.0f);
}

void CCamera::SetCenter(int nWidth, int nHeight)
{
    m_ptCenter = CScreenPos{nWidth / 2, nHeight / 2};
}

void CCamera::Recompute()
{
    m_fNear = 0.01f - m_fEyeDist;
    m_fFar = m_fRange - m_fEyeDist;
    m_fHalfWidth = m_fAperture * m_fRange;
    m_fHalfHeight = m_fHalfWidth * 3 / 4;
    // A zero aperture or range gives an infinite or NaN scale; the clip
    // limits then let no vertex through, so the scale is never used.
    m_fScale = static_cast<float>(static_cast<double>(m_ptCenter.x) * m_fRange / m_fHalfWidth);
}

void CCamera::SetStep(const CMatrix5& a, const CMatrix5& b)
{
    m_mStep = a;
    m_mStep.Multiply(b);
}

void CCamera::SetEye(float fEyeDist, float fRange)
{
    m_fEyeDist = fEyeDist;
    m_fRange = fRange;
}

void CCamera::SetAperture(float fAperture)
{
    m_fAperture = fAperture;
}

void CCamera::SetEyeW(float fEyeW)
{
    m_fEyeW = fEyeW;
}

void CCamera::ResetOrientation()
{
    m_mOrientation.Identity(1.0f);
}

void CCamera::Accumulate()
{
    // Rows 0-3 of the orientation become rows of O x S-transposed. The
    // orientation is never re-orthonormalised: drift stays until a reset.
    float(*o)[5] = m_mOrientation.m_fCell;
    const float(*s)[5] = m_mStep.m_fCell;
    for (int p = 0; p < 4; ++p) {
        float r[5];
        for (int k = 0; k < 5; ++k)
            r[k] = o[p][k];
        for (int q = 0; q < 5; ++q) {
            o[p][q] = 0.0f;
            for (int k = 0; k < 5; ++k)
                o[p][q] = static_cast<float>(static_cast<double>(s[q][k]) * r[k] + o[p][q]);
        }
        const float w = o[p][4];
        if (w != 1.0f && w != 0.0f)
            for (int k = 0; k < 5; ++k)
                o[p][k] = static_cast<float>(static_cast<double>(o[p][k]) / w);
    }
}
