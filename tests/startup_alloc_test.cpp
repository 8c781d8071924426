// Start-up when memory runs out. Whichever allocation fails, from the icon
// and the window class through the twelve figures to the off-screen frame
// and the timer, the viewer either starts whole or says why on stderr and
// starts nothing; either way every block comes back once the application
// and the screen are gone.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alloc_probe.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/pens.h"

namespace {

constexpr int W = 64;
constexpr int H = 48;

struct CStartOutcome
{
    bool bStarted = false;
    bool bThrew = false;  // an exception left InitInstance
    bool bFailed = false; // the chosen allocation was reached
    int nNullPens = 0;    // pen entries left empty by a started viewer
    int nFrames = 0;      // frames a started viewer drew
    long nAllocations = 0;
    long nLive = 0; // blocks still out after everything is gone
    std::string strErr;
};

int CountNullPens()
{
    int n = 0;
    for (const auto& row : thePenTable)
        for (const CPen* pPen : row)
            n += pPen == nullptr;
    return n;
}

// One start-up with allocation k failing (0: none), then one frame if it
// started, then the whole teardown.
CStartOutcome StartWithFailureAt(long k)
{
    CStartOutcome outcome;
    theCamera = CCamera();
    // The screen is made before the probe watches, as a desktop is there
    // before the program starts, and goes while it still watches.
    auto pScreen = std::make_unique<CHeadlessScreen>(W, H);
    testing::internal::CaptureStderr();
    {
        CAllocProbe probe(k);
        {
            CHeadlessScreen& screen = *pScreen;
            CViewerApp app;
            try {
                outcome.bStarted = app.InitInstance();
            } catch (...) {
                outcome.bThrew = true;
            }
            if (outcome.bStarted) {
                outcome.nNullPens = CountNullPens();
                outcome.nFrames = screen.RunFrames(1);
            }
        }
        pScreen.reset();
        outcome.bFailed = probe.Failed();
        outcome.nAllocations = probe.Allocations();
        outcome.nLive = probe.LiveBlocks();
    }
    outcome.strErr = testing::internal::GetCapturedStderr();
    theCamera = CCamera();
    return outcome;
}

bool SaysItCannotStart(const std::string& strErr)
{
    return strErr.rfind("vexlor: ", 0) == 0 && strErr.find("out of memory") != std::string::npos &&
           strErr.back() == '\n';
}

bool IsFigureFailure(const CStartOutcome& outcome)
{
    return outcome.strErr.find("building the figures") != std::string::npos;
}

// A failed allocation either stops the start-up with the message, or was a
// pen object: the viewer then starts with that one entry empty and draws.
void ExpectSoundFailure(long k, const CStartOutcome& outcome)
{
    SCOPED_TRACE("allocation " + std::to_string(k));
    EXPECT_TRUE(outcome.bFailed);
    EXPECT_FALSE(outcome.bThrew);
    if (outcome.bStarted) {
        EXPECT_EQ(outcome.nNullPens, 1);
        EXPECT_EQ(outcome.nFrames, 1);
        EXPECT_EQ(outcome.strErr, "");
    } else {
        EXPECT_TRUE(SaysItCannotStart(outcome.strErr)) << outcome.strErr;
    }
    EXPECT_EQ(outcome.nLive, 0);
}

TEST(StartupAllocation, WholeStartupGivesBackEverything)
{
    // The framework's own tables (live windows, timers) keep their capacity
    // for the process once a first window has used them.
    StartWithFailureAt(0);
    const CStartOutcome outcome = StartWithFailureAt(0);
    EXPECT_TRUE(outcome.bStarted);
    EXPECT_EQ(outcome.nFrames, 1);
    EXPECT_EQ(outcome.nNullPens, 0);
    EXPECT_EQ(outcome.strErr, "");
    EXPECT_GT(outcome.nAllocations, 2 * 10556);
    EXPECT_EQ(outcome.nLive, 0);
}

// Every allocation before the catalogue, each figure's object, blocks and
// first and last links, a stride through the links, every pen and every
// allocation after the catalogue. VEXLOR_EVERY_ALLOCATION=1 in the
// environment tries every single one instead (some 15 s unsanitized).
TEST(StartupAllocation, FailureAnywhereIsReportedAndLeaksNothing)
{
    StartWithFailureAt(0);
    const long nTotal = StartWithFailureAt(0).nAllocations;

    // Everything before the catalogue, up to its first allocation (the
    // catalogue object itself), whose failure names the figures.
    long k = 1;
    for (;; ++k) {
        ASSERT_LT(k, nTotal) << "no failure was put down to the figures";
        const CStartOutcome outcome = StartWithFailureAt(k);
        ExpectSoundFailure(k, outcome);
        if (IsFigureFailure(outcome))
            break;
    }
    const long nCatalogue = k;

    // Each figure costs its object, three blocks and two links per edge.
    const int kEdges[CFigureList::kSlots] = {336, 480, 840, 768, 2160, 2400, 300, 160, 480, 1024, 408, 1200};
    std::vector<long> points;
    long nStart = nCatalogue + 1;
    for (int nEdges : kEdges) {
        for (long j : {0L, 1L, 2L, 3L, 4L, 5L, 2L + 2 * nEdges, 3L + 2 * nEdges})
            points.push_back(nStart + j);
        nStart += 4 + 2 * nEdges;
    }
    const bool bEvery = std::getenv("VEXLOR_EVERY_ALLOCATION") != nullptr;
    for (long j = nCatalogue + 1; j < nStart; j += bEvery ? 1 : 53)
        points.push_back(j);
    for (long j : points) {
        const CStartOutcome outcome = StartWithFailureAt(j);
        ExpectSoundFailure(j, outcome);
        EXPECT_TRUE(outcome.bStarted || IsFigureFailure(outcome)) << j << ": " << outcome.strErr;
    }

    // The 80 pens: each failure leaves one empty entry and the viewer runs.
    const long nPens = nStart;
    for (long j = nPens; j < nPens + kPenSchemes * kPenSteps; ++j) {
        const CStartOutcome outcome = StartWithFailureAt(j);
        ExpectSoundFailure(j, outcome);
        EXPECT_TRUE(outcome.bStarted) << j;
    }

    // Everything after the catalogue: the frame, the timer, the rest of
    // the window.
    const long nAfter = nPens + kPenSchemes * kPenSteps;
    ASSERT_LE(nAfter, nTotal + 1);
    for (long j = nAfter; j <= nTotal; ++j)
        ExpectSoundFailure(j, StartWithFailureAt(j));
}

} // namespace
