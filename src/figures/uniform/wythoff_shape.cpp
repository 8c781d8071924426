// The Wythoff construction: vertices as the orbit of one point of the
// fundamental chamber, edges as the orbit of the segments from it to its
// mirror images in the ringed mirrors.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "figures/uniform/coxeter_diagram.h"
#include "figures/uniform/point_index.h"
#include "figures/uniform/reflection_group.h"
#include "figures/uniform/uniform_shape.h"

double CUniformShape::Chord() const
{
    if (m_edges.empty())
        return 0.0;
    return PointDistance(Vertex(m_edges[0].m_nFrom), Vertex(m_edges[0].m_nTo));
}

int CUniformShape::EdgeClasses() const
{
    int nClasses = 0;
    for (const CUniformEdge& edge : m_edges)
        nClasses = std::max(nClasses, edge.m_nClass + 1);
    return nClasses;
}

void CUniformShape::KeepEdgeClasses(unsigned nClassMask)
{
    m_edges.erase(
        std::remove_if(m_edges.begin(), m_edges.end(),
                       [nClassMask](const CUniformEdge& edge) { return !(nClassMask >> edge.m_nClass & 1u); }),
        m_edges.end());
}

int SegmentsForChord(double dChord)
{
    const double dDegrees = 2.0 * std::asin(dChord / 2.0) * 180.0 / std::acos(-1.0);
    // Longer arcs than any convex figure's (the star polychora's, up to
    // 135.5 degrees): the chord is cut evenly, so the piece at the middle
    // of an arc of angle a spans 2 tan(a / 2) / n radians, up to twice the
    // mean; that piece is kept within the 8 degrees.
    if (dDegrees > 105.0) {
        const double dPi = std::acos(-1.0);
        return static_cast<int>(std::ceil(2.0 * std::tan(dDegrees * dPi / 360.0) / (8.0 * dPi / 180.0)));
    }
    return dDegrees <= 8.0 ? 1 : static_cast<int>(std::ceil(dDegrees / 8.0));
}

void BuildWythoffShape(const CCoxeterDiagram& diagram, CUniformShape* pShape)
{
    const CReflectionGroup group(diagram);
    // Equally far from every ringed mirror, on every plain one.
    double adDistance[4];
    for (int i = 0; i < 4; ++i)
        adDistance[i] = diagram.Mark(i) == 'x' ? 1.0 : 0.0;
    double p[4];
    group.PointAtDistances(adDistance, p);
    NormalizePoint(p);

    // The orbit, breadth first; anImage[4 v + i] is the vertex mirror i
    // takes vertex v to.
    CUniformShape shape;
    CPointIndex index(&shape.m_adVertices);
    index.Reserve(1024);
    index.Add(p);
    std::vector<int> anImage;
    for (int v = 0; v < shape.Vertices(); ++v)
        for (int i = 0; i < 4; ++i) {
            double q[4];
            group.Reflect(i, shape.Vertex(v), q);
            int nFound = index.Find(q);
            if (nFound < 0)
                nFound = index.Add(q);
            anImage.push_back(nFound);
        }

    // The edges, one orbit per ringed mirror; an edge's images under the
    // four mirrors are found through the vertices' images alone.
    std::unordered_set<uint64_t> seen;
    seen.reserve(2 * static_cast<size_t>(shape.Vertices()) * 2);
    int nRinged = 0;
    for (int i = 0; i < 4; ++i) {
        if (diagram.Mark(i) != 'x')
            continue;
        const int nClass = nRinged++;
        const int nColor = nClass % 2;
        const size_t nFirst = shape.m_edges.size();
        const auto Visit = [&](int a, int b) {
            const uint64_t nKey = a < b ? (uint64_t(a) << 32 | uint64_t(b)) : (uint64_t(b) << 32 | uint64_t(a));
            if (seen.insert(nKey).second)
                shape.m_edges.push_back({a, b, nColor, nClass});
        };
        Visit(0, anImage[i]);
        for (size_t e = nFirst; e < shape.m_edges.size(); ++e)
            for (int j = 0; j < 4; ++j) {
                const CUniformEdge edge = shape.m_edges[e];
                Visit(anImage[4 * edge.m_nFrom + j], anImage[4 * edge.m_nTo + j]);
            }
    }
    *pShape = std::move(shape);
}
