// The viewer window showing figures of the uniform family beside the
// catalogue's twelve: PageDown and PageUp through the whole list, a family
// figure held only while it is shown, and the twelve's pictures untouched.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include "alloc_probe.h"
#include <string>
#include <vector>

#include "app/figure_index.h"
#include "app/tour.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "figures/uniform/uniform_family.h"
#include "gfx/gdi.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/pens.h"

namespace {

constexpr int W = 320;
constexpr int H = 240;

class ViewerFamily : public ::testing::Test
{
protected:
    ViewerFamily() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerFamily() override { theCamera = CCamera(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_NE(m_pWnd, nullptr);
    }

    void Key(UINT nChar)
    {
        m_screen.PostKeyDown(nChar);
        m_screen.RunUntilIdle();
    }
    void Frames(int n) { ASSERT_EQ(m_screen.RunFrames(n), n); }
    void Show(const char* pszFigure)
    {
        CUniformChoice choice;
        std::string strError;
        ASSERT_TRUE(FindUniformFigure(pszFigure, &choice, &strError)) << strError;
        ASSERT_TRUE(m_pWnd->ShowUniformFigure(choice, &strError)) << strError;
    }
    std::vector<uint32_t> Pixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(), pScreen->Pixels() + W * H);
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(ViewerFamily, PageKeysStepThroughTheTwelveThenTheFamily)
{
    for (int nSlot = 1; nSlot < CFigureList::kSlots; ++nSlot) {
        Key(VK_NEXT);
        EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, nSlot);
        EXPECT_EQ(m_pWnd->m_uniform.m_pFigure, nullptr);
    }
    Key(VK_NEXT);
    ASSERT_NE(m_pWnd->m_uniform.m_pFigure, nullptr);
    EXPECT_EQ(m_pWnd->m_uniform.m_choice.m_strName, UniformFamilyMember(0).m_strName);
    Key(VK_NEXT);
    EXPECT_EQ(m_pWnd->m_uniform.m_choice.m_nListIndex, 1);
    Key(VK_PRIOR);
    Key(VK_PRIOR);
    // Back among the twelve, the family's figure is freed.
    EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, CFigureList::kSlots - 1);
    EXPECT_EQ(m_pWnd->m_uniform.m_pFigure, nullptr);
    Key('1');
    Key(VK_PRIOR);
    ASSERT_NE(m_pWnd->m_uniform.m_pFigure, nullptr);
    EXPECT_EQ(m_pWnd->m_uniform.m_choice.m_nListIndex, UniformFamilyCount() - 1);
    Key(VK_NEXT);
    EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 0);
    EXPECT_EQ(m_pWnd->m_uniform.m_pFigure, nullptr);
}

// A figure key leaves the family for the twelve, whose picture is then
// exactly what it was before any family figure was shown (their pens
// are 20 wide again).
TEST_F(ViewerFamily, TheTwelvesPicturesStayAfterAFamilyFigure)
{
    m_screen.PostMouseMove(0, W / 2 + 40, H / 2 + 25);
    Key(VK_SPACE);
    Key('5');
    Frames(12);
    const std::vector<uint32_t> before = Pixels();

    Key(VK_SPACE);
    Show("omnitruncated 24-cell");
    Frames(12);
    const std::vector<uint32_t> family = Pixels();
    EXPECT_NE(family, before);

    Key(VK_SPACE);
    Key('5');
    EXPECT_EQ(m_pWnd->m_uniform.m_pFigure, nullptr);
    Frames(12);
    EXPECT_EQ(Pixels(), before);
}

// A still picture is not drawn again, but choosing a family figure is a
// change: the next frame draws and shows it, and the help names it.
TEST_F(ViewerFamily, ChoosingAFamilyFigureDrawsItAndNamesIt)
{
    Frames(2);
    const int nPresents = m_screen.PresentCount();
    Frames(2);
    EXPECT_EQ(m_screen.PresentCount(), nPresents);

    Show("snub 24-cell");
    Frames(1);
    EXPECT_EQ(m_screen.PresentCount(), nPresents + 1);
    EXPECT_NE(m_pWnd->m_uniform.m_pFigure->m_pDrawList, nullptr);
    EXPECT_EQ(m_pWnd->ShownFigureLine(), "snub 24-cell  s3s4o3o  96 vertices, 432 edges");

    // The same figure again builds nothing new; another one does.
    const int nSerial = m_pWnd->m_uniform.m_nSerial;
    Show("o3o4s3s");
    EXPECT_EQ(m_pWnd->m_uniform.m_nSerial, nSerial);
    Show("grand antiprism");
    EXPECT_EQ(m_pWnd->m_uniform.m_nSerial, nSerial + 1);
    Frames(1);
    EXPECT_EQ(m_screen.PresentCount(), nPresents + 2);
    EXPECT_EQ(m_pWnd->ShownFigureLine(), "grand antiprism  -  100 vertices, 500 edges");

    Key('1');
    EXPECT_EQ(m_pWnd->ShownFigureLine(), "16-cell  8 vertices, 24 edges");
}

