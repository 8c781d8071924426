// The ten regular star polychora: found by name, symbol and diagram (read
// from either end), refused with one line for symbols of none of them;
// vertices, edges and edge chords against a table derived from their
// vertex figures, faces and cells against the published counts; slices
// that tell apart two figures of one wire frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>

#include "figures/elements.h"
#include "figures/section.h"
#include "figures/stars/star_polychora.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_figure.h"
#include "figures/uniform/uniform_shape.h"

namespace {

const double kPhi = (1 + std::sqrt(5.0)) / 2;

struct CStarCase
{
    const char* m_pszSymbol;
    const char* m_pszName;
    int m_nVertices;
    int m_nEdges;
    double m_dChord; // between an edge's ends
    int m_nFaces;
    int m_nCells;
};

// V and the edge's arc from the vertex figure {q,r} and the face {p}: on
// the 600-cell's 120 vertices a vertex has 12 neighbours at 36, 72, 108
// and 144 degrees (icosahedra) and 20 at 60 and 120 (dodecahedra); a face
// {3}, {5}, {5/2} puts two neighbours the edge, phi times the edge, or the
// edge over phi apart, which must be an edge of the vertex figure. Only
// 36 (p = 3 on the icosahedron's edges, p = 5 on its long diagonals),
// 108 (3 long, 5/2 short) and 60 (5 and 5/2 on the dodecahedron's) fit; E
// is V times 12 or 20 over 2. {5/2,3,3} on the 120-cell's 600 vertices
// joins the four whose tetrahedron's edge is its chord over phi: 135.52
// degrees, 600 x 4 / 2 edges: phi^4 times the 120-cell's own edge,
// 1 / (phi^2 sqrt 2). F and C as published (V - E + F - C is 480, -480
// or 0).
// The chords of 36, 60 and 108 degrees: 2 sin 18 = 1 / phi, 1, 2 sin 54
// = phi.
const double k36 = 2 * std::sin(std::acos(-1.0) / 10);
const double k108 = 2 * std::sin(3 * std::acos(-1.0) / 10);
const double kGrand = std::pow(kPhi, 4) / (kPhi * kPhi * std::sqrt(2.0));
const CStarCase kStars[] = {
    {"{3,5,5/2}", "icosahedral 120-cell", 120, 720, k36, 1200, 120},
    {"{5/2,5,3}", "small stellated 120-cell", 120, 1200, 1.0, 720, 120},
    {"{5,5/2,5}", "great 120-cell", 120, 720, k36, 720, 120},
    {"{5,3,5/2}", "grand 120-cell", 120, 720, k36, 720, 120},
    {"{5/2,3,5}", "great stellated 120-cell", 120, 720, k108, 720, 120},
    {"{5/2,5,5/2}", "grand stellated 120-cell", 120, 720, k108, 720, 120},
    {"{5,5/2,3}", "great grand 120-cell", 120, 1200, 1.0, 720, 120},
    {"{3,5/2,5}", "great icosahedral 120-cell", 120, 720, k108, 1200, 120},
    {"{3,3,5/2}", "grand 600-cell", 120, 720, k108, 1200, 600},
    {"{5/2,3,3}", "great grand stellated 120-cell", 600, 1200, kGrand, 720, 120},
};

int Lookup(const std::string& strText)
{
    int nIndex = -1;
    std::string strError;
    EXPECT_EQ(FindStarPolychoron(strText, &nIndex, &strError), eStarFound) << strText << ": " << strError;
    return nIndex;
}

TEST(StarPolychora, EachIsFoundBySymbolNameAndDiagramFromEitherEnd)
{
    ASSERT_EQ(sizeof kStars / sizeof kStars[0], static_cast<size_t>(kStarPolychora));
    for (int i = 0; i < kStarPolychora; ++i) {
        const CStarPolychoron& star = kStarTable[i];
        EXPECT_STREQ(star.m_pszSymbol, kStars[i].m_pszSymbol);
        EXPECT_EQ(Lookup(star.m_pszSymbol), i);
        EXPECT_EQ(Lookup(star.m_pszName), i);
        EXPECT_EQ(Lookup(star.m_pszDiagram), i);
        // The diagram read from its other end: o3o5o5/2x for x5/2o5o3o.
        std::string strDiagram = star.m_pszDiagram;
        std::string strReversed;
        std::string strBranch;
        for (auto it = strDiagram.rbegin(); it != strDiagram.rend(); ++it) {
            if (*it == 'x' || *it == 'o') {
                strReversed += std::string(strBranch.rbegin(), strBranch.rend());
                strBranch.clear();
                strReversed += *it;
            } else {
                strBranch += *it;
            }
        }
        EXPECT_EQ(Lookup(strReversed), i) << strReversed;
    }
    EXPECT_EQ(Lookup("stellated polydodecahedron"), 1);
    EXPECT_EQ(Lookup("great-grand-stellated-120-cell"), 9);
    // Through the family, in any case and spacing, as the programs read it.
    CUniformChoice choice;
    std::string strError;
    ASSERT_TRUE(FindUniformFigure("Small  Stellated 120-cell", &choice, &strError)) << strError;
    EXPECT_EQ(choice.m_strDiagram, "x5/2o5o3o");
    ASSERT_TRUE(FindUniformFigure("{5/2, 5, 3}", &choice, &strError)) << strError;
    EXPECT_EQ(choice.m_strName, "small stellated 120-cell");
    // The symbol read the other way round is the dual, another figure.
    ASSERT_TRUE(FindUniformFigure("{3,5,5/2}", &choice, &strError)) << strError;
    EXPECT_EQ(choice.m_strName, "icosahedral 120-cell");
}

TEST(StarPolychora, SymbolsOfNoneOfTheTenAreRefusedWithOneLine)
{
    for (const char* psz : {"{5/2,5/2,5/2}", "{4,3,3}", "{3,3,5}", "{5/2,5,3", "{5/3,5,3}", "x5/2o5/2o5/2o",
                            "o5/2x5o3o", "x5/2o5o", "x5/2o5o3o3o"}) {
        int nIndex = -1;
        std::string strError;
        EXPECT_EQ(FindStarPolychoron(psz, &nIndex, &strError), eStarRefused) << psz;
        EXPECT_FALSE(strError.empty()) << psz;
        EXPECT_EQ(strError.find('\n'), std::string::npos) << psz;
        EXPECT_NE(strError.find(psz), std::string::npos) << strError;
        CUniformChoice choice;
        EXPECT_FALSE(FindUniformFigure(psz, &choice, &strError)) << psz;
    }
    int nIndex = -1;
    std::string strError;
    EXPECT_EQ(FindStarPolychoron("x3o3o5o", &nIndex, &strError), eStarNone);
    EXPECT_EQ(FindStarPolychoron("600-cell", &nIndex, &strError), eStarNone);
}

TEST(StarPolychora, VerticesEdgesChordsFacesAndCells)
{
    for (int i = 0; i < kStarPolychora; ++i) {
        const CStarCase& c = kStars[i];
        CUniformShape shape;
        BuildStarShape(i, &shape);
        EXPECT_EQ(shape.Vertices(), c.m_nVertices) << c.m_pszName;
        EXPECT_EQ(shape.Edges(), c.m_nEdges) << c.m_pszName;
        const double dChord = c.m_dChord;
        for (const CUniformEdge& edge : shape.m_edges) {
            double d = 0;
            for (int k = 0; k < 4; ++k)
                d += (shape.Vertex(edge.m_nFrom)[k] - shape.Vertex(edge.m_nTo)[k]) *
                     (shape.Vertex(edge.m_nFrom)[k] - shape.Vertex(edge.m_nTo)[k]);
            ASSERT_NEAR(std::sqrt(d), dChord, 1e-9) << c.m_pszName;
        }
        for (int v = 0; v < shape.Vertices(); ++v) {
            const double* p = shape.Vertex(v);
            ASSERT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3], 1.0, 1e-12);
        }
        CFigureElements e;
        StarElements(i, shape, &e);
        EXPECT_EQ(e.Faces(), c.m_nFaces) << c.m_pszName;
        EXPECT_EQ(e.Cells(), c.m_nCells) << c.m_pszName;
        // Every face a polygon of its symbol's kind, round edges, in star
        // order for a pentagram: two steps round it are the edge over phi.
        const std::string strSymbol = c.m_pszSymbol;
        const size_t nSides = strSymbol.compare(0, 2, "{3") == 0 ? 3 : 5;
        const double dTwoStep = strSymbol.compare(0, 4, "{5/2") == 0 ? dChord / kPhi
                                : strSymbol.compare(0, 2, "{5") == 0 ? dChord * kPhi
                                                                     : dChord;
        for (const std::vector<int>& face : e.m_faces) {
            ASSERT_EQ(face.size(), nSides) << c.m_pszName;
            for (size_t k = 0; k < nSides; ++k) {
                double d = 0;
                for (int m = 0; m < 4; ++m) {
                    const double x = e.Vertex(face[k])[m] - e.Vertex(face[(k + 2) % nSides])[m];
                    d += x * x;
                }
                ASSERT_NEAR(std::sqrt(d), dTwoStep, 1e-9) << c.m_pszName;
            }
        }
    }
}

