// The frame drawn in bands on several threads, with its clear and copy
// limited to what changed, gives the window exactly the pixels of the plain
// frame: the whole bitmap blacked and the figure's draw list drawn on one
// thread with no band. Every figure, the viewer's screen sizes, turning
// frames, band counts that do not divide the height, a screen one pixel
// high, figure switches (the old figure must vanish) and a bitmap made
// anew at another size.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/rotation_step.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "geometry/matrix5.h"
#include "gfx/gdi.h"
#include "render/band_pool.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"

namespace {

// The camera of a viewer of this size whose pointer rests off centre and
// whose (z, w) rotation runs, so that every frame turns the figure.
void StartTurning(int nWidth, int nHeight)
{
    theCamera = CCamera();
    theCamera.SetCenter(nWidth, nHeight);
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, 0.0666, 0.05, 0.004, mRotX, mRotY, mRotZW);
    theCamera.Recompute();
}

// The viewer's off-screen bitmap and a bitmap standing for the window, and
// the plain frame to compare with.
class CFrames
{
public:
    void Make(int nWidth, int nHeight)
    {
        m_windowDC.DeleteDC();
        m_bitmap.DeleteObject();
        m_window.DeleteObject();
        m_plain.DeleteObject();
        m_rc = CRect(0, 0, nWidth, nHeight);
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight));
        ASSERT_TRUE(m_window.CreateCompatibleBitmap(nullptr, nWidth, nHeight));
        ASSERT_TRUE(m_plain.CreateCompatibleBitmap(nullptr, nWidth, nHeight));
        m_windowDC.CreateCompatibleDC(nullptr);
        m_windowDC.SelectObject(&m_window);
        StartTurning(nWidth, nHeight);
    }

    // One frame of the current figure, then the plain frame of the same
    // draw list; the window must hold the plain frame's pixels, and every
    // pixel that changed must lie in the bounds it reports as changed.
    void FrameMatchesThePlainOne(CFigureList* pFigures, const char* pszWhat)
    {
        const size_t nPixels = static_cast<size_t>(m_rc.Width()) * m_rc.Height();
        const uint32_t* pWindow = static_cast<const CBitmap&>(m_window).Pixels();
        m_before.assign(pWindow, pWindow + nPixels);
        m_window.TakeChanged();
        DrawFrame(&m_windowDC, m_bitmap, m_rc, pFigures);

        uint32_t* pPlain = m_plain.Pixels();
        std::memset(pPlain, 0, nPixels * sizeof *pPlain);
        if (pFigures != nullptr) {
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&m_plain);
            int nLastPenKey = -1;
            pFigures->m_apFigures[pFigures->m_nCurrent]->DrawList(dc, nLastPenKey);
        }
        if (std::memcmp(pWindow, pPlain, nPixels * sizeof *pPlain) != 0) {
            size_t i = 0;
            while (pWindow[i] == pPlain[i])
                ++i;
            FAIL() << pszWhat << ": the window differs from the plain frame first at pixel (" << i % m_rc.Width()
                   << ", " << i / m_rc.Width() << ")";
        }
        const CRect rc = m_window.TakeChanged();
        for (size_t i = 0; i < nPixels; ++i) {
            if (pWindow[i] != m_before[i]) {
                const int x = static_cast<int>(i % m_rc.Width()), y = static_cast<int>(i / m_rc.Width());
                ASSERT_TRUE(x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom)
                    << pszWhat << ": " << x << "," << y << " changed outside the reported bounds";
            }
        }
    }

    CBitmap m_bitmap, m_window, m_plain;
    std::vector<uint32_t> m_before;
    CDC m_windowDC;
    CRect m_rc;
};

// Runs the frames with the frame's pool at nThreads threads, and puts the
// machine's count back afterwards.
class FrameBands : public ::testing::Test
{
protected:
    void TearDown() override
    {
        theFrameBands().SetThreads(CBandPool::DefaultThreads());
        theCamera = CCamera();
    }

