#pragma once

// The turn of an element-first view, frame by frame: from the orientation
// at the press, a turn in the plane of the element's centre and the 4-D
// eye's axis that brings the centre onto the axis, then a spin about the
// axis that brings a neighbouring element onto the screen's upward axis
// and a second one to the right of it. Both are eased (slow, fast, slow)
// over a fixed number of frames, so that a run, a picture tool and the
// page repeat it to the bit. The orientation reached depends only on the
// elements chosen, not on the one the turn started from: two people who
// press the same key see the same picture.
//
// Orientations act on row vectors, as the camera's: view = model x O.

#include "geometry/matrix5.h"

// A 4x4 orientation in double, rows and columns 0-3 of a CMatrix5.
struct COrientation4
{
    double m_d[4][4];
};

// The rotation that takes the model points c, n1 and n2 to the eye axis
// (0, 0, 0, 1) (or -1 with bFar), the screen's upward axis (3-D y is down
// on the screen, so up is (0, -1, 0, 0)) and its right (1, 0, 0, 0), as
// near as each can go with the ones before it fixed: c exactly, n1 into
// the half-plane of the axis and up, n2 into the half-space of those and
// right. pN1 and pN2 may be null, or lie in the span of the ones before;
// the screen's up and right are then taken from the model directions that
// mStart shows there. Determinant +1; c x O is the axis to within
// rounding in double.
COrientation4 CanonicalOrientation(const double c[4], const double* pN1, const double* pN2, bool bFar,
                                   const CMatrix5& mStart);

// The rotation in the plane of the unit vectors a and b that takes a
// towards b by the angle dAngle (row vectors: a x R = cos a + sin b').
// a and b must not be parallel.
COrientation4 PlaneTurn(const double a[4], const double b[4], double dAngle);

// a x b for 4x4 orientations.
COrientation4 Multiply(const COrientation4& a, const COrientation4& b);

class CElementTurn
{
public:
    static constexpr int kTurnFrames = 60; // the turn onto the axis
    static constexpr int kSpinFrames = 40; // the spin about it
    // A tenth of a second more than the frames of half a second: the
    // whole turn, at the viewer's 5 ms a frame.
    static constexpr int kFrames = kTurnFrames + kSpinFrames;

    // Plans the turn from mStart to the canonical orientation of the
    // element at c with neighbours pN1, pN2 (see CanonicalOrientation).
    void Start(const CMatrix5& mStart, const double c[4], const double* pN1, const double* pN2, bool bFar);
    void Stop() { m_nFrame = kFrames; }
    bool Running() const { return m_nFrame < kFrames; }
    // The orientation of the next frame of the turn, into the cells of
    // rows and columns 0-3 of *pOrientation (row and column 4 as the
    // identity's); false, leaving it untouched, when no turn runs. The
    // last frame gives exactly the final orientation rounded to float.
    bool NextFrame(CMatrix5* pOrientation);
    const COrientation4& Final() const { return m_final; }

private:
    // The easing of a phase: 0 at its start, 1 at its end, with no jerk
    // at either.
    static double Ease(int nFrame, int nFrames);

    int m_nFrame = kFrames;
    COrientation4 m_start{};
    double m_adFrom[4] = {}; // the centre as the start shows it
    double m_adTo[4] = {};   // the direction it turns towards, in the plane
    double m_dTurnAngle = 0; // 0: the centre is on the axis already
    COrientation4 m_final{};
    double m_adSpinAxis[3] = {}; // the spin: about this 3-D axis
    double m_dSpinAngle = 0;
};

// The cells of an orientation as a CMatrix5: rows and columns 0-3 rounded
// to float, row and column 4 as the identity's.
void ToMatrix(const COrientation4& o, CMatrix5* pMatrix);
