#pragma once

// The 4-D depth cap: a way to thin a dense figure while it turns. Vertices
// farther from the 4-D eye than the cap's distance are taken out of the
// frame after projection, so the edges that reach them are cut and only the
// cells near the eye stand. Off, it costs a frame one test and changes no
// pixel.

#include "figures/mesh.h"

struct CDepthCap
{
    // The distances a cap may take: a figure on the unit 3-sphere lies
    // between eyeW - 1 and eyeW + 1 of the eye, at most 3 away.
    static constexpr float kMin = 0.05f;
    static constexpr float kMax = 3.0f;
    static constexpr float kStep = 0.05f;
    // Where the cap starts when switched on: the sphere's centre is 1 away
    // from the default eye, so the near half of the figure stands.
    static constexpr float kDefault = 1.0f;

    bool m_bOn = false;
    float m_fDistance = kDefault;
};

// The cap every frame follows, as theCamera is the camera.
extern CDepthCap theDepthCap;

// Takes the vertices beyond the cap out of this frame: they count as
// neither projected nor on the screen. Needs the vertices projected.
void CapVertices(CVertex* pVertices, int nVertices, const CDepthCap& cap, float fEyeW);