// Frames of a family figure allocate nothing, as the twelve's do.
TEST_F(ViewerFamily, FramesOfAFamilyFigureAllocateNothing)
{
    m_screen.PostMouseMove(0, W / 2 + 40, H / 2 + 25);
    Show("cantellated 600-cell");
    Frames(1);
    CAllocProbe probe;
    Frames(5);
    EXPECT_EQ(probe.Allocations(), 0);
}

// Memory running out at any point of building a family figure leaves the
// figure shown as it was, says so, and leaks nothing.
TEST_F(ViewerFamily, RunningOutOfMemoryWhileBuildingKeepsTheFigureShown)
{
    Show("x5o x8o");
    Frames(1);
    CUniformChoice choice;
    std::string strError;
    ASSERT_TRUE(FindUniformFigure("rectified 24-cell", &choice, &strError));
    for (long nFailAt : {1L, 2L, 5L, 20L, 100L, 500L, 1000L}) {
        {
            CAllocProbe probe(nFailAt);
            {
                std::string strWhy;
                EXPECT_FALSE(m_pWnd->ShowUniformFigure(choice, &strWhy)) << nFailAt;
                EXPECT_EQ(strWhy, "out of memory while building the rectified 24-cell");
            }
            EXPECT_TRUE(probe.Failed()) << nFailAt;
            EXPECT_EQ(probe.LiveBlocks(), 0) << nFailAt;
        }
        EXPECT_EQ(m_pWnd->m_uniform.m_choice.m_strName, "5,8-duoprism");
        Frames(1);
    }
    EXPECT_TRUE(m_pWnd->ShowUniformFigure(choice, &strError)) << strError;
    EXPECT_EQ(m_pWnd->m_uniform.m_choice.m_strName, "rectified 24-cell");
}

// The title, the note of a new figure and the status line name a figure of
// the family as they name the twelve.
TEST_F(ViewerFamily, TheTitleTheNoteAndTheStatusLineNameAFamilyFigure)
{
    const CWndOverlay& overlay = m_screen.TopWindow()->m_overlay;
    Frames(1);
    Show("snub 24-cell");
    Frames(1);
    EXPECT_EQ(m_pWnd->GetWindowText(), "Vexlor \xe2\x80\x94 " + FigurePlaceText(m_pWnd->ShownFigureChoice()));
    EXPECT_NE(m_pWnd->GetWindowText().find(" \xc2\xb7 F4 \xc2\xb7 snub 24-cell"), std::string::npos);
    EXPECT_TRUE(overlay.NoteShown(m_screen.Now()));
    EXPECT_EQ(overlay.strNote, "snub 24-cell");
    Key('I');
    Frames(1);
    EXPECT_EQ(overlay.strStatus.rfind(FigurePlaceText(m_pWnd->ShownFigureChoice()), 0), 0u) << overlay.strStatus;

    Key(VK_NEXT);
    Frames(1);
    ASSERT_NE(m_pWnd->m_uniform.m_pFigure, nullptr);
    const std::string strNext = m_pWnd->m_uniform.m_choice.m_strName;
    EXPECT_NE(strNext, "snub 24-cell");
    EXPECT_EQ(m_pWnd->GetWindowText(), "Vexlor \xe2\x80\x94 " + FigurePlaceText(m_pWnd->ShownFigureChoice()));
    EXPECT_EQ(overlay.strNote, strNext);
    EXPECT_NE(overlay.strStatus.find(strNext), std::string::npos) << overlay.strStatus;

    Key('1');
    Frames(1);
    EXPECT_EQ(m_pWnd->GetWindowText(), "Vexlor \xe2\x80\x94 1/581 \xc2\xb7 the twelve \xc2\xb7 16-cell");
    EXPECT_EQ(overlay.strStatus.rfind("1/581 \xc2\xb7 the twelve \xc2\xb7 16-cell", 0), 0u) << overlay.strStatus;
}

