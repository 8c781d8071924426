// Finding a figure in the viewer: the find line that '/' opens over the
// picture, which takes every key while it is open; G and Shift+G through
// the groups of the whole list.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/figure_index.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

constexpr int W = 320;
constexpr int H = 240;

class ViewerFind : public ::testing::Test
{
protected:
    ViewerFind() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerFind() override { theCamera = CCamera(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_NE(m_pWnd, nullptr);
        m_screen.RunFrames(1);
    }

    void Key(UINT nChar, UINT nFlags = 0)
    {
        m_screen.PostKeyDown(nChar, 1, nFlags);
        m_screen.RunUntilIdle();
    }
    // Types the text as a keyboard does: each character after its key.
    void Type(const std::string& strText)
    {
        for (char c : strText)
            m_screen.PostMessage(WM_CHAR, static_cast<unsigned char>(c), KeyToLParam(1, 0));
        m_screen.RunUntilIdle();
    }
    // '/' as a keyboard gives it: the key, then the character it types.
    void Slash()
    {
        m_screen.PostKeyDown(VK_OEM_2);
        m_screen.PostMessage(WM_CHAR, '/', KeyToLParam(1, 0));
        m_screen.RunUntilIdle();
    }
    const std::string& Panel() const { return m_screen.TopWindow()->m_overlay.strHelp; }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(ViewerFind, TypeChooseAndShow)
{
    EXPECT_FALSE(m_pWnd->m_find.IsOpen());
    Slash();
    ASSERT_TRUE(m_pWnd->m_find.IsOpen());
    // The '/' that opened the line is not its text.
    EXPECT_EQ(m_pWnd->m_find.Text(), "");
    EXPECT_EQ(Panel().rfind("Find a figure:", 0), 0u) << Panel();

    Type("runcitrunc");
    EXPECT_EQ(m_pWnd->m_find.Text(), "runcitrunc");
    const std::vector<CFigureMatch>& matches = m_pWnd->m_find.Matches();
    ASSERT_GE(matches.size(), 3u);
    EXPECT_EQ(matches[0].m_strName, "runcitruncated 5-cell");
    EXPECT_NE(Panel().find("runcitruncated 5-cell"), std::string::npos) << Panel();
    // Nothing is shown before Enter.
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 0);

    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_UP);
    EXPECT_EQ(m_pWnd->m_find.ChosenRow(), 1);
    const std::string strChosen = matches[1].m_strName;
    const int nChosen = matches[1].m_nIndex;
    Key(VK_RETURN);
    EXPECT_FALSE(m_pWnd->m_find.IsOpen());
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), nChosen);
    EXPECT_STREQ(m_pWnd->ShownFigureName(), strChosen.c_str());
    // The panel is gone with the line, and nothing of it is kept.
    EXPECT_EQ(Panel(), "");
    EXPECT_TRUE(m_pWnd->m_find.Matches().empty());
    EXPECT_EQ(m_pWnd->m_find.Matches().capacity(), 0u);
}

TEST_F(ViewerFind, KeysTypeInsteadOfActing)
{
    Slash();
    // P would pause, 5 choose the 600-cell, Escape quit, PageDown step.
    Key('P');
    Key('5');
    Key(VK_NEXT);
    Key(VK_F1);
    Type("p5");
    EXPECT_FALSE(m_pWnd->m_bPaused);
    EXPECT_FALSE(m_pWnd->m_bHelp);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 0);
    EXPECT_EQ(m_pWnd->m_find.Text(), "p5");
    Key(VK_BACK);
    Key(VK_BACK);
    Type("hi");
    EXPECT_EQ(m_pWnd->m_find.Text(), "hi");
    // Escape closes the line and only the line.
    Key(VK_ESCAPE);
    EXPECT_FALSE(m_pWnd->m_find.IsOpen());
    EXPECT_NE(m_pWnd->GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 0);
    // Closed, characters do nothing and keys act again.
    Type("5");
    Key('5');
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 4);
}

TEST_F(ViewerFind, TheHelpComesBackAfterTheLine)
{
    Key('H');
    ASSERT_TRUE(m_pWnd->m_bHelp);
    const std::string strHelp = Panel();
    Slash();
    EXPECT_EQ(Panel().rfind("Find a figure:", 0), 0u);
    Type("gap");
    Key(VK_RETURN);
    EXPECT_STREQ(m_pWnd->ShownFigureName(), "grand antiprism");
    // The help again, naming the figure now shown.
    EXPECT_EQ(Panel().rfind("figure\tgrand antiprism", 0), 0u) << Panel();
    EXPECT_NE(Panel(), strHelp);
}

TEST_F(ViewerFind, EnterWithNoMatchKeepsTheLine)
{
    m_screen.PostKeyDown(VK_DIVIDE);
    m_screen.RunUntilIdle();
    ASSERT_TRUE(m_pWnd->m_find.IsOpen());
    Type("zzzzzz");
    EXPECT_TRUE(m_pWnd->m_find.Matches().empty());
    EXPECT_NE(Panel().find("no figure found"), std::string::npos);
    Key(VK_RETURN);
    EXPECT_TRUE(m_pWnd->m_find.IsOpen());
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 0);
}

TEST_F(ViewerFind, GroupKeysJumpBetweenGroups)
{
    Key('G');
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), FigureGroupStart(1));
    EXPECT_STREQ(m_pWnd->ShownFigureName(), "5-cell");
    Key('G');
    Key('G');
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), FigureGroupStart(3));
    Key('G', KF_SHIFT);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), FigureGroupStart(2));
    // From inside a group Shift+G goes to the group before it.
    Key(VK_NEXT);
    Key('G', KF_SHIFT);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), FigureGroupStart(1));
    Key('G', KF_SHIFT);
    Key('G', KF_SHIFT);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), FigureGroupStart(kFigureGroups - 1));
    Key('G');
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 0);
    // The title says where.
    m_screen.RunFrames(1);
    EXPECT_EQ(m_pWnd->GetWindowText(), "Vexlor \xe2\x80\x94 1/581 \xc2\xb7 the twelve \xc2\xb7 16-cell");
}

} // namespace
