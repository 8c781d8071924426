// Thinning a dense figure: its edges by class (K), the 4-D depth cap (D,
// [ and ]), their sections in the view string, and the pictures of today
// unchanged while both are off.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edge_classes.h"
#include "app/view_string.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_holder.h"
#include "figures/uniform/uniform_shape.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/depth_cap.h"

namespace {

// Uses EXPECT, not ASSERT, so an unknown name records a failure and returns a default choice. The
// calling test then goes on rather than stopping here.
CUniformChoice Family(const char* pszName)
{
    CUniformChoice choice;
    std::string strError;
    EXPECT_TRUE(FindUniformFigure(pszName, &choice, &strError)) << strError;
    return choice;
}

} // namespace

TEST(EdgeClasses, TheCycleGoesThroughEachAloneThenAllButEach)
{
    // One class: nothing to thin.
    EXPECT_EQ(NextEdgeClassMask(kAllEdgeClasses, 1), kAllEdgeClasses);
    // Two: all, the first, the second (all but one is one alone).
    std::vector<unsigned> two{kAllEdgeClasses};
    // Masks are bit sets of zero-based classes. With two classes the "all but each" step is the
    // same as "each alone", so the cycle closes after three steps.
    for (int i = 0; i < 3; ++i)
        two.push_back(NextEdgeClassMask(two.back(), 2));
    EXPECT_EQ(two, (std::vector<unsigned>{kAllEdgeClasses, 1u, 2u, kAllEdgeClasses}));
    // Four: all, each alone, all but each, all.
    std::vector<unsigned> four{kAllEdgeClasses};
    for (int i = 0; i < 9; ++i)
        four.push_back(NextEdgeClassMask(four.back(), 4));
    // The "all but each" masks are the complements within four bits: 15 − 1 = 14, 15 − 2 = 13, 15
    // − 4 = 11, 15 − 8 = 7.
    EXPECT_EQ(four, (std::vector<unsigned>{kAllEdgeClasses, 1u, 2u, 4u, 8u, 14u, 13u, 11u, 7u, kAllEdgeClasses}));

    EXPECT_EQ(EdgeClassesText(kAllEdgeClasses, 4), "all 4 classes of edges");
    // The text numbers classes from 1. Mask 4 is bit 2, so it reads "class 3", and mask 13 lacks
    // bit 1, so it reads "all edges but class 2".
    EXPECT_EQ(EdgeClassesText(4u, 4), "edges of class 3 of 4 alone");
    EXPECT_EQ(EdgeClassesText(13u, 4), "all edges but class 2 of 4");
    EXPECT_EQ(EdgeClassesText(kAllEdgeClasses, 1), "all edges: this figure's are of one class");
}

TEST(EdgeClasses, CodesAreWrittenOneWay)
{
    unsigned nMask = 0;
    // The code lists the zero-based classes of the mask as ascending digits: mask 5 has bits 0 and
    // 2, giving "02".
    EXPECT_EQ(EdgeClassesCode(5u), "02");
    ASSERT_TRUE(ParseEdgeClassesCode("02", &nMask));
    EXPECT_EQ(nMask, 5u);
    // Each of these is rejected: an empty code, digits out of order, a repeated digit, a class
    // beyond 3, a non-digit, and a sign.
    for (const char* pszBad : {"", "20", "00", "4", "0a", "-"})
        EXPECT_FALSE(ParseEdgeClassesCode(pszBad, &nMask)) << pszBad;
}

// Each ringed node's mirror makes a class; the omnitruncated 120-cell's
// 28800 edges are four classes of 7200.
TEST(EdgeClasses, TheShapesClasses)
{
    const struct
    {
        const char* pszName;
        int nClasses;
    } kCases[] = {{"omnitruncated 120-cell", 4}, {"rectified 600-cell", 1}, {"x5o x8o", 2},
                  {"snub 24-cell", 2},           {"grand antiprism", 2},    {"runcitruncated 120-cell", 3}};
    for (const auto& c : kCases) {
        CUniformShape shape;
        std::string strError;
        ASSERT_TRUE(BuildUniformShape(Family(c.pszName), &shape, &strError)) << strError;
        EXPECT_EQ(shape.EdgeClasses(), c.nClasses) << c.pszName;
    }
    CUniformShape shape;
    std::string strError;
    ASSERT_TRUE(BuildUniformShape(Family("omnitruncated 120-cell"), &shape, &strError));
    const int nVertices = shape.Vertices();
    // Keeps only the class with zero-based index 2. Removing edges leaves the vertex count as it
    // was, and every surviving edge carries m_nClass 2.
    shape.KeepEdgeClasses(1u << 2);
    EXPECT_EQ(shape.Edges(), 7200);
    EXPECT_EQ(shape.Vertices(), nVertices);
    for (const CUniformEdge& edge : shape.m_edges)
        ASSERT_EQ(edge.m_nClass, 2);
}