    // nFrames turning frames of every figure in turn on the same bitmaps,
    // so that each figure after the first replaces another one's pixels,
    // then an empty frame.
    void EveryFigure(int nWidth, int nHeight, int nThreads, int nFrames)
    {
        theFrameBands().SetThreads(nThreads);
        m_frames.Make(nWidth, nHeight);
        for (int nSlot = 0; nSlot < CFigureList::kSlots; ++nSlot) {
            m_figures.m_nCurrent = nSlot;
            for (int n = 0; n < nFrames; ++n) {
                const std::string strWhat = std::to_string(nWidth) + "x" + std::to_string(nHeight) + ", " +
                                            std::to_string(nThreads) + " threads, " +
                                            kFigureTable[nSlot].m_pszFileName + ", frame " + std::to_string(n);
                m_frames.FrameMatchesThePlainOne(&m_figures, strWhat.c_str());
                if (HasFatalFailure())
                    return;
            }
        }
        m_frames.FrameMatchesThePlainOne(nullptr, "the empty frame after the last figure");
    }

    CFigureList m_figures;
    CFrames m_frames;
};

// Each band of a job runs exactly once, told the job's band count and a
// thread number within the pool's, however many bands there are for the
// threads.
TEST(BandPool, EveryBandRunsOnceWhateverTheThreads)
{
    struct CCounts
    {
        std::atomic<int> anRuns[64];
        std::atomic<int> nWrongCount{0};
        std::atomic<int> nWrongThread{0};
        std::atomic<bool> abBusy[CBandPool::kMaxThreads] = {};
        int nBands = 0;
        int nThreads = 0;
    };
    CBandPool pool;
    for (int nThreads : {1, 2, 3}) {
        pool.SetThreads(nThreads);
        for (int nBands : {1, 2, 3, 7, 64}) {
            CCounts counts;
            for (std::atomic<int>& n : counts.anRuns)
                n = 0;
            counts.nBands = nBands;
            counts.nThreads = pool.Threads();
            pool.Run(
                [](void* pContext, int nBand, int nBandsTold, int nThread) {
                    CCounts& c = *static_cast<CCounts*>(pContext);
                    if (nBandsTold != c.nBands)
                        ++c.nWrongCount;
                    if (nThread < 0 || nThread >= c.nThreads || c.abBusy[nThread].exchange(true)) {
                        ++c.nWrongThread;
                        return;
                    }
                    ++c.anRuns[nBand];
                    c.abBusy[nThread] = false;
                },
                &counts, nBands);
            EXPECT_EQ(counts.nWrongCount, 0);
            EXPECT_EQ(counts.nWrongThread, 0);
            for (int nBand = 0; nBand < 64; ++nBand)
                EXPECT_EQ(counts.anRuns[nBand], nBand < nBands ? 1 : 0)
                    << nThreads << " threads, " << nBands << " bands, band " << nBand;
        }
    }
}

TEST_F(FrameBands, EveryFigureAtTheViewersSizes)
{
    EveryFigure(1920, 1080, 2, 3);
    EveryFigure(3840, 2160, 2, 2);
}

TEST_F(FrameBands, BandCountsThatDoNotDivideTheHeight)
{
    for (int nThreads : {1, 2, 3, 5})
        EveryFigure(641, 479, nThreads, 2);
}

TEST_F(FrameBands, AScreenOnePixelHigh)
{
    for (int nThreads : {1, 2, 3}) {
        EveryFigure(640, 1, nThreads, 2);
        EveryFigure(1, 1, nThreads, 1);
    }
}

TEST_F(FrameBands, ABitmapMadeAnewAtAnotherSize)
{
    theFrameBands().SetThreads(2);
    m_frames.Make(800, 600);
    m_figures.m_nCurrent = 4;
    m_frames.FrameMatchesThePlainOne(&m_figures, "800x600");
    m_frames.Make(1024, 500);
    m_frames.FrameMatchesThePlainOne(&m_figures, "1024x500, made anew");
    m_frames.FrameMatchesThePlainOne(&m_figures, "1024x500, the frame after");
}

TEST_F(FrameBands, AFrameWithNothingDrawnAfterAnEmptyOneChangesNothing)
{
    theFrameBands().SetThreads(2);
    m_frames.Make(640, 480);
    m_figures.m_nCurrent = 6;
    m_frames.FrameMatchesThePlainOne(&m_figures, "the 5-cell");
    m_frames.FrameMatchesThePlainOne(nullptr, "empty after the 5-cell");
    DrawFrame(&m_frames.m_windowDC, m_frames.m_bitmap, m_frames.m_rc, nullptr);
    const CRect rc = m_frames.m_window.TakeChanged();
    EXPECT_TRUE(rc.Width() <= 0 || rc.Height() <= 0);
}

} // namespace
