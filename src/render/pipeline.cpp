// The per-vertex projection: turn the model point by the camera's
// orientation, project it from the 4-D eye onto w = 0, then by perspective
// onto the screen, flagging how far it got.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geometry/truncate.h"
#include "render/camera.h"

namespace {

// The camera's values that every vertex's projection reads, taken once for
// a whole block of vertices: the orientation's cells already widened to
// double, as each product widens them, and the limits in locals of their
// own, which the stores into the vertices cannot be taken to change. Each
// value is exactly the one the camera gives.
struct CProjection
{
    double m_adCell[4][4];
    float m_fEyeW;
    float m_fNear;
    float m_fFar;
    float m_fHalfWidth;
    float m_fHalfHeight;
    double m_dScale;
    double m_dEyeDist;
    int64_t m_nCenterX;
    int64_t m_nCenterY;

    explicit CProjection(const CCamera& cam)
        : m_fEyeW(cam.m_fEyeW), m_fNear(cam.m_fNear), m_fFar(cam.m_fFar), m_fHalfWidth(cam.m_fHalfWidth),
          m_fHalfHeight(cam.m_fHalfHeight), m_dScale(cam.m_fScale), m_dEyeDist(cam.m_fEyeDist),
          m_nCenterX(cam.m_ptCenter.x), m_nCenterY(cam.m_ptCenter.y)
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                m_adCell[i][j] = cam.m_mOrientation.m_fCell[i][j];
    }
};

inline void Transform(CVertex& v, const CProjection& p)
{
    const double x = v.m_fModel[0], y = v.m_fModel[1], z = v.m_fModel[2], w = v.m_fModel[3];
    const double(*o)[4] = p.m_adCell;
    float fView[4];
    for (int j = 0; j < 4; ++j)
        fView[j] = static_cast<float>(((x * o[0][j] + y * o[1][j]) + z * o[2][j]) + w * o[3][j]);
    for (int j = 0; j < 4; ++j)
        v.m_fView[j] = fView[j];
}

// The flag bits it sets; false when the point is behind the 4-D eye.
inline bool ToSpace(CVertex& v, const CProjection& p, uint8_t& nFlags)
{
    const float e = p.m_fEyeW;
    const float w = v.m_fView[3];
    if (!(w < e)) {
        nFlags |= VF_BEHIND_EYE;
        return false;
    }
    const float f = static_cast<float>(static_cast<double>(e) / (static_cast<double>(e) - w));
    for (int i = 0; i < 3; ++i)
        v.m_fSpace[i] = static_cast<float>(static_cast<double>(v.m_fView[i]) * f);
    return true;
}

inline void ToScreen(CVertex& v, const CProjection& p, uint8_t& nFlags)
{
    const float x = v.m_fSpace[0], y = v.m_fSpace[1], z = v.m_fSpace[2];
    if (z <= p.m_fNear) {
        nFlags |= VF_TOO_NEAR;
        return;
    }
    // Each test passes only a point that is inside: a coordinate that is NaN,
    // as a rotation that is no longer finite makes them, lies in no view box
    // and must not come out as an offset of 0, drawn at the centre.
    if (!(z < p.m_fFar))
        return;
    if (!(std::fabs(x) < p.m_fHalfWidth) || !(std::fabs(y) < p.m_fHalfHeight))
        return;
    const float g = static_cast<float>(p.m_dScale / (static_cast<double>(z) + p.m_dEyeDist));
    const int nX = TruncateToInt(static_cast<double>(x) * g);
    const int nY = TruncateToInt(static_cast<double>(y) * g);
    v.m_ptScreen.x = nX;
    v.m_ptScreen.y = nY;
    nFlags |= VF_PROJECTED;
    // Compared as 64-bit values: the magnitude of INT_MIN does not fit an int.
    if (std::llabs(int64_t{nX}) < p.m_nCenterX && std::llabs(int64_t{nY}) < p.m_nCenterY)
        nFlags |= VF_ON_SCREEN;
}

} // namespace

void ProjectVertices(CVertex* pVertices, int nVertices)
{
    const CProjection projection(theCamera);
    // Two sweeps rather than one: each vertex's two divisions wait on each
    // other, but those of different vertices do not, and a sweep of one
    // step lets the processor overlap many vertices' divisions.
    for (int i = 0; i < nVertices; ++i) {
        CVertex& v = pVertices[i];
        uint8_t nFlags = 0;
        Transform(v, projection);
        ToSpace(v, projection, nFlags);
        v.m_nFlags = nFlags;
    }
    for (int i = 0; i < nVertices; ++i) {
        CVertex& v = pVertices[i];
        if (v.m_nFlags == 0) {
            uint8_t nFlags = 0;
            ToScreen(v, projection, nFlags);
            v.m_nFlags = nFlags;
        }
    }
}

void CVertex::Project()
{
    ProjectVertices(this, 1);
}

void CVertex::Transform()
{
    ::Transform(*this, CProjection(theCamera));
}

bool CVertex::ToSpace()
{
    uint8_t nFlags = m_nFlags;
    const bool bInFront = ::ToSpace(*this, CProjection(theCamera), nFlags);
    m_nFlags = nFlags;
    return bInFront;
}

void CVertex::ToScreen()
{
    uint8_t nFlags = m_nFlags;
    ::ToScreen(*this, CProjection(theCamera), nFlags);
    m_nFlags = nFlags;
}

CScreenPos CVertex::ScreenPoint() const
{
    // Offsets of far ends can be huge; the sum saturates instead of
    // overflowing, and the drawing layer clips what lies off the screen.
    auto add = [](int a, int b) {
        const int64_t s = int64_t{a} + b;
        return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : static_cast<int>(s);
    };
    return CScreenPos{add(m_ptScreen.x, theCamera.m_ptCenter.x), add(m_ptScreen.y, theCamera.m_ptCenter.y)};
}