TEST(EdgeClasses, TheHolderThinsAndKeepsTheWholeFiguresCounts)
{
    CUniformHolder holder;
    std::string strError;
    ASSERT_TRUE(holder.Hold(Family("x5o x8o"), &strError));
    EXPECT_EQ(holder.m_nEdgeClasses, 2);
    EXPECT_EQ(holder.m_nClassMask, kAllEdgeClasses);
    const int nWholeEdges = holder.m_pFigure->m_nEdges;
    // The third argument is the class mask; 2u keeps only the second of the two classes.
    ASSERT_TRUE(holder.Hold(Family("x5o x8o"), &strError, 2u));
    EXPECT_EQ(holder.m_nClassMask, 2u);
    EXPECT_LT(holder.m_pFigure->m_nEdges, nWholeEdges);
    // m_nBaseEdges still reports the whole figure's count even though m_pFigure now holds fewer
    // edges.
    EXPECT_EQ(holder.m_nBaseEdges, 80); // the whole figure's, as its line tells
    // A mask of every class, or of none, is the whole figure.
    ASSERT_TRUE(holder.Hold(Family("x5o x8o"), &strError, 3u));
    EXPECT_EQ(holder.m_nClassMask, kAllEdgeClasses);
    EXPECT_EQ(holder.m_pFigure->m_nEdges, nWholeEdges);
}

TEST(ThinningView, SectionsRoundTripAndTodaysViewsStayAsTheyWere)
{
    CViewState view;
    view.m_mOrientation.Identity(1.0f);
    view.m_fEyeW = 1.0f;
    view.m_fEyeDist = 3.0f;
    view.m_fRange = 4.0f;
    view.m_fAperture = 0.5f;
    view.m_nFigure = -1;
    view.m_uniform = Family("omnitruncated 120-cell");
    // With the default mask and the cap off, the string has neither section. The later
    // byte-for-byte checks rely on this.
    const std::string strPlain = FormatViewString(view);
    EXPECT_EQ(strPlain.find(".edges-"), std::string::npos);
    EXPECT_EQ(strPlain.find(".cap-"), std::string::npos);

    view.m_nEdgeClasses = 5u;
    view.m_bDepthCap = true;
    view.m_fDepthCap = 0.85f;
    const std::string strThinned = FormatViewString(view);
    // The sections are appended after the plain string: the edges section comes first, and the dot
    // after it starts the cap section.
    EXPECT_EQ(strThinned.compare(0, strPlain.size(), strPlain), 0);
    EXPECT_EQ(strThinned.substr(strPlain.size(), 10), ".edges-02.");
    CViewState back;
    std::string strError;
    ASSERT_TRUE(ParseViewString(strThinned, &back, &strError)) << strError;
    EXPECT_TRUE(SameView(view, back));
    EXPECT_EQ(back.m_nEdgeClasses, 5u);
    EXPECT_EQ(back.m_fDepthCap, 0.85f);

    // The cap section is cut out of a real written string so the bad cases can reorder whole
    // sections. "0123" fails as a matter of form, because a mask of every class is written as no
    // section at all.
    const std::string strCap = strThinned.substr(strThinned.find(".cap-"));
    const std::string strEdges = ".edges-02";
    const struct
    {
        std::string strText;
        const char* pszError;
    } kBad[] = {
        {strPlain + ".stereo-cross", "it holds a section this Vexlor does not know ('stereo')"},
        {strPlain + strCap + strEdges, "its sections are not in the order and form a view writes them"},
        {strPlain + strEdges + strEdges, "its sections are not in the order and form a view writes them"},
        {strPlain + ".edges-0123", "its sections are not in the order and form a view writes them"},
        {strPlain + ".edges-9", "its edges section names no classes of edges (digits 0 to 3, each once, in order)"},
        {strPlain + ".cap-AAAAAA", "its depth cap is not a distance from 0.05 to 3"},
        {strPlain + ".cap-", "its depth cap is not a distance from 0.05 to 3"},
        {strPlain + ".", "it holds a section this Vexlor does not know ('')"},
    };
    for (const auto& c : kBad) {
        EXPECT_FALSE(ParseViewString(c.strText, &back, &strError)) << c.strText;
        EXPECT_EQ(strError, c.pszError) << c.strText;
    }
    // Edges belong to a figure of the family only.
    CViewState twelve = view;
    // Figure 4 is not a family figure. An edges section after its string is refused as out of
    // form, not as a bad class list.
    twelve.m_nFigure = 4;
    twelve.m_nEdgeClasses = kAllEdgeClasses;
    twelve.m_bDepthCap = false;
    EXPECT_FALSE(ParseViewString(FormatViewString(twelve) + strEdges, &back, &strError));
    EXPECT_EQ(strError, "its sections are not in the order and form a view writes them");
}

namespace {

// Every Pixels copy and comparison assumes the screen is exactly W × H.
constexpr int W = 320;
constexpr int H = 240;

class ViewerThinning : public ::testing::Test
{
protected:
    // theCamera and theDepthCap are shared globals. They are reset here and in the destructor so
    // that no test inherits another's camera or cap.
    ViewerThinning() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerThinning() override
    {
        theCamera = CCamera();
        theDepthCap = CDepthCap();
    }

