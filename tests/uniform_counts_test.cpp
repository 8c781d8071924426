// The uniform family's figures: the right numbers of vertices and edges,
// and the marks of a uniform figure (every vertex on the unit sphere, one
// edge length, every vertex alike), for every named figure.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_figure.h"
#include "figures/uniform/uniform_shape.h"

namespace {

struct CCountCase
{
    const char* m_pszName;
    int m_nVertices;
    int m_nEdges;
};

// Counts derived from the groups, not from the construction. For a
// diagram without snub nodes, with group W and plain nodes J:
//   V = |W| / |W_J|                (the stabiliser of the generating point)
//   E = sum over ringed nodes i of |W| / (2 |W_K|), K the plain nodes not
//       joined to i (an edge is kept by its own mirror and those mirrors).
// Group orders: A_n (n+1)!, B_n 2^n n!, F4 1152, H3 120, H4 14400,
// I2(p) 2p, A1 2, products multiply. For example x5x3x3x: V = 14400 / 1,
// E = 4 * 14400 / 2 = 28800; o3x3o5o: J = {0} and {2, 3} (A1 x I2(5)),
// V = 14400 / (2 * 10) = 720; K = {3}, E = 14400 / (2 * 2) = 3600.
// The snubs: s3s4o3o keeps half of x3x4o3o's 192 vertices, and each has 9
// edges (96 * 9 / 2 = 432); the snub cube (24 vertices, 60 edges) and snub
// dodecahedron (60, 150) as prisms have 2V vertices and 2E + V edges; the
// grand antiprism is the 600-cell (120, 720) less 20 vertices and their
// 20 * 12 - 20 edges (each decagon's 10 edges counted twice).
const CCountCase kCounts[] = {
    {"5-cell", 5, 10},
    {"rectified 5-cell", 10, 30},
    {"truncated 5-cell", 20, 40},
    {"cantellated 5-cell", 30, 90},
    {"runcinated 5-cell", 20, 60},
    {"bitruncated 5-cell", 30, 60},
    {"cantitruncated 5-cell", 60, 120},
    {"runcitruncated 5-cell", 60, 150},
    {"omnitruncated 5-cell", 120, 240},
    {"tesseract", 16, 32},
    {"rectified tesseract", 32, 96},
    {"truncated tesseract", 64, 128},
    {"cantellated tesseract", 96, 288},
    {"runcinated tesseract", 64, 192},
    {"bitruncated tesseract", 96, 192},
    {"cantitruncated tesseract", 192, 384},
    {"runcitruncated tesseract", 192, 480},
    {"omnitruncated tesseract", 384, 768},
    {"16-cell", 8, 24},
    {"truncated 16-cell", 48, 120},
    {"runcitruncated 16-cell", 192, 480},
    {"24-cell", 24, 96},
    {"rectified 24-cell", 96, 288},
    {"truncated 24-cell", 192, 384},
    {"cantellated 24-cell", 288, 864},
    {"runcinated 24-cell", 144, 576},
    {"bitruncated 24-cell", 288, 576},
    {"cantitruncated 24-cell", 576, 1152},
    {"runcitruncated 24-cell", 576, 1440},
    {"omnitruncated 24-cell", 1152, 2304},
    {"snub 24-cell", 96, 432},
    {"120-cell", 600, 1200},
    {"rectified 120-cell", 1200, 3600},
    {"truncated 120-cell", 2400, 4800},
    {"cantellated 120-cell", 3600, 10800},
    {"runcinated 120-cell", 2400, 7200},
    {"bitruncated 120-cell", 3600, 7200},
    {"cantitruncated 120-cell", 7200, 14400},
    {"runcitruncated 120-cell", 7200, 18000},
    {"omnitruncated 120-cell", 14400, 28800},
    {"600-cell", 120, 720},
    {"rectified 600-cell", 720, 3600},
    {"truncated 600-cell", 1440, 4320},
    {"cantellated 600-cell", 3600, 10800},
    {"cantitruncated 600-cell", 7200, 14400},
    {"runcitruncated 600-cell", 7200, 18000},
    {"grand antiprism", 100, 500},
    {"tetrahedron prism", 8, 16},
    {"truncated tetrahedron prism", 24, 48},
    {"octahedron prism", 12, 30},
    {"cuboctahedron prism", 24, 60},
    {"truncated cube prism", 48, 96},
    {"truncated octahedron prism", 48, 96},
    {"rhombicuboctahedron prism", 48, 120},
    {"truncated cuboctahedron prism", 96, 192},
    {"snub cube prism", 48, 144},
    {"dodecahedron prism", 40, 80},
    {"icosahedron prism", 24, 72},
    {"icosidodecahedron prism", 60, 150},
    {"truncated dodecahedron prism", 120, 240},
    {"truncated icosahedron prism", 120, 240},
    {"rhombicosidodecahedron prism", 120, 300},
    {"truncated icosidodecahedron prism", 240, 480},
    {"snub dodecahedron prism", 120, 360},
};

CUniformShape ShapeNamed(const std::string& strName)
{
    CUniformChoice choice;
    std::string strError;
    EXPECT_TRUE(FindUniformFigure(strName.c_str(), &choice, &strError)) << strName << ": " << strError;
    CUniformShape shape;
    EXPECT_TRUE(BuildUniformShape(choice, &shape, &strError)) << strName << ": " << strError;
    return shape;
}

// Every vertex on the unit sphere, every edge the same chord, and every
// vertex alike: the same degree and the same sorted chords between its
// neighbours (the shape of its vertex figure). Empty when all hold.
std::string UniformityFault(const CUniformShape& shape)
{
    const int n = shape.Vertices();
    if (n == 0 || shape.Edges() == 0)
        return "no vertices or no edges";
    const auto Distance = [&](int a, int b) {
        double d = 0;
        for (int k = 0; k < 4; ++k)
            d += (shape.Vertex(a)[k] - shape.Vertex(b)[k]) * (shape.Vertex(a)[k] - shape.Vertex(b)[k]);
        return std::sqrt(d);
    };
    for (int v = 0; v < n; ++v) {
        const double* p = shape.Vertex(v);
        if (std::fabs(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]) - 1.0) > 1e-6)
            return "vertex " + std::to_string(v) + " is off the unit sphere";
    }
    const double dChord = shape.Chord();
    std::vector<std::vector<int>> neighbours(n);
    for (const CUniformEdge& edge : shape.m_edges) {
        if (std::fabs(Distance(edge.m_nFrom, edge.m_nTo) - dChord) > 1e-5)
            return "an edge differs from the first edge's chord";
        if (edge.m_nColor != 0 && edge.m_nColor != 1)
            return "an edge has colour scheme " + std::to_string(edge.m_nColor);
        neighbours[edge.m_nFrom].push_back(edge.m_nTo);
        neighbours[edge.m_nTo].push_back(edge.m_nFrom);
    }
    std::vector<long> anFirst;
    for (int v = 0; v < n; ++v) {
        std::vector<long> anChords;
        const std::vector<int>& a = neighbours[v];
        for (size_t i = 0; i < a.size(); ++i)
            for (size_t j = i + 1; j < a.size(); ++j)
                anChords.push_back(std::lround(Distance(a[i], a[j]) * 1e5));
        std::sort(anChords.begin(), anChords.end());
        if (v == 0)
            anFirst = anChords;
        if (neighbours[v].size() != neighbours[0].size())
            return "vertex " + std::to_string(v) + " has another degree than vertex 0";
        if (anChords != anFirst)
            return "vertex " + std::to_string(v) + " has other chords between its neighbours than vertex 0";
    }
    return "";
}

