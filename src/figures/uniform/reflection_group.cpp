/*
 * Turns a diagram's branch numbers into mirror normals, then reflects points in them and finds
 * chamber points by distance. The constructor takes the Cholesky factor of the Gram matrix, so
 * Reflect and PointAtDistances depend on its rows being unit length and lower-triangular.
 */
#include "figures/uniform/reflection_group.h"

#include <cmath>

#include "figures/uniform/coxeter_diagram.h"

CReflectionGroup::CReflectionGroup(const CCoxeterDiagram& diagram)
{
    const double dPi = std::acos(-1.0);
    double adGram[4][4];
    // Off the diagonal, -cos(pi/m): branch 3 gives -0.5, branch 2 gives about 0.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            adGram[i][j] = i == j ? 1.0 : -std::cos(dPi / diagram.Branch(i, j));
    // Cholesky: the Gram matrix of a finite group is positive definite.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // Zeroing the upper entries gives the lower triangle that PointAtDistances relies on.
            if (j > i) {
                m_adRoot[i][j] = 0.0;
                continue;
            }
            double dSum = adGram[i][j];
            for (int k = 0; k < j; ++k)
                dSum -= m_adRoot[i][k] * m_adRoot[j][k];
            // Row i dotted with row j then reproduces the Gram entry, so each row has length 1.
            m_adRoot[i][j] = i == j ? std::sqrt(dSum) : dSum / m_adRoot[j][j];
        }
}

void CReflectionGroup::Reflect(int nMirror, const double p[4], double q[4]) const
{
    const double* r = m_adRoot[nMirror];
    // The product is taken before q is written, which lets q be p.
    const double dDot = p[0] * r[0] + p[1] * r[1] + p[2] * r[2] + p[3] * r[3];
    for (int k = 0; k < 4; ++k)
        q[k] = p[k] - 2.0 * dDot * r[k];
}

void CReflectionGroup::PointAtDistances(const double adDistance[4], double p[4]) const
{
    // The normals are a lower triangle: forward substitution.
    for (int i = 0; i < 4; ++i) {
        double dSum = adDistance[i];
        for (int k = 0; k < i; ++k)
            dSum -= m_adRoot[i][k] * p[k];
        // Row i uses only p[0..i], and the earlier entries are already solved.
        p[i] = dSum / m_adRoot[i][i];
    }
}

void NormalizePoint(double p[4])
{
    const double dLength = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
    for (int k = 0; k < 4; ++k)
        p[k] /= dLength;
}

double PointDistance(const double a[4], const double b[4])
{
    double dSum = 0.0;
    for (int k = 0; k < 4; ++k)
        dSum += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(dSum);
}