    void SetUp() override
    {
        // InitInstance needs the headless screen. m_screen is declared before m_app, so it is
        // constructed first.
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_NE(m_pWnd, nullptr);
    }

    void Key(UINT nChar)
    {
        // Running until idle lets the key's effect on state and on the note be checked before any
        // frame is drawn.
        m_screen.PostKeyDown(nChar);
        m_screen.RunUntilIdle();
    }
    // Asserts that the screen ran every frame asked for; a shortfall stops the test.
    void Frames(int n) { ASSERT_EQ(m_screen.RunFrames(n), n); }
    std::vector<uint32_t> Pixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(), pScreen->Pixels() + W * H);
    }
    int Lit() const
    {
        int n = 0;
        for (uint32_t p : Pixels())
            n += p != 0;
        return n;
    }
    // Reads the note shown in the top window's overlay.
    const std::string& Note() const { return m_screen.TopWindow()->m_overlay.strNote; }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

} // namespace

TEST_F(ViewerThinning, TheDepthCapCutsTheFarEdgesAndOffChangesNoPixel)
{
    Key('5');
    // The offset mouse and 20 frames move the view before the pause.
    m_screen.PostMouseMove(0, W / 2 + 30, H / 2 + 20);
    Frames(20);
    // A paused picture, so that the cap alone changes it.
    Key('P');
    Frames(1);
    const std::vector<uint32_t> whole = Pixels();
    const int nWhole = Lit();
    Key('D');
    Frames(1);
    EXPECT_TRUE(theDepthCap.m_bOn);
    EXPECT_EQ(Note().rfind("depth cap 1.00 from the 4-D eye", 0), 0u) << Note();
    const int nCapped = Lit();
    EXPECT_LT(nCapped, nWhole);
    EXPECT_GT(nCapped, 0);
    // Each [ lowers the distance by 0.05: 1.00, then 0.95, then 0.9. Lit pixels drop again.
    Key(VK_OEM_4);
    Key(VK_OEM_4);
    Frames(1);
    EXPECT_FLOAT_EQ(theDepthCap.m_fDistance, 0.9f);
    EXPECT_LT(Lit(), nCapped);
    // The view carries it.
    EXPECT_TRUE(m_pWnd->ShownView().m_bDepthCap);
    Key('D');
    Frames(1);
    EXPECT_EQ(Note(), "depth cap off");
    // Turning the cap off must restore the paused picture pixel for pixel.
    EXPECT_EQ(Pixels(), whole);
    EXPECT_FALSE(m_pWnd->ShownView().m_bDepthCap);
    // ] switches it on again where it was.
    Key(VK_OEM_6);
    EXPECT_TRUE(theDepthCap.m_bOn);
    EXPECT_FLOAT_EQ(theDepthCap.m_fDistance, 0.95f);
}

TEST_F(ViewerThinning, KStepsThroughTheClassesOfAFamilyFigure)
{
    // The default figure has one class, so K changes nothing and only reports that.
    Key('K');
    EXPECT_EQ(Note().rfind("the twelve's edges are of one class", 0), 0u) << Note();

    std::string strError;
    ASSERT_TRUE(m_pWnd->ShowUniformFigure(Family("runcitruncated 120-cell"), &strError)) << strError;
    m_screen.PostMouseMove(0, W / 2 + 30, H / 2 + 20);
    Frames(10);
    Key('P');
    Frames(1);
    const std::vector<uint32_t> whole = Pixels();
    const std::string strWholeView = FormatViewString(m_pWnd->ShownView());
    // The first K from the whole figure shows class 1 alone, mask 1u. Its view gains ".edges-0".
    Key('K');
    Frames(1);
    EXPECT_EQ(m_pWnd->m_uniform.m_nClassMask, 1u);
    EXPECT_EQ(Note(), "edges of class 1 of 3 alone");
    EXPECT_NE(Pixels(), whole);
    const std::string strView = FormatViewString(m_pWnd->ShownView());
    EXPECT_NE(strView.find(".edges-0"), std::string::npos) << strView;
    // Through the cycle and back to the whole figure, pixel for pixel.
    for (int i = 0; i < 6; ++i)
        Key('K');
    Frames(1);
    EXPECT_EQ(m_pWnd->m_uniform.m_nClassMask, kAllEdgeClasses);
    EXPECT_EQ(Note(), "all 3 classes of edges");
    EXPECT_EQ(Pixels(), whole);
    // Back at every class, the view string loses its edges section and matches the whole figure's
    // string exactly.
    EXPECT_EQ(FormatViewString(m_pWnd->ShownView()), strWholeView);

    // A view with a section puts the thinning back.
    CViewState view;
    ASSERT_TRUE(ParseViewString(strView, &view, &strError)) << strError;
    // Applying the parsed view with section "0" restores mask 1u on the shown figure.
    m_pWnd->ApplyView(view);
    Frames(1);
    EXPECT_EQ(m_pWnd->m_uniform.m_nClassMask, 1u);
}