// A tour of the twelve leaves a figure of the family for one of them, and
// lets go of it; a tour of the family shows its figures.
TEST_F(ViewerFamily, TheTourLeavesAFamilyFigureForOneOfTheTwelve)
{
    std::vector<int> anTwelve;
    for (int i = 0; i < kFigureSlots; ++i)
        anTwelve.push_back(i);
    m_pWnd->StartTour(1, anTwelve, 5);
    Show("grand antiprism");
    Frames(1);
    ASSERT_NE(m_pWnd->m_uniform.m_pFigure, nullptr);
    Frames(1000 / static_cast<int>(CViewerWnd::kFramePeriodMs));
    EXPECT_EQ(m_pWnd->m_uniform.m_pFigure, nullptr);
    EXPECT_EQ(m_pWnd->GetWindowText(),
              std::string("Vexlor \xe2\x80\x94 ") + FigurePlaceText(FigureAt(m_pWnd->m_pFigures->m_nCurrent)));
    EXPECT_EQ(thePenTable[0][0]->Width(), thePenWidth);
}

TEST_F(ViewerFamily, TheTourShowsTheFamily)
{
    std::vector<int> anPrisms;
    std::string strError;
    ASSERT_TRUE(ParseTourFigures("prisms", &anPrisms, &strError)) << strError;
    m_pWnd->StartTour(1, anPrisms, 5);
    Frames(1000 / static_cast<int>(CViewerWnd::kFramePeriodMs));
    ASSERT_NE(m_pWnd->m_uniform.m_pFigure, nullptr);
    EXPECT_EQ(m_pWnd->m_uniform.m_choice.m_strGroup, "prisms");
    EXPECT_EQ(m_screen.TopWindow()->m_overlay.strNote, m_pWnd->m_uniform.m_choice.m_strName);
}

// A window closed on a figure of the family leaves a borrowed catalogue,
// which outlives it, with the twelve's pens.
TEST(ViewerFamilyBorrowing, AWindowClosedOnAFamilyFigureLeavesTheTwelvesPens)
{
    theCamera = CCamera();
    CFigureList shared;
    {
        CHeadlessScreen screen(64, 48);
        CViewerApp app;
        app.m_pBorrowedFigures = &shared;
        ASSERT_TRUE(app.InitInstance());
        CUniformChoice choice;
        std::string strError;
        ASSERT_TRUE(FindUniformFigure("omnitruncated 24-cell", &choice, &strError)) << strError;
        ASSERT_TRUE(app.m_pViewerWnd->ShowUniformFigure(choice, &strError)) << strError;
        screen.RunFrames(1);
        EXPECT_LT(thePenTable[0][0]->Width(), thePenWidth);
        screen.PostKeyDown(VK_ESCAPE);
        screen.RunUntilIdle();
        EXPECT_TRUE(screen.HasQuit());
    }
    ASSERT_NE(thePenTable[0][0], nullptr);
    EXPECT_EQ(thePenTable[0][0]->Width(), thePenWidth);
    theCamera = CCamera();
}

// A view holds a figure of the family as it holds one of the twelve: taken
// from the window, and put back in.
TEST_F(ViewerFamily, AViewTakesAndGivesBackAFamilyFigure)
{
    Show("x5o x8o");
    Frames(1);
    const CViewState view = m_pWnd->ShownView();
    EXPECT_EQ(view.m_nFigure, -1);
    EXPECT_EQ(view.m_uniform.m_strName, "5,8-duoprism");
    Key('5');
    Frames(1);
    EXPECT_EQ(m_pWnd->ShownView().m_nFigure, 4);

    m_pWnd->ApplyView(view);
    ASSERT_NE(m_pWnd->m_uniform.m_pFigure, nullptr);
    EXPECT_EQ(m_pWnd->m_uniform.m_choice.m_strName, "5,8-duoprism");
    CViewState twelve = view;
    twelve.m_nFigure = 2;
    m_pWnd->ApplyView(twelve);
    EXPECT_EQ(m_pWnd->m_uniform.m_pFigure, nullptr);
    EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 2);
}

} // namespace
