// The grand antiprism, which no diagram makes: the 600-cell with the
// vertices of two completely orthogonal great decagons taken away.

#include <cmath>
#include <vector>

#include "figures/uniform/reflection_group.h"
#include "figures/uniform/uniform_shape.h"

namespace {

// The 600-cell's 120 vertices on the unit sphere: the 8 axis points, the 16
// points (+-1/2, +-1/2, +-1/2, +-1/2) and the 96 even permutations of
// (+-phi, +-1, +-1/phi, 0) / 2.
std::vector<double> Vertices600Cell()
{
    std::vector<double> ad;
    for (int k = 0; k < 4; ++k)
        for (int s = -1; s <= 1; s += 2) {
            double p[4] = {0, 0, 0, 0};
            p[k] = s;
            ad.insert(ad.end(), p, p + 4);
        }
    for (int m = 0; m < 16; ++m) {
        const double p[4] = {m & 1 ? 0.5 : -0.5, m & 2 ? 0.5 : -0.5, m & 4 ? 0.5 : -0.5, m & 8 ? 0.5 : -0.5};
        ad.insert(ad.end(), p, p + 4);
    }
    const double dPhi = (1.0 + std::sqrt(5.0)) / 2.0;
    const double adBase[4] = {dPhi / 2, 0.5, 0.5 / dPhi, 0.0};
    // The twelve even permutations of four places.
    const int anEven[12][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 3, 2, 0},
                               {2, 0, 1, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 2, 1, 0}};
    for (const int* perm : anEven)
        for (int m = 0; m < 8; ++m) {
            const double adSigned[3] = {m & 1 ? adBase[0] : -adBase[0], m & 2 ? adBase[1] : -adBase[1],
                                        m & 4 ? adBase[2] : -adBase[2]};
            double p[4];
            for (int k = 0; k < 4; ++k)
                p[perm[k]] = k < 3 ? adSigned[k] : 0.0;
            ad.insert(ad.end(), p, p + 4);
        }
    return ad;
}

// The squared length of p's projection on the plane of the orthonormal
// pair e1, e2.
double InPlane(const double* p, const double e1[4], const double e2[4])
{
    double a = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        a += p[k] * e1[k];
        b += p[k] * e2[k];
    }
    return a * a + b * b;
}

} // namespace

void BuildGrandAntiprismShape(CUniformShape* pShape)
{
    const std::vector<double> adAll = Vertices600Cell();
    const int nAll = static_cast<int>(adAll.size() / 4);
    // The 600-cell's edge, at circumradius 1, is 1 / phi.
    const double dEdge = 2.0 / (1.0 + std::sqrt(5.0));

    // A great decagon: the plane of vertex 0 and one of its neighbours.
    // Its completely orthogonal plane holds another.
    const double* a = &adAll[0];
    int nNeighbour = 1;
    while (std::fabs(PointDistance(a, &adAll[4 * nNeighbour]) - dEdge) > 1e-9)
        ++nNeighbour;
    double e1[4], e2[4];
    double dDot = 0;
    for (int k = 0; k < 4; ++k) {
        e1[k] = a[k];
        dDot += a[k] * adAll[4 * nNeighbour + k];
    }
    for (int k = 0; k < 4; ++k)
        e2[k] = adAll[4 * nNeighbour + k] - dDot * a[k];
    NormalizePoint(e2);

    // Kept: the vertices on neither plane. Each lies nearer one of them,
    // in one of the two rings of antiprisms.
    CUniformShape shape;
    std::vector<int> anRing;
    for (int v = 0; v < nAll; ++v) {
        const double d = InPlane(&adAll[4 * v], e1, e2);
        if (d > 1.0 - 1e-9 || d < 1e-9)
            continue;
        shape.m_adVertices.insert(shape.m_adVertices.end(), &adAll[4 * v], &adAll[4 * v] + 4);
        anRing.push_back(d > 0.5 ? 0 : 1);
    }
    const int n = shape.Vertices();
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (std::fabs(PointDistance(shape.Vertex(i), shape.Vertex(j)) - dEdge) < 1e-9) {
                const int nColor = anRing[i] == anRing[j] ? 0 : 1;
                shape.m_edges.push_back({i, j, nColor, nColor});
            }
    *pShape = std::move(shape);
}
