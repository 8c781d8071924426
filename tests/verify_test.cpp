// The invariants checked in every build, this one included: each broken
// invariant stops the program at once with one line on stderr that says
// where and what must hold, instead of drawing with a pen that does not
// exist, reading outside a bitmap or leaking a pen table.

#include "base/verify.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/mesh.h"
#include "framework/wnd.h"
#include "framework/wnd_backend.h"
#include "gfx/gdi.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"

namespace {

// A figure whose builder stops one vertex and one edge short of its blocks.
class CShortFigure : public CFigure
{
public:
    // Allocates blocks for two base vertices and one edge at one segment, then hands
    // FinishBuilding a vertex cursor at index 1 and an edge cursor at index 0, so both cursors
    // stop one short; the death test expects the vertex check to report.
    CShortFigure()
    {
        m_nBaseVertices = 2;
        m_nBaseEdges = 1;
        m_nSegments = 1;
        Allocate();
        FinishBuilding(m_pVertices + 1, m_pEdges);
    }
};

// A desktop that makes every native window for a window of its own choice,
// not the one that asked.
class CMixedUpDesktop : public CWndBackend
{
public:
    // Installs itself as the window backend for its lifetime; the destructor removes it again so
    // later windows go back to the usual backend.
    CMixedUpDesktop() { InstallWndBackend(this); }
    ~CMixedUpDesktop() override { RemoveWndBackend(this); }

    class CWindow : public CNativeWindow
    {
    public:
        using CNativeWindow::CNativeWindow;
        void Show(bool) override {}
        void Present() override {}
    };

    // Fixed answers: every metric is 100, the clock stays at 0 and no input ever waits.
    int GetSystemMetrics(int) override { return 100; }
    CNativeWindow* CreateNativeWindow(CWnd*, const CREATESTRUCT& cs, HCURSOR, HICON) override
    {
        // Builds the native window for m_other rather than the CWnd passed in, which breaks the
        // rule that a backend serves the window that asked.
        return new CWindow(&m_other, cs);
    }
    void DestroyNativeWindow(CNativeWindow* pWindow) override { delete pWindow; }
    uint64_t NowMs() override { return 0; }
    bool WaitInput(MSG*, bool, uint64_t) override { return false; }

    CWnd m_other;
};

// An 8 by 8 popup with a crosshair cursor, the smallest window that both backend cases need to
// reach native window creation.
bool CreatePlainWindow(CWnd& wnd)
{
    return wnd.CreateEx(0, RegisterWndClass(0, IDC_CROSS, 0, nullptr), "Vexlor", WS_POPUP, 0, 0, 8, 8);
}

// The pens of one catalogue's frame, with every edge of the current figure
// given colour scheme nColor.
void DrawWithColourScheme(int nColor)
{
    // The camera is reset and centred on the 64 by 48 bitmap, so the drawing runs through the real
    // projection.
    theCamera = CCamera();
    theCamera.SetCenter(64, 48);
    theCamera.Recompute();
    CFigureList list;
    CFigure& figure = *list.m_apFigures[list.m_nCurrent];
    // Schemes 0 and 1 are the ones the pen table holds; any other value passed in here makes the
    // pen lookup in DrawCurrent fail its invariant.
    for (int i = 0; i < figure.m_nEdges; ++i)
        figure.m_pEdges[i].m_nColor = nColor;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 64, 48);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    list.DrawCurrent(dc);
}

struct CBrokenInvariant
{
    const char* pszName;
    std::function<void()> breakIt;
    const char* pszMessage; // what the line on stderr says must hold
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CBrokenInvariant& c, std::ostream* pOut)
{
    *pOut << c.pszName;
}

