/*
 * Drops every vertex farther than the cap's distance from the 4-D eye at (0, 0, 0, fEyeW) by
 * clearing its projected and on-screen flags; nearer vertices keep theirs.
 */
#include "render/depth_cap.h"

#include "render/camera.h"

CDepthCap theDepthCap;

void CapVertices(CVertex* pVertices, int nVertices, const CDepthCap& cap, float fEyeW)
{
    // Squared distances in double: no square root a vertex.
    const double dLimit = static_cast<double>(cap.m_fDistance) * cap.m_fDistance;
    for (int i = 0; i < nVertices; ++i) {
        CVertex& v = pVertices[i];
        const double x = v.m_fView[0], y = v.m_fView[1], z = v.m_fView[2];
        const double w = static_cast<double>(v.m_fView[3]) - fEyeW;
        // Strictly beyond: a vertex exactly at the cap's distance stays.
        if (x * x + y * y + z * z + w * w > dLimit)
            v.m_nFlags = static_cast<uint8_t>(v.m_nFlags & ~(VF_PROJECTED | VF_ON_SCREEN));
    }
}
