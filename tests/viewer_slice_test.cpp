// Slicing in the viewer on the headless screen: X draws the section
// instead of the figure and again the figure, exactly as before; ',' and
// '.' move the slice; the status line counts the section; the view string
// carries the slice; the command line starts with it.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"
#include "app/view_string.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

constexpr int W = 320;
constexpr int H = 240;

class ViewerSlice : public ::testing::Test
{
protected:
    ViewerSlice() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerSlice() override { theCamera = CCamera(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_NE(m_pWnd, nullptr);
        Frames(1);
    }
    void Key(UINT nChar)
    {
        m_screen.PostKeyDown(nChar, 1, 0);
        m_screen.RunUntilIdle();
    }
    void Frames(int n) { ASSERT_EQ(m_screen.RunFrames(n), n); }
    std::vector<uint32_t> Pixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(), pScreen->Pixels() + W * H);
    }
    static int Lit(const std::vector<uint32_t>& pixels)
    {
        int n = 0;
        for (uint32_t p : pixels)
            n += p != 0;
        return n;
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(ViewerSlice, XDrawsTheSectionAndTheFigureAgainExactly)
{
    Key('2'); // the tesseract, standing as it starts: its cells across w
    Frames(1);
    const std::vector<uint32_t> figure = Pixels();
    Key('X');
    Frames(1);
    const std::vector<uint32_t> section = Pixels();
    EXPECT_NE(section, figure);
    EXPECT_GT(Lit(section), 0);
    // At w = 0 the tesseract's section is a cube: 8 points, 12 arcs.
    EXPECT_NE(m_pWnd->StatusText().find("section: 8 points, 12 arcs"), std::string::npos) << m_pWnd->StatusText();
    Key('X');
    Frames(1);
    EXPECT_EQ(Pixels(), figure);
    EXPECT_EQ(m_pWnd->StatusText().find("section:"), std::string::npos);
}

TEST_F(ViewerSlice, CommaAndPeriodMoveTheSliceInSteps)
{
    Key('2');
    Key('X');
    Key(VK_OEM_PERIOD);
    EXPECT_FLOAT_EQ(m_pWnd->m_slice.m_fHeight, 0.05f);
    for (int i = 0; i < 30; ++i)
        Key(VK_OEM_PERIOD);
    EXPECT_FLOAT_EQ(m_pWnd->m_slice.m_fHeight, 0.95f);
    // Past the top of the cells (w = 1/2 at the corners, scaled to the
    // sphere's 1/2): nothing is cut.
    Frames(1);
    EXPECT_NE(m_pWnd->StatusText().find("section: 0 points, 0 arcs"), std::string::npos) << m_pWnd->StatusText();
    for (int i = 0; i < 19; ++i)
        Key(VK_OEM_COMMA);
    EXPECT_EQ(m_pWnd->m_slice.m_fHeight, 0.0f);
}

TEST_F(ViewerSlice, TheViewCarriesTheSliceAndViewsWithoutItStayAsTheyWere)
{
    Key('4');
    Frames(1);
    const std::string strPlain = FormatViewString(m_pWnd->ShownView());
    EXPECT_EQ(strPlain.find(".slice-"), std::string::npos);
    m_pWnd->SetSlice(true, 0.25f);
    Frames(1);
    const std::string strSliced = FormatViewString(m_pWnd->ShownView());
    ASSERT_EQ(strSliced.compare(0, strPlain.size(), strPlain), 0) << strPlain << " / " << strSliced;
    EXPECT_EQ(strSliced.substr(strPlain.size(), 7), ".slice-");
    CViewState view;
    std::string strError;
    ASSERT_TRUE(ParseViewString(strSliced, &view, &strError)) << strError;
    EXPECT_TRUE(view.m_bSlice);
    EXPECT_EQ(view.m_fSlice, 0.25f);
    EXPECT_EQ(FormatViewString(view), strSliced);
    // Taken back off, the view is the plain one again.
    m_pWnd->SetSlice(false, 0.25f);
    EXPECT_EQ(FormatViewString(m_pWnd->ShownView()), strPlain);
    // Sections this Vexlor does not know, and slices out of range, are
    // refused with a reason.
    for (const std::string& strBad : {strPlain + ".zoom-2", strSliced + ".slice-AAAAAA", strPlain + ".slice-AACAPw",
                                      strPlain + ".slice-", strPlain + "."}) {
        EXPECT_FALSE(ParseViewString(strBad, &view, &strError)) << strBad;
        EXPECT_FALSE(strError.empty());
    }
}

TEST(SliceOptions, SliceTakesAHeightStrictlyBetweenMinusOneAndOne)
{
    CViewerOptions options;
    std::string strError;
    const char* const argsPlain[] = {"--slice"};
    ASSERT_TRUE(ParseViewerOptions(1, argsPlain, nullptr, &options, &strError)) << strError;
    EXPECT_TRUE(options.m_bSlice);
    EXPECT_EQ(options.m_fSlice, 0.0f);
    const char* const argsHeight[] = {"--slice", "-0.5"};
    ASSERT_TRUE(ParseViewerOptions(2, argsHeight, nullptr, &options, &strError)) << strError;
    EXPECT_EQ(options.m_fSlice, -0.5f);
    for (const char* psz : {"--slice=1", "--slice=-1", "--slice=2", "--slice=x", "--slice=nan"}) {
        const char* const args[] = {psz};
        EXPECT_FALSE(ParseViewerOptions(1, args, nullptr, &options, &strError)) << psz;
        EXPECT_EQ(strError.find('\n'), std::string::npos);
    }
}

} // namespace