TEST(UniformCounts, NamedFiguresHaveTheirGroupsCounts)
{
    for (const CCountCase& c : kCounts) {
        const CUniformShape shape = ShapeNamed(c.m_pszName);
        EXPECT_EQ(shape.Vertices(), c.m_nVertices) << c.m_pszName;
        EXPECT_EQ(shape.Edges(), c.m_nEdges) << c.m_pszName;
        EXPECT_EQ(UniformityFault(shape), "") << c.m_pszName;
    }
}

TEST(UniformCounts, TheListHoldsTheFortySevenAndTheSeventeenPrisms)
{
    std::map<std::string, int> groups;
    for (int i = 0; i < UniformFamilyCount(); ++i)
        ++groups[UniformFamilyMember(i).m_strGroup];
    EXPECT_EQ(groups["A4"] + groups["B4"] + groups["F4"] + groups["H4"], 47);
    EXPECT_EQ(groups["prisms"], 17);
    EXPECT_EQ(groups["duoprisms"], 30 * 31 / 2);
    EXPECT_EQ(groups["antiprismatic prisms"], 30);
    EXPECT_EQ(static_cast<int>(sizeof kCounts / sizeof kCounts[0]), 47 + 17);
}

// A p,q-duoprism has the p q corners of the two polygons' product, each
// on one edge of either polygon: 2 p q edges.
TEST(UniformCounts, EveryDuoprismUpTo32)
{
    for (int p = 3; p <= 32; ++p)
        for (int q = p; q <= 32; ++q) {
            const std::string strName = std::to_string(p) + "," + std::to_string(q) + "-duoprism";
            const CUniformShape shape = ShapeNamed(strName);
            EXPECT_EQ(shape.Vertices(), p * q) << strName;
            EXPECT_EQ(shape.Edges(), 2 * p * q) << strName;
            EXPECT_EQ(UniformityFault(shape), "") << strName;
        }
}

