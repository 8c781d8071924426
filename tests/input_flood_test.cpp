// A flood of input between two frames: a hundred thousand mouse moves and
// key presses are all handled, none is lost, none draws, the memory they
// took goes with the queue, and the next frame comes on its tick.

#include "app/viewer_app.h"
#include "app/viewer_wnd.h"

#include <gtest/gtest.h>

#include "alloc_probe.h"
#include "platform/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

constexpr int W = 64;
constexpr int H = 48;
constexpr int kMessages = 100000;

// The keys of the flood: everything but Escape that does something, and
// a few that do nothing.
constexpr UINT kKeys[] = {VK_UP, VK_DOWN, VK_INSERT, '1',        '5',      '0',    'E',
                          'R',   'A',     VK_UP,     VK_NUMPAD0, VK_SPACE, VK_DOWN};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
constexpr UINT kSlotOfKey[] = {0, 0, 0, 0, 4, 9, 10, 11, 0, 0, 0, 0, 0}; // for the figure keys only

class InputFlood : public ::testing::Test
{
protected:
    InputFlood() : m_screen(W, H) { theCamera = CCamera(); }
    ~InputFlood() override { theCamera = CCamera(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_EQ(m_screen.RunFrames(2), 2);
    }

    // Posts the flood, even messages moving the pointer and odd ones
    // pressing keys, and works out what it must leave behind.
    void PostFlood()
    {
        m_dRateZW = m_pWnd->m_dRateZW;
        m_nPlane = m_pWnd->m_nPlane;
        m_nCurrent = m_pWnd->m_pFigures->m_nCurrent;
        for (int i = 0; i < kMessages; ++i) {
            if (i % 2 == 0) {
                m_lastMove = CPoint(i % (W + 7) - 3, i % (H + 5) - 2);
                m_screen.PostMouseMove(0, m_lastMove.x, m_lastMove.y);
                continue;
            }
            const int nKey = (i / 2) % kKeyCount;
            const UINT nChar = kKeys[nKey];
            m_screen.PostKeyDown(nChar, 1 + i % 3, i % 5 == 0 ? KF_REPEAT : 0);
            if (nChar == VK_UP || nChar == VK_DOWN)
                m_dRateZW = 0.02 * 0.2 * (static_cast<int>(nChar) - 39) + m_dRateZW;
            else if (nChar == VK_SPACE)
                m_dRateZW = 0.0;
            else if (nChar == VK_INSERT)
                m_nPlane = 5 - m_nPlane;
            else if (nChar != 'A' && nChar != VK_NUMPAD0)
                m_nCurrent = static_cast<int>(kSlotOfKey[nKey]);
        }
    }

    void ExpectFloodHandled()
    {
        EXPECT_EQ(m_pWnd->m_dRateZW, m_dRateZW);
        EXPECT_EQ(m_pWnd->m_nPlane, m_nPlane);
        EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, m_nCurrent);
        EXPECT_EQ(m_pWnd->m_dRateX, (2 * m_lastMove.x - W) * 0.2 / W);
        EXPECT_EQ(m_pWnd->m_dRateY, (2 * m_lastMove.y - H) * 0.2 / W);
        EXPECT_EQ(m_pWnd->m_nDirty, 3);
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
    double m_dRateZW = 0.0;
    int m_nPlane = 2;
    int m_nCurrent = 0;
    CPoint m_lastMove;
};

TEST_F(InputFlood, EveryMessageIsHandledAndNoneDraws)
{
    const int nPresents = m_screen.PresentCount();
    const uint64_t nNow = m_screen.Now();
    PostFlood();
    EXPECT_EQ(m_screen.RunUntilIdle(), kMessages);
    EXPECT_EQ(m_screen.PresentCount(), nPresents);
    EXPECT_EQ(m_screen.Now(), nNow);
    ExpectFloodHandled();
    EXPECT_FALSE(m_screen.HasQuit());

    // The next frame is the next tick, one period after the last frame,
    // and it is one frame, drawing the figure the flood chose.
    EXPECT_EQ(m_screen.RunFrames(1), 1);
    EXPECT_EQ(m_screen.PresentCount(), nPresents + 1);
    EXPECT_EQ(m_screen.Now(), nNow + CViewerWnd::kFramePeriodMs);
    EXPECT_EQ(m_pWnd->m_nDirty, 0);
    EXPECT_NE(m_pWnd->m_pFigures->m_apFigures[m_nCurrent]->m_pDrawList, nullptr);
}

TEST_F(InputFlood, MemoryGoesWithTheQueue)
{
    // Two floods first let the queue grow to the shape it keeps.
    for (int i = 0; i < 2; ++i) {
        PostFlood();
        m_screen.RunUntilIdle();
    }
    CAllocProbe probe;
    for (int nRound = 0; nRound < 3; ++nRound) {
        PostFlood();
        const long nQueued = probe.LiveBlocks();
        ASSERT_GT(nQueued, 1000) << "the flood must be queued for the test to mean anything";
        EXPECT_EQ(m_screen.RunUntilIdle(), kMessages);
        ExpectFloodHandled();
        // Handling gives back the queue's blocks, all but at most the two
        // an empty queue keeps (its index and the block it stands in),
        // which it may have swapped for new ones; nothing grows by round.
        const long nAllocations = probe.Allocations();
        EXPECT_LE(probe.LiveBlocks(), 2) << "round " << nRound << ": of " << nQueued << " queued";
        // The frame after the flood allocates nothing.
        EXPECT_EQ(m_screen.RunFrames(1), 1);
        EXPECT_EQ(probe.Allocations(), nAllocations);
    }
}

} // namespace
