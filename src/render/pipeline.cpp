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

// The ratio that takes a point in front of the 4-D eye into 3-D space. For
// a point behind it the ratio is never used, and is taken without dividing
// by zero.
inline float SpaceRatio(float w, const CProjection& p)
{
    const double e = p.m_fEyeW;
    const double d = w < p.m_fEyeW ? e - w : 1.0;
    return static_cast<float>(e / d);
}

// The flag bits it sets; false when the point is behind the 4-D eye. f is
// SpaceRatio of the point's w.
inline bool ToSpace(CVertex& v, const CProjection& p, float f, uint8_t& nFlags)
{
    if (!(v.m_fView[3] < p.m_fEyeW)) {
        nFlags |= VF_BEHIND_EYE;
        return false;
    }
    for (int i = 0; i < 3; ++i)
        v.m_fSpace[i] = static_cast<float>(static_cast<double>(v.m_fView[i]) * f);
    return true;
}

// The perspective scale at 3-D depth z. For a point at or before the near
// limit the scale is never used, and is taken without dividing by zero.
inline float ScreenScale(float z, const CProjection& p)
{
    const double d = z > p.m_fNear ? static_cast<double>(z) + p.m_dEyeDist : 1.0;
    return static_cast<float>(p.m_dScale / d);
}

// g is ScreenScale of the point's z. Every test is made and the results
// combined without a branch: which points pass follows no pattern the
// processor could learn, and a wrong guess costs more than the few values
// computed for nothing.
//
// With kFromEye the screen x is that of an eye moved sideways to dEyeX in
// 3-D space, its picture moved back by dShift pixels so that the points of
// the plane z = 0 keep their place (an off-axis projection: no toe-in, no
// vertical parallax); the view box is the middle eye's, so both eyes of a
// pair keep the same points. With both values 0 the offsets are exactly
// the middle eye's.
template <bool kFromEye>
inline void ToScreen(CVertex& v, const CProjection& p, float g, uint8_t& nFlags, double dEyeX = 0.0,
                     double dShift = 0.0)
{
    const float x = v.m_fSpace[0], y = v.m_fSpace[1], z = v.m_fSpace[2];
    const bool bTooNear = z <= p.m_fNear;
    // Each test passes only a point that is inside: a coordinate that is NaN,
    // as a rotation that is no longer finite makes them, lies in no view box
    // and must not come out as an offset of 0, drawn at the centre.
    const bool bBeforeFar = z < p.m_fFar;
    const bool bInWidth = std::fabs(x) < p.m_fHalfWidth;
    const bool bInHeight = std::fabs(y) < p.m_fHalfHeight;
    const bool bInside = !bTooNear & bBeforeFar & bInWidth & bInHeight;
    int nX;
    if constexpr (kFromEye)
        nX = TruncateToInt((static_cast<double>(x) - dEyeX) * g + dShift);
    else
        nX = TruncateToInt(static_cast<double>(x) * g);
    const int nY = TruncateToInt(static_cast<double>(y) * g);
    // Compared as 64-bit values: the magnitude of INT_MIN does not fit an int.
    const bool bOnWidth = std::llabs(int64_t{nX}) < p.m_nCenterX;
    const bool bOnHeight = std::llabs(int64_t{nY}) < p.m_nCenterY;
    const bool bOnScreen = bInside & bOnWidth & bOnHeight;
    // Stored whether inside or not: without VF_PROJECTED nothing reads them.
    v.m_ptScreen.x = nX;
    v.m_ptScreen.y = nY;
    nFlags |= (bTooNear ? VF_TOO_NEAR : 0) | (bInside ? VF_PROJECTED : 0) | (bOnScreen ? VF_ON_SCREEN : 0);
}

} // namespace

namespace {

template <bool kFromEye>
void ProjectBlock(CVertex* pVertices, int nVertices, double dEyeX, double dShift)
{
    const CProjection projection(theCamera);
    // A block of vertices at a time, each step a sweep over the block. The
    // two divisions of each vertex have sweeps of their own with nothing
    // else in the loop: those of different vertices do not wait on each
    // other, and only such a tight loop keeps the divider busy.
    constexpr int kBlock = 64;
    float afRatio[kBlock];
    for (int nStart = 0; nStart < nVertices; nStart += kBlock) {
        CVertex* const pBlock = pVertices + nStart;
        const int n = nVertices - nStart < kBlock ? nVertices - nStart : kBlock;
        for (int i = 0; i < n; ++i)
            Transform(pBlock[i], projection);
        for (int i = 0; i < n; ++i)
            afRatio[i] = SpaceRatio(pBlock[i].m_fView[3], projection);
        for (int i = 0; i < n; ++i) {
            uint8_t nFlags = 0;
            ToSpace(pBlock[i], projection, afRatio[i], nFlags);
            pBlock[i].m_nFlags = nFlags;
        }
        for (int i = 0; i < n; ++i)
            afRatio[i] = ScreenScale(pBlock[i].m_fSpace[2], projection);
        for (int i = 0; i < n; ++i) {
            CVertex& v = pBlock[i];
            if (v.m_nFlags == 0) {
                uint8_t nFlags = 0;
                ToScreen<kFromEye>(v, projection, afRatio[i], nFlags, dEyeX, dShift);
                v.m_nFlags = nFlags;
            }
        }
    }
}

} // namespace

void ProjectVertices(CVertex* pVertices, int nVertices)
{
    ProjectBlock<false>(pVertices, nVertices, 0.0, 0.0);
}

void ProjectVerticesFromEye(CVertex* pVertices, int nVertices, double dEyeX, double dShift)
{
    ProjectBlock<true>(pVertices, nVertices, dEyeX, dShift);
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
    const CProjection projection(theCamera);
    const bool bInFront = ::ToSpace(*this, projection, SpaceRatio(m_fView[3], projection), nFlags);
    m_nFlags = nFlags;
    return bInFront;
}

void CVertex::ToScreen()
{
    uint8_t nFlags = m_nFlags;
    const CProjection projection(theCamera);
    ::ToScreen<false>(*this, projection, ScreenScale(m_fSpace[2], projection), nFlags);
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
