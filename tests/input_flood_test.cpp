// A flood of input between two frames: a hundred thousand mouse moves and
// key presses are all handled, none is lost, none draws, the memory they
// took goes with the queue, and the next frame comes on its tick.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include "alloc_probe.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

constexpr int W = 64;
constexpr int H = 48;
constexpr int kMessages = 100000;

// The keys of the flood, in turn: everything but Escape that does
// something, and a few that do nothing.
constexpr UINT kKeys[] = {VK_UP, VK_DOWN, VK_INSERT, '1',        '5',      '0',    'E',
                          'R',   'A',     VK_UP,     VK_NUMPAD0, VK_SPACE, VK_DOWN};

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

    // Posts the flood: even messages move the pointer to
    // (i % 71 - 3, i % 53 - 2), reaching past every edge, and odd ones
    // press the keys of kKeys in turn.
    void PostFlood()
    {
        for (int i = 0; i < kMessages; ++i) {
            if (i % 2 == 0)
                m_screen.PostMouseMove(0, i % (W + 7) - 3, i % (H + 5) - 2);
            else
                m_screen.PostKeyDown(kKeys[(i / 2) % (sizeof kKeys / sizeof kKeys[0])], 1 + i % 3,
                                     i % 5 == 0 ? KF_REPEAT : 0);
        }
    }

    // What the flood leaves, worked out by hand. Its 50,000 keys are 3,846
    // rounds of the 13 and then Up and Down. The last round ends with
    // Space (the (z, w) rate 0) and Down (+0.004), then Up and Down leave
    // +0.004. Insert is pressed an even number of times: the planes stay
    // (x, z) and (y, z). The last figure key is R: the layered icosahedra,
    // slot 11. The last move, message 99,998, puts the pointer at
    // (99,998 % 71 - 3, 99,998 % 53 - 2) = (27, 38) on the 64x48 screen:
    // rates (2 * 27 - 64) * 0.2 / 64 = -0.03125 and
    // (2 * 38 - 48) * 0.2 / 64 = 0.0875 (rounded in the last place).
    void ExpectFloodHandled()
    {
        EXPECT_EQ(m_pWnd->m_dRateZW, 0.004);
        EXPECT_EQ(m_pWnd->m_nPlane, 2);
        EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 11);
        EXPECT_EQ(m_pWnd->m_dRateX, -0.03125);
        EXPECT_DOUBLE_EQ(m_pWnd->m_dRateY, 0.0875);
        EXPECT_EQ(m_pWnd->m_nDirty, 3);
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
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
    EXPECT_NE(m_pWnd->m_pFigures->m_apFigures[11]->m_pDrawList, nullptr);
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
