#pragma once

// A 5x5 transform of homogeneous four-dimensional points (x, y, z, w, 1).
// Points are row vectors multiplied on the left, so A x B applies A first.
// Cell [r][c] is element r * 5 + c. The default constructor leaves the
// cells unset: every matrix is filled by Identity or SetPlaneRotation first.
class CMatrix5
{
public:
    float m_fCell[5][5];

    CMatrix5& Identity(float d);
    // Rotation in the coordinate plane (i, j), i != j, both in 0..4:
    // p'[i] = c p[i] + s p[j], p'[j] = -s p[i] + c p[j].
    void SetPlaneRotation(int i, int j, double angle);
    // this = this x other; other must not be this matrix.
    void Multiply(const CMatrix5& other);
};
