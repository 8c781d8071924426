#include "render/camera.h"

#include <cmath>
#include <cstring>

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
    // rounding drift this leaves is KeepRotation's to mend.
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

double RotationDrift(const CMatrix5& m)
{
    double dDrift = 0.0;
    for (int r = 0; r < 4; ++r)
        for (int c = r; c < 4; ++c) {
            double dDot = 0.0;
            for (int k = 0; k < 4; ++k)
                dDot += static_cast<double>(m.m_fCell[r][k]) * m.m_fCell[c][k];
            dDrift = std::fmax(dDrift, std::fabs(dDot - (r == c ? 1.0 : 0.0)));
        }
    return dDrift;
}

bool CCamera::KeepRotation()
{
    // A non-finite orientation has no nearest rotation: it stays as it is
    // (its frames are empty).
    const double dDrift = RotationDrift(m_mOrientation);
    if (!(dDrift > kRotationDriftBound) || !std::isfinite(dDrift))
        return false;
    // Newton-Schulz steps towards the polar factor, the rotation nearest to
    // O: X <- X (3I - Xt X) / 2. Near a rotation each step squares the
    // error, so from 1e-5 two steps reach the limit of a double. Unlike
    // Gram-Schmidt it favours no row, so the figure does not twitch along
    // one axis when it is mended. The fifth row and column are left alone.
    double x[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            x[r][c] = m_mOrientation.m_fCell[r][c];
    bool bConverged = false;
    for (int nStep = 0; nStep < 16 && !bConverged; ++nStep) {
        double a[4][4]; // (3I - Xt X) / 2
        double dError = 0.0;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double dDot = 0.0;
                for (int k = 0; k < 4; ++k)
                    dDot += x[k][r] * x[k][c];
                const double dIdentity = r == c ? 1.0 : 0.0;
                dError = std::fmax(dError, std::fabs(dDot - dIdentity));
                a[r][c] = (3.0 * dIdentity - dDot) / 2.0;
            }
        bConverged = dError < 1e-13;
        if (bConverged)
            break;
        double y[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double dSum = 0.0;
                for (int k = 0; k < 4; ++k)
                    dSum += x[r][k] * a[k][c];
                y[r][c] = dSum;
            }
        std::memcpy(x, y, sizeof x);
    }
    // Rounding moves the orientation by little more than the bound. One
    // much farther from a rotation was made so on purpose, or is no
    // orientation at all (the steps may then diverge, or flip an axis): it
    // is left as it is rather than replaced by something else.
    if (!bConverged)
        return false;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(x[r][c] - m_mOrientation.m_fCell[r][c]) <= 1e-2))
                return false;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_mOrientation.m_fCell[r][c] = static_cast<float>(x[r][c]);
    return true;
}
