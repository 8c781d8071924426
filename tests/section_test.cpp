// Sections of figures by hyperplanes: known sections derived by hand (the
// counts of points and arcs and the chords between the arcs' ends), the
// rule for hyperplanes through vertices, along edges and touching faces,
// and random slices of every figure: closed curves, finite points.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "figures/elements.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "figures/section.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"

namespace {

CFigureElements SlotNamed(const char* pszFileName)
{
    for (int nSlot = 0; nSlot < kFigureSlots; ++nSlot)
        if (std::string(kFigureTable[nSlot].m_pszFileName) == pszFileName) {
            const std::unique_ptr<CFigure> pFigure(kFigureTable[nSlot].m_pfnBuild());
            CFigureElements e;
            SlotElements(nSlot, *pFigure, &e);
            return e;
        }
    ADD_FAILURE() << "no slot " << pszFileName;
    return CFigureElements();
}

CFigureElements UniformNamed(const char* pszName)
{
    CUniformChoice choice;
    std::string strError;
    EXPECT_TRUE(FindUniformFigure(pszName, &choice, &strError)) << strError;
    CUniformShape shape;
    EXPECT_TRUE(BuildUniformShape(choice, &shape, &strError)) << strError;
    CFigureElements e;
    UniformElements(shape, &e);
    return e;
}

double Chord(const double* a, const double* b)
{
    double d = 0;
    for (int i = 0; i < 4; ++i)
        d += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(d);
}

// The chords between the ends of the arcs, each rounded to 1e-6, with how
// many arcs have it.
std::map<long, int> ArcChords(const CFigureSection& s)
{
    std::map<long, int> chords;
    for (const CSectionArc& arc : s.m_arcs)
        ++chords[std::lround(1e6 * Chord(s.Point(arc.m_nFrom), s.Point(arc.m_nTo)))];
    return chords;
}

struct CKnownSection
{
    const char* m_pszFigure;
    double m_adNormal[4];
    double m_dHeight;
    int m_nPoints;
    int m_nArcs;
    double m_dChord; // every arc's ends this far apart
};

// Derived by hand, coordinates as the twelve place them:
// - tesseract (+-1/2, ...) cut at w = 0 through its cell centres' axis: the
//   8 edges along w at their midpoints, (+-1, +-1, +-1, 0) / sqrt 3, and the
//   12 squares spanned by w and one other axis: a cube, chord 2 / sqrt 3;
// - 16-cell (the axis points) at w = 0: the six points of x, y, z lie on
//   the hyperplane and count as above it; the edges from (0, 0, 0, -1) to
//   them give the six points, the eight... twelve triangles at -w the arcs:
//   an octahedron, chord sqrt 2;
// - 24-cell at w = 0 through its vertices (0, 0, 0, +-1): the 8 edges
//   along w at (+-1/2, +-1/2, +-1/2, 0), normalised, and the six axis
//   points of x, y, z, where the section passes through vertices; an arc
//   joins a cube point to each of the three axis points of its signs: the
//   rhombic dodecahedron, 14 points, 24 arcs, chord sqrt(2 - 2 / sqrt 3);
// - 5-cell cut near its vertex (0, 0, 0, -1) at w = -0.9: the four edges
//   from it, a tetrahedron; its edges the arcs of the four... six
//   triangles at that vertex; the points are (r u, -0.9) for the unit
//   directions u of the other four vertices' x, y, z, which meet at
//   arccos(-1/3), so the chord is r sqrt(8/3) with r = sqrt(1 - 0.81).
const CKnownSection kKnown[] = {
    {"tesseract", {0, 0, 0, 1}, 0.0, 8, 12, 2 / std::sqrt(3.0)},
    {"16-cell", {0, 0, 0, 1}, 0.0, 6, 12, std::sqrt(2.0)},
    {"24-cell", {0, 0, 0, 1}, 0.0, 14, 24, std::sqrt(2 - 2 / std::sqrt(3.0))},
    {"5-cell", {0, 0, 0, 1}, -0.9, 4, 6, std::sqrt(1 - 0.81) * std::sqrt(8.0 / 3.0)},
};

TEST(FigureSection, KnownSectionsHaveTheirPointsArcsAndChords)
{
    for (const CKnownSection& k : kKnown) {
        const CFigureElements e = SlotNamed(k.m_pszFigure);
        CFigureSection s;
        CutFigure(e, k.m_adNormal, k.m_dHeight, &s);
        EXPECT_EQ(s.Points(), k.m_nPoints) << k.m_pszFigure;
        EXPECT_EQ(s.Arcs(), k.m_nArcs) << k.m_pszFigure;
        const std::map<long, int> chords = ArcChords(s);
        ASSERT_EQ(chords.size(), 1u) << k.m_pszFigure;
        EXPECT_NEAR(chords.begin()->first * 1e-6, k.m_dChord, 2e-6) << k.m_pszFigure;
    }
}

TEST(FigureSection, TheFiveCellFarFromAVertexGivesAPrism)
{
    // Between the vertex (0, 0, 0, -1) and the other four (w = 1/4), the
    // hyperplane w = 0 cuts the four edges from it, (the tetrahedron), ...
    // and no edge among the other four: a tetrahedron again; at w = 0.24
    // it still does; the triangular prism needs two vertices on each side,
    // as a hyperplane orthogonal to the line through two edges' midpoints
    // gives: n along (v0 + v1) - (v2 + v3) cuts the 2 x 2 = 4 edges
    // between the pairs... with the edges v0 v1 and v2 v3 uncut: 4 points,
    // and the faces: every triangle has two vertices on one side, 4 arcs
    // from the triangles v0 v1 v2, v0 v1 v3, v2 v3 v0, v2 v3 v1, plus the
    // triangles with v4, which lies on the hyperplane's... Checked here by
    // counts that follow from which side each vertex is on alone.
    const CFigureElements e = SlotNamed("5-cell");
    double n[4];
    for (int i = 0; i < 4; ++i)
        n[i] = (e.Vertex(0)[i] + e.Vertex(1)[i]) - (e.Vertex(2)[i] + e.Vertex(3)[i]);
    CFigureSection s;
    CutFigure(e, n, 0.0, &s);
    // v4 = (0, 0, 0, -1) is orthogonal to n, on the hyperplane, so above
    // with v0 and v1: three above, two below: the six edges between them
    // are cut (a triangular prism: 6 points, 9 arcs, the triangles with
    // two vertices on one side and one on the other).
    EXPECT_EQ(s.Points(), 6);
    EXPECT_EQ(s.Arcs(), 9);
}

// Every arc's ends are cut points, every cut point ends arcs of at least
// two faces (the section of a closed surface has no loose ends), and every
// point drawn is finite and on the sphere.
std::string SectionFault(const CFigureSection& s, bool bHasFaces)
{
    std::vector<int> anDegree(static_cast<size_t>(s.Points()));
    for (const CSectionArc& arc : s.m_arcs) {
        if (arc.m_nFrom < -1 || arc.m_nFrom >= s.Points() || arc.m_nTo < -1 || arc.m_nTo >= s.Points())
            return "an arc ends at no cut point";
        if ((arc.m_nFrom < 0) != (arc.m_nTo < 0))
            return "an arc has one end only";
        if (arc.m_nFrom >= 0) {
            ++anDegree[static_cast<size_t>(arc.m_nFrom)];
            ++anDegree[static_cast<size_t>(arc.m_nTo)];
            double p[4];
            arc.PointAt(arc.m_dStart, p);
            if (Chord(p, s.Point(arc.m_nFrom)) > 1e-6)
                return "an arc starts away from its cut point";
            arc.PointAt(arc.m_dEnd, p);
            if (Chord(p, s.Point(arc.m_nTo)) > 1e-6)
                return "an arc ends away from its cut point";
        }
        for (int i = 0; i <= 8; ++i) {
            double p[4];
            arc.PointAt(arc.m_dStart + (arc.m_dEnd - arc.m_dStart) * i / 8, p);
            const double d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
            if (!std::isfinite(d) || std::fabs(d - 1) > 1e-9)
                return "an arc leaves the sphere";
        }
    }
    for (int i = 0; i < s.Points(); ++i) {
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(s.Point(i)[k]))
                return "a point is not finite";
        if (bHasFaces && anDegree[static_cast<size_t>(i)] < 2)
            return "cut point " + std::to_string(i) + " ends " + std::to_string(anDegree[static_cast<size_t>(i)]) +
                   " arcs";
    }
    return "";
}

