// Faces and cells of every figure that has them: their counts against
// tables gathered independently of the construction (the incidence counts
// of the uniform figures, the twelve's regular polytopes), and the marks of
// a sound element list: faces that run along edges, unit centres, cells
// whose hyperplanes bound the figure.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "figures/elements.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_shape.h"

namespace {

struct CElementCase
{
    const char* m_pszName;
    int m_nVertices;
    int m_nEdges;
    int m_nFaces;
    int m_nCells;
};

// V, E, F, C of the convex uniform figures and the polyhedral prisms, as
// the published incidence counts give them (every row satisfies
// V - E + F - C = 0).
const CElementCase kFamily[] = {
    {"5-cell", 5, 10, 10, 5},
    {"Rectified 5-cell", 10, 30, 30, 10},
    {"Truncated 5-cell", 20, 40, 30, 10},
    {"Cantellated 5-cell", 30, 90, 80, 20},
    {"Runcinated 5-cell", 20, 60, 70, 30},
    {"Bitruncated 5-cell", 30, 60, 40, 10},
    {"Cantitruncated 5-cell", 60, 120, 80, 20},
    {"Runcitruncated 5-cell", 60, 150, 120, 30},
    {"Omnitruncated 5-cell", 120, 240, 150, 30},
    {"Tesseract", 16, 32, 24, 8},
    {"Rectified tesseract", 32, 96, 88, 24},
    {"16-cell", 8, 24, 32, 16},
    {"Truncated tesseract", 64, 128, 88, 24},
    {"Cantellated tesseract", 96, 288, 248, 56},
    {"Runcinated tesseract", 64, 192, 208, 80},
    {"Bitruncated tesseract", 96, 192, 120, 24},
    {"Truncated 16-cell", 48, 120, 96, 24},
    {"Cantitruncated tesseract", 192, 384, 248, 56},
    {"Runcitruncated tesseract", 192, 480, 368, 80},
    {"Runcitruncated 16-cell", 192, 480, 368, 80},
    {"Omnitruncated tesseract", 384, 768, 464, 80},
    {"24-cell", 24, 96, 96, 24},
    {"Rectified 24-cell", 96, 288, 240, 48},
    {"Truncated 24-cell", 192, 384, 240, 48},
    {"Cantellated 24-cell", 288, 864, 720, 144},
    {"Runcinated 24-cell", 144, 576, 672, 240},
    {"Bitruncated 24-cell", 288, 576, 336, 48},
    {"Cantitruncated 24-cell", 576, 1152, 720, 144},
    {"Runcitruncated 24-cell", 576, 1440, 1104, 240},
    {"Omnitruncated 24-cell", 1152, 2304, 1392, 240},
    {"Snub 24-cell", 96, 432, 480, 144},
    {"120-cell", 600, 1200, 720, 120},
    {"Rectified 120-cell", 1200, 3600, 3120, 720},
    {"Rectified 600-cell", 720, 3600, 3600, 720},
    {"600-cell", 120, 720, 1200, 600},
    {"Truncated 120-cell", 2400, 4800, 3120, 720},
    {"Cantellated 120-cell", 3600, 10800, 9120, 1920},
    {"Runcinated 120-cell", 2400, 7200, 7440, 2640},
    {"Bitruncated 120-cell", 3600, 7200, 4320, 720},
    {"Cantellated 600-cell", 3600, 10800, 8640, 1440},
    {"Truncated 600-cell", 1440, 4320, 3600, 720},
    {"Cantitruncated 120-cell", 7200, 14400, 9120, 1920},
    {"Runcitruncated 120-cell", 7200, 18000, 13440, 2640},
    {"Runcitruncated 600-cell", 7200, 18000, 13440, 2640},
    {"Cantitruncated 600-cell", 7200, 14400, 8640, 1440},
    {"Omnitruncated 120-cell", 14400, 28800, 17040, 2640},
    {"Grand antiprism", 100, 500, 720, 320},
    {"tetrahedron prism", 8, 16, 14, 6},
    {"truncated tetrahedron prism", 24, 48, 34, 10},
    {"cuboctahedron prism", 24, 60, 52, 16},
    {"octahedron prism", 12, 30, 28, 10},
    {"rhombicuboctahedron prism", 48, 120, 100, 28},
    {"truncated cube prism", 48, 96, 64, 16},
    {"truncated octahedron prism", 48, 96, 64, 16},
    {"truncated cuboctahedron prism", 96, 192, 124, 28},
    {"snub cube prism", 48, 144, 136, 40},
    {"dodecahedron prism", 40, 80, 54, 14},
    {"icosidodecahedron prism", 60, 150, 124, 34},
    {"icosahedron prism", 24, 72, 70, 22},
    {"truncated dodecahedron prism", 120, 240, 154, 34},
    {"rhombicosidodecahedron prism", 120, 300, 244, 64},
    {"truncated icosahedron prism", 120, 240, 154, 34},
    {"truncated icosidodecahedron prism", 240, 480, 304, 64},
    {"snub dodecahedron prism", 120, 360, 334, 94},
    // p,q-duoprism: pq, 2pq, pq + p + q, p + q. p-gonal antiprismatic
    // prism: 4p, 10p, 8p + 4, 2p + 4.
    {"5,7-duoprism", 35, 70, 47, 12},
    {"3,32-duoprism", 96, 192, 131, 35},
    {"7-gonal antiprismatic prism", 28, 70, 60, 18},
};

// The twelve by slot: the regular polytopes' F and C (the compound has both
// of its polytopes'); the arrangements of circles have none.
const CElementCase kTwelve[] = {
    {"16-cell", 8, 24, 32, 16},       {"tesseract", 16, 32, 24, 8},        {"compound", 24, 56, 56, 24},
    {"24-cell", 24, 96, 96, 24},      {"600-cell", 120, 720, 1200, 600},   {"120-cell", 600, 1200, 720, 120},
    {"5-cell", 5, 10, 10, 5},         {"linked-circles", 8, 8, -1, -1},    {"great-hexagons", 24, 24, -1, -1},
    {"torus-grid", 256, 512, -1, -1}, {"icosa-meridians", 14, 24, -1, -1}, {"icosa-layers", 60, 150, -1, -1},
};

double Dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

// Empty when every face runs round edges of the figure and has a unit
// centre that all its vertices are equally far from, and every cell centre
// is a unit normal with every vertex on its inner side and at least four
// on its hyperplane.
std::string ElementFault(const CFigureElements& e, double dTolerance, bool bConvex = true)
{
    std::set<std::pair<int, int>> edges;
    for (int k = 0; k < e.Edges(); ++k) {
        edges.insert({e.EdgeFrom(k), e.EdgeTo(k)});
        edges.insert({e.EdgeTo(k), e.EdgeFrom(k)});
    }
    for (int f = 0; f < e.Faces(); ++f) {
        const std::vector<int>& face = e.m_faces[f];
        if (face.size() < 3)
            return "face " + std::to_string(f) + " has fewer than three vertices";
        const double* c = e.FaceCentre(f);
        if (std::fabs(Dot(c, c) - 1) > 1e-12)
            return "face " + std::to_string(f) + "'s centre is not a unit vector";
        const double d0 = Dot(c, e.Vertex(face[0]));
        for (size_t i = 0; i < face.size(); ++i) {
            if (!edges.count({face[i], face[(i + 1) % face.size()]}))
                return "face " + std::to_string(f) + " steps off the edges";
            if (std::fabs(Dot(c, e.Vertex(face[i])) - d0) > dTolerance)
                return "face " + std::to_string(f) + "'s centre is not its centre";
        }
    }
    for (int k = 0; k < e.Cells() && bConvex; ++k) {
        const double* n = e.CellCentre(k);
        if (std::fabs(Dot(n, n) - 1) > 1e-12)
            return "cell " + std::to_string(k) + "'s centre is not a unit vector";
        double dTop = -2;
        for (int v = 0; v < e.Vertices(); ++v)
            dTop = std::max(dTop, Dot(n, e.Vertex(v)));
        int nOn = 0;
        for (int v = 0; v < e.Vertices(); ++v)
            nOn += Dot(n, e.Vertex(v)) > dTop - dTolerance;
        if (nOn < 4 || dTop <= 0)
            return "cell " + std::to_string(k) + "'s hyperplane does not bound a cell";
    }
    return "";
}

TEST(FigureElements, UniformFamilyCountsMatchTheIncidenceTables)
{
    for (const CElementCase& c : kFamily) {
        CUniformChoice choice;
        std::string strError;
        ASSERT_TRUE(FindUniformFigure(c.m_pszName, &choice, &strError)) << c.m_pszName << ": " << strError;
        CUniformShape shape;
        ASSERT_TRUE(BuildUniformShape(choice, &shape, &strError)) << c.m_pszName << ": " << strError;
        CFigureElements e;
        UniformElements(shape, &e);
        EXPECT_TRUE(e.m_bHasFaces) << c.m_pszName;
        EXPECT_EQ(e.Vertices(), c.m_nVertices) << c.m_pszName;
        EXPECT_EQ(e.Edges(), c.m_nEdges) << c.m_pszName;
        EXPECT_EQ(e.Faces(), c.m_nFaces) << c.m_pszName;
        EXPECT_EQ(e.Cells(), c.m_nCells) << c.m_pszName;
        EXPECT_EQ(ElementFault(e, 1e-9), "") << c.m_pszName;
    }
}

TEST(FigureElements, TwelveHaveTheirPolytopesElementsAndCirclesNone)
{
    for (int nSlot = 0; nSlot < kFigureSlots; ++nSlot) {
        const CElementCase& c = kTwelve[nSlot];
        ASSERT_STREQ(kFigureTable[nSlot].m_pszFileName, c.m_pszName);
        const std::unique_ptr<CFigure> pFigure(kFigureTable[nSlot].m_pfnBuild());
        CFigureElements e;
        SlotElements(nSlot, *pFigure, &e);
        EXPECT_EQ(e.Vertices(), c.m_nVertices) << c.m_pszName;
        EXPECT_EQ(e.Edges(), c.m_nEdges) << c.m_pszName;
        EXPECT_EQ(e.m_bHasFaces, c.m_nFaces >= 0) << c.m_pszName;
        EXPECT_EQ(e.Faces(), std::max(c.m_nFaces, 0)) << c.m_pszName;
        EXPECT_EQ(e.Cells(), std::max(c.m_nCells, 0)) << c.m_pszName;
        EXPECT_EQ(ElementCount(e, false), c.m_nFaces >= 0 ? std::to_string(c.m_nFaces) : "-");
        EXPECT_EQ(ElementCount(e, true), c.m_nCells >= 0 ? std::to_string(c.m_nCells) : "-");
        // The compound is two polytopes: a cell of one does not bound the
        // other.
        EXPECT_EQ(ElementFault(e, 1e-6, std::string(c.m_pszName) != "compound"), "") << c.m_pszName;
    }
}

TEST(FigureElements, BaseEdgesAreRecoveredFromTheCutMesh)
{
    // The tesseract's base edge 0 ran from corner 8 to corner 0 before it
    // was cut; its vertices are the corners, in double.
    const std::unique_ptr<CFigure> pFigure(kFigureTable[1].m_pfnBuild());
    CFigureElements e;
    SlotElements(1, *pFigure, &e);
    EXPECT_EQ(e.EdgeFrom(0), 8);
    EXPECT_EQ(e.EdgeTo(0), 0);
    EXPECT_DOUBLE_EQ(e.Vertex(9)[0], 0.5);
    EXPECT_DOUBLE_EQ(e.Vertex(9)[3], 0.5);
    double m[4];
    e.EdgeMidpoint(0, m);
    // Halfway between (-1/2, -1/2, -1/2, +1/2) and (-1/2, -1/2, -1/2, -1/2).
    EXPECT_NEAR(m[0], -1 / std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(m[3], 0, 1e-15);
}

TEST(FigureElements, TesseractCellCentresAreTheAxes)
{
    const std::unique_ptr<CFigure> pFigure(kFigureTable[1].m_pfnBuild());
    CFigureElements e;
    SlotElements(1, *pFigure, &e);
    ASSERT_EQ(e.Cells(), 8);
    std::set<std::vector<int>> axes;
    for (int k = 0; k < e.Cells(); ++k) {
        std::vector<int> a;
        for (int i = 0; i < 4; ++i)
            a.push_back(static_cast<int>(std::lround(e.CellCentre(k)[i])));
        axes.insert(a);
    }
    EXPECT_EQ(axes.size(), 8u);
    EXPECT_TRUE(axes.count({0, 0, 0, 1}));
    EXPECT_TRUE(axes.count({-1, 0, 0, 0}));
}

} // namespace