// The arcs longer than any convex figure's (108 and 135.5 degrees) are as
// smooth as theirs: no piece spans more than 8 degrees, though the pieces,
// cut evenly along the chord, are widest in the middle (2 tan(a / 2) / n
// of an arc of angle a: 36 pieces for 135.5 degrees, 20 for 108). The
// convex figures' arcs are cut as before: one piece per started 8 degrees.
TEST(StarPolychora, EveryPieceOfTheLongArcsSpansAtMostEightDegrees)
{
    for (int i : {4, 9}) {
        CUniformShape shape;
        BuildStarShape(i, &shape);
        const CUniformFigure figure(shape);
        double dWidest = 0;
        for (int k = 0; k < figure.m_nEdges; ++k) {
            const float* a = figure.m_pEdges[k].m_pFrom->m_fModel;
            const float* b = figure.m_pEdges[k].m_pTo->m_fModel;
            double dDot = 0;
            for (int m = 0; m < 4; ++m)
                dDot += double{a[m]} * b[m];
            dWidest = std::max(dWidest, std::acos(std::min(1.0, dDot)) * 180 / std::acos(-1.0));
        }
        EXPECT_LE(dWidest, 8.0 + 1e-4) << kStars[i].m_pszName;
    }
    EXPECT_EQ(SegmentsForChord(kGrand), 36);
    EXPECT_EQ(SegmentsForChord(k108), 20);
    // The 5-cell's 104.48 degrees: 14 pieces, as always.
    EXPECT_EQ(SegmentsForChord(std::sqrt(2.5)), 14);
    EXPECT_EQ(SegmentsForChord(1.0), 8);
}

