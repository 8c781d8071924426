/*
 * Builds a section's wire frame in two passes: it counts the vertices and edges each cut point and
 * arc will need, allocates them once, then fills them in order through two cursors, point stars
 * first and arcs after, before FinishBuilding. The two passes must agree exactly.
 */
#include "figures/section_mesh.h"

#include <cmath>

#include "figures/section.h"

namespace {

// Four degrees in radians, about 0.0698.
constexpr double kPieceRadians = 4.0 * 3.14159265358979323846 / 180.0;
constexpr double kStroke = 0.012;

int PiecesOf(const CSectionArc& arc)
{
    // Arc length over piece length, rounded up: radius 1 over a quarter turn gives 1.5708 / 0.0698
    // = 22.5, so 23 pieces. The result is held between 1 and 720.
    const double dLength = arc.m_dRadius * (arc.m_dEnd - arc.m_dStart);
    const int n = static_cast<int>(std::ceil(dLength / kPieceRadians));
    return n < 1 ? 1 : n > 720 ? 720 : n;
}

// Scales p to unit length, so every vertex lands on the unit 3-sphere, and advances the shared
// cursor.
void Place(CVertex*& pVertex, const double p[4])
{
    double dLength = 0;
    for (int i = 0; i < 4; ++i)
        dLength += p[i] * p[i];
    dLength = std::sqrt(dLength);
    (pVertex++)->SetModel(static_cast<float>(p[0] / dLength), static_cast<float>(p[1] / dLength),
                          static_cast<float>(p[2] / dLength), static_cast<float>(p[3] / dLength));
}

} // namespace

CSectionMesh::CSectionMesh(const CFigureSection& section)
{
    // Each point has three strokes of two vertices and one edge. Each arc of n pieces has n + 1
    // vertices and n edges.
    int nVertices = 6 * section.Points();
    int nEdges = 3 * section.Points();
    for (const CSectionArc& arc : section.m_arcs) {
        const int n = PiecesOf(arc);
        nVertices += n + 1;
        nEdges += n;
    }
    m_nBaseVertices = nVertices;
    m_nBaseEdges = nEdges;
    m_nSegments = 1;
    Allocate();
    CVertex* pVertex = m_pVertices;
    CEdge* pEdge = m_pEdges;
    for (int i = 0; i < section.Points(); ++i) {
        const double* p = section.Point(i);
        // Three directions along the sphere at p: the axes less their part
        // along p, the two that keep most of their length made orthogonal.
        double aadTangent[3][4];
        int nTangents = 0;
        // Gram-Schmidt: each axis loses its parts along p and along the tangents kept so far.
        for (int nAxis = 0; nAxis < 4 && nTangents < 3; ++nAxis) {
            double t[4] = {0, 0, 0, 0};
            t[nAxis] = 1;
            const double* apAlong[4] = {p, aadTangent[0], aadTangent[1], aadTangent[2]};
            for (int k = 0; k <= nTangents; ++k) {
                double d = 0;
                for (int m = 0; m < 4; ++m)
                    d += t[m] * apAlong[k][m];
                for (int m = 0; m < 4; ++m)
                    t[m] -= d * apAlong[k][m];
            }
            double dLength = 0;
            for (double x : t)
                dLength += x * x;
            dLength = std::sqrt(dLength);
            // Of the four axes, the one most along p leaves the least.
            if (dLength < 0.3)
                continue;
            for (int m = 0; m < 4; ++m)
                aadTangent[nTangents][m] = t[m] / dLength;
            ++nTangents;
        }
        for (int k = 0; k < 3; ++k) {
            double a[4], b[4];
            for (int m = 0; m < 4; ++m) {
                // A missing tangent gives a zero-length stroke at p, so each point still writes
                // six vertices and matches the count.
                const double d = k < nTangents ? kStroke * aadTangent[k][m] : 0.0;
                a[m] = p[m] - d;
                b[m] = p[m] + d;
            }
            CVertex* pFrom = pVertex;
            Place(pVertex, a);
            Place(pVertex, b);
            (pEdge++)->Set(pFrom, pFrom + 1, 1);
        }
    }
    for (const CSectionArc& arc : section.m_arcs) {
        const int n = PiecesOf(arc);
        CVertex* pFirst = pVertex;
        for (int k = 0; k <= n; ++k) {
            double p[4];
            // Takes n + 1 evenly spaced parameters; with n = 23, k = 0 and k = 23 are the two
            // ends.
            arc.PointAt(arc.m_dStart + (arc.m_dEnd - arc.m_dStart) * k / n, p);
            // The ends exactly at their cut points, which may lie a hair
            // off the circle (a vertex on the hyperplane).
            const double* pEnd = k == 0 && arc.m_nFrom >= 0 ? section.Point(arc.m_nFrom)
                                 : k == n && arc.m_nTo >= 0 ? section.Point(arc.m_nTo)
                                                            : nullptr;
            Place(pVertex, pEnd != nullptr ? pEnd : p);
        }
        // Consecutive samples are joined, so neighbouring edges share vertices.
        for (int k = 0; k < n; ++k)
            (pEdge++)->Set(pFirst + k, pFirst + k + 1, 0);
    }
    FinishBuilding(pVertex, pEdge);
}
