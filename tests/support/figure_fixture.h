#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "figures/mesh.h"
#include "figures/point_sets.h"
#include "float_bits.h"

// A figure whose counts and base points a test sets by hand, built through
// the same protocol as the figure classes.
class CHandFigure : public CFigure
{
public:
    CHandFigure(int nBaseVertices, int nBaseEdges, int nSegments)
    {
        m_nBaseVertices = nBaseVertices;
        m_nBaseEdges = nBaseEdges;
        m_nSegments = nSegments;
        Allocate();
    }
};

inline int IndexOf(const CFigure& figure, const CVertex* v)
{
    return static_cast<int>(v - figure.m_pVertices);
}

inline int IndexOf(const CFigure& figure, const CEdge* e)
{
    return static_cast<int>(e - figure.m_pEdges);
}

// The ends a base edge was created with. Subdivision moves its from end to
// the last new point of its chain; the chain's first piece keeps the old one.
inline int BaseFrom(const CFigure& f, int k)
{
    if (f.m_nSegments == 1)
        return IndexOf(f, f.m_pEdges[k].m_pFrom);
    return IndexOf(f, f.m_pEdges[f.m_nBaseEdges + (f.m_nSegments - 1) * k].m_pFrom);
}

inline int BaseTo(const CFigure& f, int k)
{
    return IndexOf(f, f.m_pEdges[k].m_pTo);
}

// Both ends as one value, so that tables of pairs compare in one go.
inline std::pair<int, int> BaseEdgeEnds(const CFigure& f, int k)
{
    return {BaseFrom(f, k), BaseTo(f, k)};
}

inline int Degree(const CVertex& v)
{
    int n = 0;
    for (const CEdgeLink* p = v.m_pLinks; p; p = p->m_pNext)
        ++n;
    return n;
}

inline void ExpectCounts(const CFigure& f, int nBaseVertices, int nBaseEdges, int nSegments, int nVertices, int nEdges)
{
    EXPECT_EQ(f.m_nBaseVertices, nBaseVertices);
    EXPECT_EQ(f.m_nBaseEdges, nBaseEdges);
    EXPECT_EQ(f.m_nSegments, nSegments);
    EXPECT_EQ(f.m_nVertices, nVertices);
    EXPECT_EQ(f.m_nEdges, nEdges);
}

// For points known only up to the float rounding of a closed form.
inline void ExpectModelNear(const CVertex& v, double x, double y, double z, double w)
{
    EXPECT_NEAR(v.m_fModel[0], x, 1e-7);
    EXPECT_NEAR(v.m_fModel[1], y, 1e-7);
    EXPECT_NEAR(v.m_fModel[2], z, 1e-7);
    EXPECT_NEAR(v.m_fModel[3], w, 1e-7);
}

// For points whose rounding is fixed: compares bit patterns, so the sign of
// zero counts. nIndex only labels a failure.
inline void ExpectModelBits(const CVertex& v, const float (&p)[4], int nIndex = -1)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Bits(v.m_fModel[c]), Bits(p[c])) << "vertex " << nIndex << " coordinate " << c;
}

// Every vertex on the unit 3-sphere, every edge in its two ends' lists and
// nowhere else; a point added by subdivision has exactly two edges.
// nBaseDegree, when not 0, is the degree every base vertex must have.
inline void ExpectWellBuilt(const CFigure& f, int nBaseDegree = 0)
{
    int nLinks = 0;
    for (int i = 0; i < f.m_nVertices; ++i) {
        const CVertex& v = f.m_pVertices[i];
        EXPECT_NEAR(Length4(v.m_fModel), 1.0, 2e-7) << i;
        for (const CEdgeLink* p = v.m_pLinks; p; p = p->m_pNext)
            EXPECT_TRUE(p->m_pEdge->m_pFrom == &v || p->m_pEdge->m_pTo == &v) << i;
        if (i >= f.m_nBaseVertices) {
            EXPECT_EQ(Degree(v), 2) << i;
        } else if (nBaseDegree != 0) {
            EXPECT_EQ(Degree(v), nBaseDegree) << i;
        }
        nLinks += Degree(v);
    }
    EXPECT_EQ(nLinks, 2 * f.m_nEdges);
}

// The builders of the 600-cell and the 120-cell search only near each group;
// this compares all pairs of base vertices and expects the same edges: every
// pair closer than fThreshold (squared) and no other, each once, no edge from
// a vertex to itself, every base vertex of degree nDegree. A positive
// fMinDistance also asserts the base vertices lie at least that far apart.
inline void ExpectBaseEdgesAreTheClosePairs(const CFigure& f, float fThreshold, int nDegree, float fMinDistance = 0.0f)
{
    std::set<std::pair<int, int>> edges;
    std::vector<int> degrees(f.m_nBaseVertices);
    for (int k = 0; k < f.m_nBaseEdges; ++k) {
        auto e = BaseEdgeEnds(f, k);
        ASSERT_NE(e.first, e.second) << k;
        ++degrees[e.first];
        ++degrees[e.second];
        edges.insert({std::min(e.first, e.second), std::max(e.first, e.second)});
    }
    EXPECT_EQ(edges.size(), static_cast<size_t>(f.m_nBaseEdges));
    for (int i = 0; i < f.m_nBaseVertices; ++i) {
        EXPECT_EQ(degrees[i], nDegree) << i;
        for (int j = i + 1; j < f.m_nBaseVertices; ++j) {
            const float d = SquaredDistance(f.m_pVertices[i].m_fModel, f.m_pVertices[j].m_fModel);
            if (fMinDistance > 0.0f) {
                EXPECT_GT(d, fMinDistance) << i << ", " << j;
            }
            EXPECT_EQ(d < fThreshold, edges.count({i, j}) == 1) << i << ", " << j << ": " << d;
        }
    }
}
