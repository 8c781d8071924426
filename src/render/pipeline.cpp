// The per-vertex projection: turn the model point by the camera's
// orientation, project it from the 4-D eye onto w = 0, then by perspective
// onto the screen, flagging how far it got.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "geometry/truncate.h"
#include "render/camera.h"

void CVertex::Project()
{
    m_nFlags = 0;
    Transform();
    if (ToSpace())
        ToScreen();
}

void CVertex::Transform()
{
    const float(*o)[5] = theCamera.m_mOrientation.m_fCell;
    const double x = m_fModel[0], y = m_fModel[1], z = m_fModel[2], w = m_fModel[3];
    for (int j = 0; j < 4; ++j)
        m_fView[j] = static_cast<float>(((x * o[0][j] + y * o[1][j]) + z * o[2][j]) + w * o[3][j]);
}

bool CVertex::ToSpace()
{
    const float e = theCamera.m_fEyeW;
    const float w = m_fView[3];
    if (!(w < e)) {
        SetFlags(VF_BEHIND_EYE);
        return false;
    }
    const float f = static_cast<float>(static_cast<double>(e) / (static_cast<double>(e) - w));
    for (int i = 0; i < 3; ++i)
        m_fSpace[i] = static_cast<float>(static_cast<double>(m_fView[i]) * f);
    return true;
}

void CVertex::ToScreen()
{
    const CCamera& cam = theCamera;
    const float x = m_fSpace[0], y = m_fSpace[1], z = m_fSpace[2];
    if (z <= cam.m_fNear) {
        SetFlags(VF_TOO_NEAR);
        return;
    }
    // Each test passes only a point that is inside: a coordinate that is NaN,
    // as a rotation that is no longer finite makes them, lies in no view box
    // and must not come out as an offset of 0, drawn at the centre.
    if (!(z < cam.m_fFar))
        return;
    if (!(std::fabs(x) < cam.m_fHalfWidth) || !(std::fabs(y) < cam.m_fHalfHeight))
        return;
    const float g = static_cast<float>(static_cast<double>(cam.m_fScale) / (static_cast<double>(z) + cam.m_fEyeDist));
    m_ptScreen.x = TruncateToInt(static_cast<double>(x) * g);
    m_ptScreen.y = TruncateToInt(static_cast<double>(y) * g);
    SetFlags(VF_PROJECTED);
    // Compared as 64-bit values: the magnitude of INT_MIN does not fit an int.
    if (std::llabs(int64_t{m_ptScreen.x}) < cam.m_ptCenter.x && std::llabs(int64_t{m_ptScreen.y}) < cam.m_ptCenter.y)
        SetFlags(VF_ON_SCREEN);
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
