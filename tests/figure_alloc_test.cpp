// Building a figure when memory runs out: whichever allocation fails,
// std::bad_alloc leaves the constructor with everything obtained so far
// given back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <ostream>
#include <string>

#include "alloc_probe.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"

// A failing case shows the figure by its name, not as bytes.
void PrintTo(const CFigureTableRow& row, std::ostream* pOut)
{
    *pOut << row.m_pszName;
}

namespace {

class FigureConstruction : public ::testing::TestWithParam<CFigureTableRow>
{};

// Every allocation of the construction fails in turn: the object, the three
// blocks and each link node.
TEST_P(FigureConstruction, AllocationFailureAnywhereLeaksNothing)
{
    const CFigureTableRow& figure = GetParam();
    long nAllocations = 0;
    long nEdges = 0;
    {
        CAllocProbe probe;
        const std::unique_ptr<CFigure> f(figure.m_pfnBuild());
        nAllocations = probe.Allocations();
        nEdges = f->m_nEdges;
    }
    ASSERT_EQ(nAllocations, 1 + 3 + 2 * nEdges); // the object, three blocks, the links

    for (long k = 1; k <= nAllocations; ++k) {
        CAllocProbe probe(k);
        EXPECT_THROW(std::unique_ptr<CFigure>(figure.m_pfnBuild()), std::bad_alloc) << k;
        EXPECT_TRUE(probe.Failed()) << k;
        // One leak is enough to know; stop before it floods the log.
        ASSERT_EQ(probe.LiveBlocks(), 0) << "allocation " << k << " failed and left blocks behind";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFigure, FigureConstruction, ::testing::ValuesIn(kFigureTable),
                         [](const ::testing::TestParamInfo<CFigureTableRow>& info) {
                             // A test's name takes letters, digits and '_' only.
                             std::string strName =
                                 std::string("Key") + info.param.m_cKey + "_" + info.param.m_pszFileName;
                             std::replace(strName.begin(), strName.end(), '-', '_');
                             return strName;
                         });

} // namespace
