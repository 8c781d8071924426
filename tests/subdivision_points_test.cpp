// The points that cutting the base edges puts on the sphere, pinned bit for
// bit for every figure: the first new point of the first base edge and one
// point of the last. The rounding of t, of 1 - t, of the blend, of its
// length and of each quotient all show in the last bits, so a change to any
// step of the cutting, or to the base points it starts from, shows here.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "figure_fixture.h"
#include "figures/figure_table.h"
#include "float_bits.h"

namespace {

const struct
{
    const char* pFigure; // the figure's file name in the figure table
    int nEdge;           // base edge
    int nPoint;          // 1 to m_nSegments - 1, counted from the edge's initial from end
    uint32_t bits[4];    // of x, y, z, w
} kPinnedPoints[] = {
    // One fifteenth of the way from corner 8 (-1/2, -1/2, -1/2, +1/2) to corner 0.
    {"tesseract", 0, 1, {0xbf042da2u, 0xbf042da2u, 0xbf042da2u, 0x3ee51be5u}},
    {"tesseract", 31, 7, {0x3d1d89d3u, 0x3f13b13bu, 0x3f13b13bu, 0x3f13b13bu}},
    {"5-cell", 0, 1, {0x00000000u, 0x3f44fe95u, 0x3f153eefu, 0x3e857d52u}},
    {"5-cell", 9, 15, {0xbf253f4eu, 0x00000000u, 0xbee9b1e8u, 0xbf1cc470u}},
    {"16-cell", 0, 1, {0xbf7f3ef7u, 0xbd9d130fu, 0x00000000u, 0x00000000u}},
    // The middle of the quarter circle from (0, 0, 0, 1) to (0, 0, -1, 0):
    // (0, 0, -1/2, 1/2) over its length, +-sqrt(1/2) as floats.
    {"16-cell", 23, 7, {0x00000000u, 0x00000000u, 0xbf3504f3u, 0x3f3504f3u}},
    {"compound", 0, 1, {0xbf042da2u, 0xbf042da2u, 0xbf042da2u, 0x3ee51be5u}},
    {"compound", 55, 7, {0x00000000u, 0x00000000u, 0xbf2893c3u, 0x3f40a8deu}},
    {"24-cell", 0, 1, {0xbd87a1d2u, 0xbd87a1d2u, 0xbd87a1d2u, 0xbf7e4f6au}},
    {"24-cell", 95, 4, {0x3f5db3d8u, 0x3e93cd3au, 0x3e93cd3au, 0x3e93cd3au}},
    {"600-cell", 0, 1, {0xbf588021u, 0x00000000u, 0x3ddc85afu, 0xbf05cdffu}},
    {"600-cell", 719, 1, {0xbf3cef6bu, 0x3efe9844u, 0x3ee9896bu, 0x00000000u}},
    {"120-cell", 0, 1, {0xbf69b1e8u, 0x00000000u, 0x00000000u, 0xbed105ecu}},
    {"120-cell", 1199, 1, {0x3ea91a6fu, 0xbea91a6fu, 0x3f3d102eu, 0x3ef8f168u}},
    {"linked-circles", 0, 1, {0xbf7fa56bu, 0xbd5747efu, 0x00000000u, 0x00000000u}},
    {"linked-circles", 7, 10, {0x00000000u, 0x00000000u, 0xbf3504f3u, 0x3f3504f3u}},
    {"great-hexagons", 0, 1, {0xbf7fbf77u, 0x3cd1d82eu, 0xbcd1d82eu, 0x3cd1d82eu}},
    {"great-hexagons", 23, 10, {0xbe93cd3au, 0x3e93cd3au, 0x3e93cd3au, 0xbf5db3d8u}},
    {"torus-grid", 0, 1, {0x3f2fcf82u, 0x3e0be233u, 0x3f36c448u, 0x00000000u}},
    {"torus-grid", 511, 1, {0x3f28dabcu, 0xbe8be234u, 0x3f2fcf82u, 0xbe0be234u}},
    {"icosa-meridians", 0, 1, {0xbd065337u, 0xbd5957b0u, 0x00000000u, 0xbf7f8060u}},
    {"icosa-meridians", 23, 8, {0x3f10ad1fu, 0x00000000u, 0x3eb2d466u, 0x3f3f5638u}},
    // Cut on a layer's own 2-sphere: w keeps the layer's level exactly.
    {"icosa-layers", 0, 1, {0x3ed75185u, 0xbf6842ffu, 0x00000000u, 0x00000000u}},
    {"icosa-layers", 149, 4, {0x3f199998u, 0x00000000u, 0x00000000u, 0x3f4cccceu}},
};

std::unique_ptr<CFigure> Make(const char* pName)
{
    for (const CFigureTableRow& row : kFigureTable)
        if (std::strcmp(row.m_pszFileName, pName) == 0)
            return std::unique_ptr<CFigure>(row.m_pfnBuild());
    return nullptr;
}

TEST(SubdivisionPoints, PinnedBitsOfEveryFigure)
{
    int nFigures = 0;
    std::unique_ptr<CFigure> pFigure;
    const char* pBuilt = "";
    for (const auto& p : kPinnedPoints) {
        SCOPED_TRACE(::testing::Message() << p.pFigure << " edge " << p.nEdge << " point " << p.nPoint);
        if (std::strcmp(p.pFigure, pBuilt) != 0) {
            pFigure = Make(p.pFigure);
            ASSERT_NE(pFigure, nullptr);
            pBuilt = p.pFigure;
            ++nFigures;
        }
        const CFigure& f = *pFigure;
        ASSERT_LT(p.nEdge, f.m_nBaseEdges);
        ASSERT_GE(p.nPoint, 1);
        ASSERT_LT(p.nPoint, f.m_nSegments);
        // The point's place in the blocks, and the chain's piece that ends at it.
        const int nPiece = (f.m_nSegments - 1) * p.nEdge + p.nPoint - 1;
        const CVertex& v = f.m_pVertices[f.m_nBaseVertices + nPiece];
        EXPECT_EQ(f.m_pEdges[f.m_nBaseEdges + nPiece].m_pTo, &v);
        const float expected[4] = {FromBits(p.bits[0]), FromBits(p.bits[1]), FromBits(p.bits[2]), FromBits(p.bits[3])};
        ExpectModelBits(v, expected, IndexOf(f, &v));
    }
    EXPECT_EQ(nFigures, 12);
}

} // namespace
