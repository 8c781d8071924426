// The frame's draw list binned by band: every row's band is the band that
// holds it, each band gets the segments that can reach its rows and only
// those, in draw order and with the pen the whole list has selected by
// then (a missing pen of the table is not taken), and a frame drawn from
// the bins with pens missing is still the plain frame.

#include "render/edge_bins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/rotation_step.h"
#include "figures/mesh.h"
#include "geometry/matrix5.h"
#include "gfx/gdi.h"
#include "render/band_pool.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"
#include "render/pens.h"

namespace {

TEST(EdgeBins, EveryRowLiesInTheBandOfItsRows)
{
    struct CCase
    {
        int nHeight;
        int nBands;
    };
    const CCase aCases[] = {{1080, 8}, {2160, 32}, {479, 5}, {7, 7}, {1, 1}, {100, 3}};
    for (const CCase& c : aCases) {
        for (int y = 0; y < c.nHeight; ++y) {
            const int b = CEdgeBins::BandOfRow(y, c.nHeight, c.nBands);
            ASSERT_TRUE(b >= 0 && b < c.nBands) << c.nHeight << " rows, " << c.nBands << " bands, row " << y;
            const int64_t nTop = int64_t(c.nHeight) * b / c.nBands;
            const int64_t nBottom = int64_t(c.nHeight) * (b + 1) / c.nBands;
            EXPECT_TRUE(nTop <= y && y < nBottom)
                << c.nHeight << " rows, " << c.nBands << " bands: row " << y << " put in band " << b;
        }
    }
}

// A figure of hand-placed segments in a given draw order, on a screen whose
// centre is its top left corner (so the offsets are the screen points),
// with the pens of the viewer's width.
class EdgeBinsOfAList : public ::testing::Test
{
protected:
    struct CPlacedSegment
    {
        int x0, y0, x1, y1;
        float fDepth;
    };

    void SetUp() override
    {
        DestroyPens();
        BuildPens(20);
        theCamera = CCamera();
        theCamera.m_ptCenter = CScreenPos{0, 0};
    }
    void TearDown() override
    {
        theCamera = CCamera();
        DestroyPens();
        BuildPens(thePenWidth);
    }

    // Builds the list, farthest (first) to nearest as given, and bins it
    // for a 100 x 100 screen in four bands of 25 rows.
    void Bin(const std::vector<CPlacedSegment>& aPlaced)
    {
        m_figure.m_nBaseVertices = static_cast<int>(2 * aPlaced.size());
        m_figure.m_nBaseEdges = static_cast<int>(aPlaced.size());
        m_figure.Allocate();
        CEdge** ppLink = &m_figure.m_pDrawList;
        for (size_t i = 0; i < aPlaced.size(); ++i) {
            CVertex* pFrom = &m_figure.m_pVertices[2 * i];
            CVertex* pTo = &m_figure.m_pVertices[2 * i + 1];
            pFrom->m_ptScreen = CScreenPos{aPlaced[i].x0, aPlaced[i].y0};
            pTo->m_ptScreen = CScreenPos{aPlaced[i].x1, aPlaced[i].y1};
            CEdge& e = m_figure.m_pEdges[i];
            e.Set(pFrom, pTo, 0);
            e.m_fDepth = aPlaced[i].fDepth;
            *ppLink = &e;
            ppLink = &e.m_pNext;
        }
        *ppLink = nullptr;
        m_bins.Bin(m_figure, 100, 100, 4, m_nLastPenKey);
    }

    // The first point of each segment of band nBand, in order.
    std::vector<int> FirstPoints(int nBand) const
    {
        std::vector<int> an;
        for (const CBandSegment* p = m_bins.BandBegin(nBand); p != m_bins.BandEnd(nBand); ++p)
            an.push_back(p->m_nX0 * 1000 + p->m_nY0);
        return an;
    }