TEST(FigureSection, RandomSlicesOfEveryFigureAreClosedCurves)
{
    std::vector<std::pair<std::string, CFigureElements>> figures;
    for (int nSlot = 0; nSlot < kFigureSlots; ++nSlot)
        figures.emplace_back(kFigureTable[nSlot].m_pszFileName, SlotNamed(kFigureTable[nSlot].m_pszFileName));
    for (const char* pszName : {"snub 24-cell", "grand antiprism", "rectified 600-cell", "5,7-duoprism"})
        figures.emplace_back(pszName, UniformNamed(pszName));
    std::mt19937_64 random(31);
    std::normal_distribution<double> gauss;
    std::uniform_real_distribution<double> height(-0.95, 0.95);
    for (const auto& [strName, e] : figures)
        for (int nTry = 0; nTry < 20; ++nTry) {
            double n[4];
            for (double& x : n)
                x = gauss(random);
            const double h = nTry < 5 ? 0.0 : height(random);
            CFigureSection s;
            CutFigure(e, n, h, &s);
            EXPECT_EQ(SectionFault(s, e.m_bHasFaces), "") << strName << " try " << nTry;
            if (!e.m_bHasFaces)
                EXPECT_EQ(s.Arcs(), 0) << strName;
        }
}

TEST(FigureSection, SlicesThroughVerticesEdgesAndFacesFollowTheRule)
{
    const CFigureElements e = SlotNamed("tesseract");
    // Through the vertices (+-1/2, +-1/2, +-1/2, 1/2) ... at w = 1/2: a
    // whole cell lies on the hyperplane and counts as above it; the edges
    // along w leave it downwards at its 8 vertices, and the faces that go
    // down from its 12 edges give those edges as arcs: the cube itself.
    const double w[4] = {0, 0, 0, 1};
    CFigureSection s;
    CutFigure(e, w, 0.5, &s);
    EXPECT_EQ(s.Points(), 8);
    EXPECT_EQ(s.Arcs(), 12);
    EXPECT_EQ(SectionFault(s, true), "");
    // Just above that cell nothing is cut.
    CutFigure(e, w, 0.5 + 1e-5, &s);
    EXPECT_EQ(s.Points(), 0);
    // Through one vertex only, (1/2, 1/2, 1/2, 1/2), the diagonal's end:
    // every other vertex is below, and the four edges at it leave it
    // downwards: one point there, and the faces at it give no arc.
    const double d[4] = {0.5, 0.5, 0.5, 0.5};
    CutFigure(e, d, 1.0 - 1e-12, &s);
    EXPECT_EQ(s.Points(), 1);
    EXPECT_EQ(s.Arcs(), 0);
    // A face's centre as the pole: a small circle about it lies inside that
    // face and cuts nothing else: a whole circle, no point.
    const double f[4] = {0, 0, std::sqrt(0.5), std::sqrt(0.5)};
    CutFigure(e, f, 0.99, &s);
    EXPECT_EQ(s.Points(), 0);
    ASSERT_EQ(s.Arcs(), 1);
    EXPECT_EQ(s.m_arcs[0].m_nFrom, -1);
    EXPECT_EQ(SectionFault(s, true), "");
}

TEST(FigureSection, ValuesThatAreNotFiniteGiveNothing)
{
    const CFigureElements e = SlotNamed("24-cell");
    const double n[4] = {0, std::nan(""), 0, 1};
    const double w[4] = {0, 0, 0, 1};
    const double zero[4] = {0, 0, 0, 0};
    CFigureSection s;
    CutFigure(e, n, 0.0, &s);
    EXPECT_EQ(s.Points() + s.Arcs(), 0);
    CutFigure(e, w, std::nan(""), &s);
    EXPECT_EQ(s.Points() + s.Arcs(), 0);
    CutFigure(e, w, 1.0, &s);
    EXPECT_EQ(s.Points() + s.Arcs(), 0);
    CutFigure(e, zero, 0.0, &s);
    EXPECT_EQ(s.Points() + s.Arcs(), 0);
}

} // namespace
