#include "render/figure_list.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "alloc_probe.h"
#include "figures/cell120.h"
#include "figures/great_circles.h"
#include "figures/mesh.h"
#include "render/pens.h"

namespace {

TEST(FigureList, SlotsHoldTheTwelveFiguresInOrder)
{
    const CFigureList list;
    EXPECT_EQ(list.m_nCurrent, 0);
    const struct
    {
        int nVertices, nEdges;
    } slots[CFigureList::kSlots] = {
        {320, 336}, {464, 480}, {808, 840}, {696, 768},  {1560, 2160}, {1800, 2400},
        {295, 300}, {160, 160}, {480, 480}, {768, 1024}, {398, 408},   {1110, 1200},
    };
    int nVertices = 0, nEdges = 0;
    for (int i = 0; i < CFigureList::kSlots; ++i) {
        const CFigure* f = list.m_apFigures[i];
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->m_nVertices, slots[i].nVertices) << "slot " << i;
        EXPECT_EQ(f->m_nEdges, slots[i].nEdges) << "slot " << i;
        for (int e = 0; e < f->m_nEdges; ++e)
            ASSERT_TRUE(f->m_pEdges[e].m_nColor == 0 || f->m_pEdges[e].m_nColor == 1);
        nVertices += f->m_nVertices;
        nEdges += f->m_nEdges;
    }
    EXPECT_EQ(nVertices, 8859);
    EXPECT_EQ(nEdges, 10556);
    // The classes that add fields sit in their slots.
    EXPECT_NE(dynamic_cast<const C120Cell*>(list.m_apFigures[5]), nullptr);
    EXPECT_NE(dynamic_cast<const CTorusGrid*>(list.m_apFigures[9]), nullptr);
}

TEST(FigureList, PensLiveExactlyAsLongAsTheCatalogue)
{
    {
        const CFigureList list;
        for (const auto& row : thePenTable)
            for (const CPen* pen : row)
                EXPECT_NE(pen, nullptr);
        EXPECT_EQ(theLastPenKey, -1);
    }
    for (const auto& row : thePenTable)
        for (const CPen* pen : row)
            EXPECT_EQ(pen, nullptr);
}

TEST(FigureList, DestructionGivesBackEverything)
{
    CAllocProbe probe;
    {
        const CFigureList list;
    }
    EXPECT_GT(probe.Allocations(), 2 * 10556);
    EXPECT_EQ(probe.LiveBlocks(), 0);
}

// Fails one allocation of the catalogue's construction at a time: each
// figure object, its three blocks, the first and last of its links, and a
// spread in between, and every pen. Nothing may be left behind.
TEST(FigureList, AllocationFailureAnywhereLeaksNothing)
{
    long nTotal = 0;
    {
        CAllocProbe probe;
        {
            const CFigureList list;
        }
        nTotal = probe.Allocations();
    }
    // Each figure costs its object, three blocks and two links per edge.
    const int kEdges[CFigureList::kSlots] = {336, 480, 840, 768, 2160, 2400, 300, 160, 480, 1024, 408, 1200};
    std::vector<long> points;
    long nStart = 1;
    for (int nEdges : kEdges) {
        for (long k : {0L, 1L, 2L, 3L, 4L, 3L + 2 * nEdges})
            points.push_back(nStart + k);
        nStart += 4 + 2 * nEdges;
    }
    ASSERT_EQ(nStart - 1 + 80, nTotal); // then the 80 pens
    for (long k = 1; k <= nTotal; k += 97)
        points.push_back(k);
    for (long k = nTotal - 81; k <= nTotal; ++k)
        points.push_back(k);

    for (long k : points) {
        CAllocProbe probe(k);
        try {
            const CFigureList list;
            // Only a pen object may fail without failing the catalogue:
            // its entry stays null.
        } catch (const std::bad_alloc&) {
        }
        EXPECT_TRUE(probe.Failed()) << k;
        EXPECT_EQ(probe.LiveBlocks(), 0) << "allocation " << k << " of " << nTotal;
    }
}

} // namespace