    CFigure m_figure;
    CEdgeBins m_bins;
    int m_nLastPenKey = -2;
};

// Depths of a one-pixel pen and of the widest one (20 pixels).
constexpr float kThin = 0.99f;
constexpr float kWide = 0.0f;

TEST_F(EdgeBinsOfAList, EachBandGetsTheSegmentsThatReachItsRowsInDrawOrder)
{
    Bin({
        {10, 5, 20, 10, kThin},   // band 0
        {11, 20, 11, 60, kThin},  // bands 0 to 2
        {12, -50, 90, -5, kThin}, // above the screen
        {-30, 30, -1, 40, kThin}, // left of it
        {50, 80, 60, 30, kThin},  // bands 1 to 3
        {70, 99, 99, 99, kThin},  // the last row: band 3
        {-5, 100, 50, 140, kThin} // below the screen
    });
    EXPECT_EQ(m_bins.Segments(), 4);
    EXPECT_EQ(FirstPoints(0), (std::vector<int>{10005, 11020}));
    EXPECT_EQ(FirstPoints(1), (std::vector<int>{11020, 50080}));
    EXPECT_EQ(FirstPoints(2), (std::vector<int>{11020, 50080}));
    EXPECT_EQ(FirstPoints(3), (std::vector<int>{50080, 70099}));
    EXPECT_EQ(m_nLastPenKey, PenKey(kThin, 0));
}

TEST_F(EdgeBinsOfAList, AWidePenReachesHalfItsWidthBeyondTheEnds)
{
    Bin({
        {10, -5, 20, -8, kWide},  // rows -18 to 5: band 0
        {30, -5, 40, -8, kThin},  // a one-pixel line there touches nothing
        {50, 30, 50, 30, kWide},  // a disc over rows 20 to 40: bands 0 and 1
        {-10, 60, -10, 60, kWide} // a disc reaching column 0: band 2
    });
    EXPECT_EQ(m_bins.Segments(), 3);
    EXPECT_EQ(FirstPoints(0), (std::vector<int>{10000 - 5, 50030}));
    EXPECT_EQ(FirstPoints(1), (std::vector<int>{50030}));
    EXPECT_EQ(FirstPoints(2), (std::vector<int>{-10000 + 60}));
    EXPECT_EQ(FirstPoints(3), (std::vector<int>{}));
}

TEST_F(EdgeBinsOfAList, AMissingPenLeavesThePenSelectedBefore)
{
    const int nMissing = PenKey(kThin, 0) & 0xFF;
    CPen* const pMissing = thePenTable[0][nMissing];
    thePenTable[0][nMissing] = nullptr;
    Bin({
        {10, 10, 20, 10, kThin}, // no table pen yet: the context's own
        {10, 11, 20, 11, 0.5f},
        {10, 12, 20, 12, kThin}, // still the one of depth 0.5
    });
    thePenTable[0][nMissing] = pMissing;
    const std::vector<const CPen*> apExpected = {nullptr, thePenTable[0][PenKey(0.5f, 0) & 0xFF],
                                                 thePenTable[0][PenKey(0.5f, 0) & 0xFF]};
    std::vector<const CPen*> apPens;
    for (const CBandSegment* p = m_bins.BandBegin(0); p != m_bins.BandEnd(0); ++p)
        apPens.push_back(p->m_pPen);
    EXPECT_EQ(apPens, apExpected);
    // The key is the last one asked for, found or not.
    EXPECT_EQ(m_nLastPenKey, PenKey(kThin, 0));
}

TEST_F(EdgeBinsOfAList, AnEmptyListHasNoPenKey)
{
    Bin({});
    EXPECT_EQ(m_bins.Segments(), 0);
    EXPECT_EQ(m_nLastPenKey, -1);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(m_bins.BandBegin(b), m_bins.BandEnd(b));
}

// The viewer's frame on two threads, with some pens of the table missing,
// against the plain frame of the same list on one.
TEST(EdgeBinsFrame, PensMissingFromTheTableDrawAsInThePlainFrame)
{
    constexpr int W = 640, H = 480;
    CFigureList figures;
    theCamera = CCamera();
    theCamera.SetCenter(W, H);
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, 0.0666, 0.05, 0.004, mRotX, mRotY, mRotZW);
    theCamera.Recompute();
    CBitmap bitmap, window, plain;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, W, H));
    ASSERT_TRUE(window.CreateCompatibleBitmap(nullptr, W, H));
    ASSERT_TRUE(plain.CreateCompatibleBitmap(nullptr, W, H));
    std::vector<CPen*> apTaken;
    for (int s = 0; s < kPenSchemes; ++s)
        for (int i = s; i < kPenSteps; i += 3) {
            apTaken.push_back(thePenTable[s][i]);
            thePenTable[s][i] = nullptr;
        }
    CDC windowDC;
    windowDC.CreateCompatibleDC(nullptr);
    windowDC.SelectObject(&window);
    theFrameBands().SetThreads(2);
    for (int nSlot : {4, 5, 9}) {
        figures.m_nCurrent = nSlot;
        DrawFrame(&windowDC, bitmap, CRect(0, 0, W, H), &figures);
        const int nBandedKey = theLastPenKey;
        std::memset(plain.Pixels(), 0, sizeof(uint32_t) * W * H);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&plain);
        int nLastPenKey = -1;
        figures.m_apFigures[nSlot]->DrawList(dc, nLastPenKey);
        dc.DeleteDC();
        EXPECT_EQ(std::memcmp(static_cast<const CBitmap&>(window).Pixels(), plain.Pixels(), sizeof(uint32_t) * W * H),
                  0)
            << "slot " << nSlot;
        EXPECT_EQ(nBandedKey, nLastPenKey) << "slot " << nSlot;
    }
    windowDC.DeleteDC();
    theFrameBands().SetThreads(CBandPool::DefaultThreads());
    size_t n = 0;
    for (int s = 0; s < kPenSchemes; ++s)
        for (int i = s; i < kPenSteps; i += 3)
            thePenTable[s][i] = apTaken[n++];
    theCamera = CCamera();
}

} // namespace
