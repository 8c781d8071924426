#pragma once

#include "figures/mesh.h"
#include "geometry/matrix5.h"

// How far a vertex got through the projection pipeline this frame.
constexpr uint8_t VF_BEHIND_EYE = 1; // w at or beyond the 4-D eye: no 3-D image
constexpr uint8_t VF_TOO_NEAR = 2;   // 3-D z at or before the near limit
constexpr uint8_t VF_PROJECTED = 4;  // inside the view box; m_ptScreen is valid
constexpr uint8_t VF_ON_SCREEN = 8;  // projected, and its offsets lie inside the screen

// The one camera: the accumulated 4-D orientation and its per-frame step,
// the 4-D eye on the w axis, the 3-D eye distance, depth range and aperture
// with the clip limits derived from them, and the screen centre and scale.
// The derived values are valid only after SetCenter and Recompute.
class CCamera
{
public:
    float m_fEyeW;
    float m_fEyeDist;
    float m_fRange;
    float m_fAperture;
    float m_fNear;
    float m_fFar;
    float m_fHalfWidth;
    float m_fHalfHeight;
    CScreenPos m_ptCenter;
    float m_fScale;
    CMatrix5 m_mOrientation;
    CMatrix5 m_mStep;

    CCamera();

    void SetCenter(int nWidth, int nHeight);
    // Derives the clip limits and the screen scale from the base values.
    void Recompute();
    // The step becomes a x b.
    void SetStep(const CMatrix5& a, const CMatrix5& b);
    // The setters recompute nothing; the caller marks the camera dirty.
    void SetEye(float fEyeDist, float fRange);
    void SetAperture(float fAperture);
    void SetEyeW(float fEyeW);
    void ResetOrientation();
    // Combines the step into the orientation: one frame's turn.
    void Accumulate();
    // Brings the orientation back to the nearest rotation once rounding has
    // carried it farther than kRotationDriftBound from one; below the bound
    // it is left as it is, bit for bit. Returns whether it was mended. The
    // viewer runs it after every frame's turn.
    bool KeepRotation();
};

// How far the orientation may stray from a rotation, as max |O Oᵀ - I| over
// its 4x4 block, before KeepRotation mends it. Every float step adds a
// rounding error of about 1e-7, so the bound is reached only after
// thousands of frames of fast turning (and never in a short run whose
// pictures must stay exact), while the figure's distortion stays far below
// a pixel: a screen saver left overnight keeps its shape.
constexpr double kRotationDriftBound = 1e-5;

// max |M Mᵀ - I| over the 4x4 block of rows and columns 0-3, in double.
double RotationDrift(const CMatrix5& m);

extern CCamera theCamera;

// Projects every vertex of a block, in array order, as CVertex::Project
// does one: the camera's values are read once for the whole block.
void ProjectVertices(CVertex* pVertices, int nVertices);

// The same for one eye of a stereo pair: the eye moved sideways to x =
// dEyeX in 3-D space and its picture moved back by dShift pixels, so that
// the plane z = 0 shows where the middle eye shows it (see ToScreen in
// pipeline.cpp). Everything but the screen x is the middle eye's; with both
// values 0 every vertex gets exactly what ProjectVertices gives it.
void ProjectVerticesFromEye(CVertex* pVertices, int nVertices, double dEyeX, double dShift);