// Each breakIt runs inside a death-test child, and its message is matched as the start of the
// stderr line.
const CBrokenInvariant kBrokenInvariants[] = {
    {"SecondCatalogue",
     [] {
         CFigureList first;
         // The second catalogue is constructed while the first still lives, which is what must
         // stop the program.
         CFigureList second;
     },
     "only one figure catalogue may live at a time"},
    {"CatalogueSlotPastTheEnd",
     [] {
         CFigureList list;
         // kSlots is one past the last valid slot, the first value out of range at the top.
         list.m_nCurrent = CFigureList::kSlots;
         CBitmap bitmap;
         bitmap.CreateCompatibleBitmap(nullptr, 8, 8);
         DrawFrame(nullptr, bitmap, CRect(0, 0, 8, 8), &list);
     },
     "the current slot must name one of the twelve figures"},
    {"CatalogueSlotBelowZero",
     [] {
         CFigureList list;
         list.m_nCurrent = -1;
         CBitmap bitmap;
         bitmap.CreateCompatibleBitmap(nullptr, 8, 8);
         DrawFrame(nullptr, bitmap, CRect(0, 0, 8, 8), &list);
     },
     "the current slot must name one of the twelve figures"},
    {"PenSchemeOutsideTheTable", [] { DrawWithColourScheme(2); }, "a pen key must name a pen of the table"},
    {"FigureBuiltShort", [] { CShortFigure figure; }, "the vertex cursor must end at the end of the vertex block"},
    {"PixelRightOfTheBitmap",
     [] {
         CBitmap bitmap;
         bitmap.CreateCompatibleBitmap(nullptr, 4, 3);
         // For a width of 4 the columns are 0 to 3, so x = 4 is the first column to the right.
         bitmap.PixelAt(4, 0);
     },
     "a pixel read must lie inside the bitmap"},
    {"PixelAboveTheBitmap",
     [] {
         CBitmap bitmap;
         bitmap.CreateCompatibleBitmap(nullptr, 4, 3);
         bitmap.PixelAt(0, -1);
     },
     "a pixel read must lie inside the bitmap"},
    {"DrawnTilesBelowTheBitmap",
     [] {
         CBitmap bitmap;
         bitmap.CreateCompatibleBitmap(nullptr, 4, 3);
         // For a height of 3 the rows are 0 to 2, so row 3 is the first row below.
         bitmap.DrawnTiles(3);
     },
     "the row must lie inside the bitmap"},
    {"DrawnSpanAboveTheBitmap",
     [] {
         CBitmap bitmap;
         bitmap.CreateCompatibleBitmap(nullptr, 4, 3);
         int nLeft = 0, nRight = 0;
         bitmap.DrawnSpan(-1, nLeft, nRight);
     },
     "the row must lie inside the bitmap"},
    {"BandUpsideDown",
     [] {
         CDC dc;
         // Top row 5 and bottom row 4 give a band whose top lies below its bottom.
         dc.SetBand(5, 4);
     },
     "a band's top row must not lie below its bottom row"},
    {"NativeWindowOfAnotherOwner",
     [] {
         CMixedUpDesktop desktop;
         CWnd wnd;
         CreatePlainWindow(wnd);
     },
     "a backend must make a native window for the window that asked for it"},
    {"WindowClosedByAnotherScreen",
     [] {
         CHeadlessScreen maker(8, 8);
         CWnd wnd;
         CreatePlainWindow(wnd);
         // A second screen tries to close a window that the first one made.
         CHeadlessScreen other(8, 8);
         other.DestroyNativeWindow(wnd.GetSafeHwnd());
     },
     "a screen closes only the windows it made"},
    {"ViewerFrameOfAnotherSize",
     [] {
         CHeadlessScreen screen(64, 48);
         CViewerApp app;
         app.InitInstance();
         // The width changes after InitInstance, so the off-screen frame keeps 64 columns while
         // the window now draws at 63.
         app.m_pViewerWnd->m_nWidth = 63;
         screen.RunFrames(1);
     },
     "the off-screen frame must have the size the window draws at"},
    {"ViewerStartedOnAFigureOutsideTheTable",
     [] {
         CHeadlessScreen screen(64, 48);
         CViewerApp app;
         // The slot is set before InitInstance so the check on the options fires during start-up.
         app.m_options.m_nFigureSlot = CFigureList::kSlots;
         app.InitInstance();
     },
     "the options must name one of the twelve figures"},
};

class VerifyDeathTest : public ::testing::TestWithParam<CBrokenInvariant>
{
protected:
    // The frame's threads may run already: the child starts afresh.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(VerifyDeathTest, StopsWithALineThatSaysWhereAndWhat)
{
    const CBrokenInvariant& c = GetParam();
    // "internal error at FILE:LINE: what must hold (failed: the condition)"
    const std::string strLine = std::string("internal error at [^ ]+:[0-9]+: ") + c.pszMessage + ".* \\(failed: ";
    // The message is pasted into the regex as it stands, so it must not hold regex metacharacters;
    // ".*" allows any text between it and the failed condition.
    EXPECT_DEATH(c.breakIt(), strLine);
}

// Test names come from pszName, so every name must be unique and consist only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryBuild, VerifyDeathTest, ::testing::ValuesIn(kBrokenInvariants),
                         [](const ::testing::TestParamInfo<CBrokenInvariant>& info) { return info.param.pszName; });

TEST(Verify, CataloguesOneAfterAnotherAreFine)
{
    // This check holds only if no earlier test in the process left a catalogue alive.
    EXPECT_FALSE(CFigureList::Exists());
    for (int i = 0; i < 2; ++i) {
        // The catalogue lives on the heap so that its end can be placed exactly; each pass shows
        // that deleting it clears the flag, which lets the next catalogue be built.
        auto* pList = new CFigureList;
        EXPECT_TRUE(CFigureList::Exists());
        delete pList;
        EXPECT_FALSE(CFigureList::Exists());
    }
}

TEST(Verify, ViewersOneAfterAnotherAreFine)
{
    for (int i = 0; i < 2; ++i) {
        CHeadlessScreen screen(64, 48);
        {
            // The app lives in its own scope so that it is destroyed before the screen it runs on.
            CViewerApp app;
            ASSERT_TRUE(app.InitInstance()) << "viewer " << i;
            EXPECT_TRUE(CFigureList::Exists());
            EXPECT_EQ(screen.RunFrames(2), 2);
            // Escape ends the window, and the check after RunUntilIdle shows that the catalogue
            // died with it.
            screen.PostKeyDown(VK_ESCAPE);
            screen.RunUntilIdle();
            EXPECT_FALSE(CFigureList::Exists()) << "the window's end deletes its catalogue";
        }
        // The global camera is reset so that the next pass and later tests start from the default.
        theCamera = CCamera();
    }
}

} // namespace
