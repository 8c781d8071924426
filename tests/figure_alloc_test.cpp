// Building a figure when memory runs out: whichever allocation fails,
// std::bad_alloc leaves the constructor with everything obtained so far
// given back.

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "alloc_probe.h"
#include "figure_classes.h"

namespace {

class FigureConstruction : public ::testing::TestWithParam<CFigureClass>
{};

// Every allocation of the construction fails in turn: the object, the two
// blocks and each link node.
TEST_P(FigureConstruction, AllocationFailureAnywhereLeaksNothing)
{
    const CFigureClass& figure = GetParam();
    long nAllocations = 0;
    long nEdges = 0;
    {
        CAllocProbe probe;
        const std::unique_ptr<CFigure> f = figure.m_pMake();
        nAllocations = probe.Allocations();
        nEdges = f->m_nEdges;
    }
    ASSERT_EQ(nAllocations, 1 + 2 + 2 * nEdges); // the object, two blocks, the links

    for (long k = 1; k <= nAllocations; ++k) {
        CAllocProbe probe(k);
        EXPECT_THROW(figure.m_pMake(), std::bad_alloc) << k;
        EXPECT_TRUE(probe.Failed()) << k;
        // One leak is enough to know; stop before it floods the log.
        ASSERT_EQ(probe.LiveBlocks(), 0) << "allocation " << k << " failed and left blocks behind";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFigure, FigureConstruction, ::testing::ValuesIn(kFigureClasses),
                         [](const ::testing::TestParamInfo<CFigureClass>& info) {
                             return std::string(info.param.m_pName);
                         });

} // namespace