// A p-gonal antiprism has 2p vertices and 4p edges (two p-gons, 2p
// side edges); its prism doubles both and joins the copies: 4p and 10p.
TEST(UniformCounts, EveryAntiprismaticPrismUpTo32)
{
    for (int p = 3; p <= 32; ++p) {
        const std::string strName = std::to_string(p) + "-gonal antiprismatic prism";
        const CUniformShape shape = ShapeNamed(strName);
        EXPECT_EQ(shape.Vertices(), 4 * p) << strName;
        EXPECT_EQ(shape.Edges(), 10 * p) << strName;
        EXPECT_EQ(UniformityFault(shape), "") << strName;
    }
}

// Known edge chords at circumradius 1: the 600-cell's 1/phi (so also the
// snub 24-cell's and the grand antiprism's, which keep its edges), the
// tesseract's 1, the 16-cell's sqrt 2, the 5-cell's sqrt(5/2), and the
// 3-antiprism prism, which is the octahedron prism (sqrt(4/3)).
TEST(UniformCounts, EdgeChordsOfKnownFigures)
{
    const double dGolden = (std::sqrt(5.0) - 1.0) / 2.0;
    const struct
    {
        const char* m_pszName;
        double m_dChord;
    } kChords[] = {
        {"600-cell", dGolden},
        {"snub 24-cell", dGolden},
        {"grand antiprism", dGolden},
        {"tesseract", 1.0},
        {"24-cell", 1.0},
        {"16-cell", std::sqrt(2.0)},
        {"5-cell", std::sqrt(2.5)},
        {"octahedron prism", std::sqrt(4.0 / 3.0)},
        {"3-gonal antiprismatic prism", std::sqrt(4.0 / 3.0)},
        {"4,4-duoprism", 1.0},
    };
    for (const auto& c : kChords)
        EXPECT_NEAR(ShapeNamed(c.m_pszName).Chord(), c.m_dChord, 1e-9) << c.m_pszName;
}

// The mesh the viewer draws keeps the shape: its counts by the building
// protocol, its base vertices on the sphere in float, each base vertex
// linked to as many edges as the shape gives it.
TEST(UniformCounts, MeshFollowsTheBuildingProtocol)
{
    for (const char* pszName : {"omnitruncated 120-cell", "snub 24-cell", "5-cell", "x5o x8o"}) {
        const CUniformShape shape = ShapeNamed(pszName);
        const CUniformFigure figure(shape);
        EXPECT_EQ(figure.m_nBaseVertices, shape.Vertices()) << pszName;
        EXPECT_EQ(figure.m_nBaseEdges, shape.Edges()) << pszName;
        EXPECT_EQ(figure.m_nSegments, SegmentsForChord(shape.Chord())) << pszName;
        EXPECT_EQ(figure.m_nVertices, shape.Vertices() + shape.Edges() * (figure.m_nSegments - 1)) << pszName;
        EXPECT_EQ(figure.m_nEdges, shape.Edges() * figure.m_nSegments) << pszName;
        std::vector<int> anDegree(shape.Vertices());
        for (const CUniformEdge& edge : shape.m_edges) {
            ++anDegree[edge.m_nFrom];
            ++anDegree[edge.m_nTo];
        }
        for (int v = 0; v < figure.m_nBaseVertices; ++v) {
            const CVertex& vertex = figure.m_pVertices[v];
            EXPECT_NEAR(vertex.Length(), 1.0, 1e-6) << pszName;
            int nLinks = 0;
            for (const CEdgeLink* pLink = vertex.m_pLinks; pLink; pLink = pLink->m_pNext)
                ++nLinks;
            ASSERT_EQ(nLinks, anDegree[v]) << pszName << " vertex " << v;
        }
    }
}

// One segment per started 8 degrees of arc: the 5-cell's 104.48 degree
// edges in 14, the 600-cell's 36 degrees in 5, 8 degrees exactly in 1.
TEST(UniformCounts, SegmentsFollowTheArc)
{
    const double dDegree = std::acos(-1.0) / 180.0;
    const auto ChordOf = [&](double dDegrees) { return 2.0 * std::sin(dDegrees * dDegree / 2.0); };
    EXPECT_EQ(SegmentsForChord(std::sqrt(2.5)), 14);
    EXPECT_EQ(SegmentsForChord(ChordOf(36.0)), 5);
    EXPECT_EQ(SegmentsForChord(ChordOf(7.999)), 1);
    EXPECT_EQ(SegmentsForChord(ChordOf(8.001)), 2);
    EXPECT_EQ(SegmentsForChord(ChordOf(4.5)), 1);
    EXPECT_EQ(SegmentsForChord(ChordOf(90.0)), 12);
}

} // namespace