// {5,5/2,3} and {5/2,5,3} have one wire frame (the 60 degree chords) but
// pentagons and pentagrams for faces: a slice cuts the same edges and
// different faces.
TEST(StarPolychora, SlicesTellApartFiguresOfOneWireFrame)
{
    CUniformShape a, b;
    BuildStarShape(6, &a);
    BuildStarShape(1, &b);
    ASSERT_EQ(a.m_edges.size(), b.m_edges.size());
    CFigureElements ea, eb;
    StarElements(6, a, &ea);
    StarElements(1, b, &eb);
    const double n[4] = {0.3, -0.5, 0.7, 0.41};
    CFigureSection sa, sb;
    CutFigure(ea, n, 0.1, &sa);
    CutFigure(eb, n, 0.1, &sb);
    EXPECT_EQ(sa.Points(), sb.Points());
    EXPECT_GT(sa.Arcs(), 0);
    EXPECT_NE(sa.Arcs(), sb.Arcs());
}

// Random slices of every star: every arc ends at cut points, where its
// circle meets the cut edges. (A pentagram's middle is inside it, so an
// arc may run on through cut points of the edges that cross there.)
TEST(StarPolychora, RandomSlicesAreClosedCurves)
{
    std::mt19937_64 random(10);
    std::normal_distribution<double> gauss;
    for (int i = 0; i < kStarPolychora; ++i) {
        CUniformShape shape;
        BuildStarShape(i, &shape);
        CFigureElements e;
        StarElements(i, shape, &e);
        for (int nTry = 0; nTry < 4; ++nTry) {
            double n[4];
            for (double& x : n)
                x = gauss(random);
            CFigureSection s;
            CutFigure(e, n, nTry * 0.2, &s);
            EXPECT_GT(s.Points(), 0) << kStars[i].m_pszName;
            for (const CSectionArc& arc : s.m_arcs) {
                if (arc.m_nFrom < 0)
                    continue; // a whole circle inside a face
                ASSERT_LT(arc.m_nTo, s.Points()) << kStars[i].m_pszName;
                double p[4], q[4];
                arc.PointAt(arc.m_dStart, p);
                arc.PointAt(arc.m_dEnd, q);
                double dFrom = 0, dTo = 0;
                for (int k = 0; k < 4; ++k) {
                    dFrom += (p[k] - s.Point(arc.m_nFrom)[k]) * (p[k] - s.Point(arc.m_nFrom)[k]);
                    dTo += (q[k] - s.Point(arc.m_nTo)[k]) * (q[k] - s.Point(arc.m_nTo)[k]);
                }
                EXPECT_LT(std::sqrt(dFrom), 1e-6) << kStars[i].m_pszName;
                EXPECT_LT(std::sqrt(dTo), 1e-6) << kStars[i].m_pszName;
            }
        }
    }
}

} // namespace
