// Element-first views: the centres of a figure's elements, the canonical
// orientation that puts one on the 4-D eye's axis, the eased turn to it,
// the order of the presses, and in the viewer the keys, the picture and
// the view string of the result.

#include "app/command_line.h"
#include "app/viewer/element_first.h"
#include "app/viewer/element_turn.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/element_centres.h"
#include "figures/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

// c x O, the centre as the orientation shows it.
void Apply(const double c[4], const COrientation4& o, double out[4])
{
    for (int j = 0; j < 4; ++j) {
        out[j] = 0.0;
        for (int k = 0; k < 4; ++k)
            out[j] += c[k] * o.m_d[k][j];
    }
}

double Det4(const COrientation4& o)
{
    // Gaussian elimination with partial pivoting.
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = o.m_d[r][c];
    double dDet = 1.0;
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[p][c]))
                p = r;
        if (p != c) {
            for (int k = 0; k < 4; ++k)
                std::swap(m[p][k], m[c][k]);
            dDet = -dDet;
        }
        dDet *= m[c][c];
        for (int r = c + 1; r < 4; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int k = c; k < 4; ++k)
                m[r][k] -= f * m[c][k];
        }
    }
    return dDet;
}

double OrthogonalityError(const COrientation4& o)
{
    double dError = 0.0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double d = 0.0;
            for (int k = 0; k < 4; ++k)
                d += o.m_d[r][k] * o.m_d[c][k];
            dError = std::fmax(dError, std::fabs(d - (r == c ? 1.0 : 0.0)));
        }
    return dError;
}

// A rotation the figure might stand in: a few plane turns by odd angles.
CMatrix5 SomeOrientation(unsigned nSeed)
{
    std::mt19937 random(nSeed);
    std::uniform_real_distribution<double> angle(-3.0, 3.0);
    CMatrix5 m;
    m.Identity(1.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            CMatrix5 r;
            r.SetPlaneRotation(i, j, angle(random));
            m.Multiply(r);
        }
    return m;
}

// The elements of the figure in slot nSlot, as the viewer finds them.
CFigureElements ElementsOf(int nSlot, const CFigure& figure)
{
    CFigureElements elements;
    SlotElements(nSlot, figure, &elements);
    return elements;
}

TEST(ElementCentres, VerticesAndEdgeMidpointsOfTheTesseract)
{
    const std::unique_ptr<CFigure> pFigure(kFigureTable[1].m_pfnBuild());
    const CFigureElements elements = ElementsOf(1, *pFigure);
    std::vector<CElementCentre> centres;
    ASSERT_TRUE(ElementCentres(elements, EElementKind::Vertex, &centres));
    EXPECT_EQ(centres.size(), 16u);
    for (const CElementCentre& c : centres)
        for (double d : c.m_d)
            EXPECT_NEAR(std::fabs(d), 0.5, 1e-7);
    ASSERT_TRUE(ElementCentres(elements, EElementKind::Edge, &centres));
    EXPECT_EQ(centres.size(), 32u);
    // An edge's midpoint has one coordinate 0 and three of 1/sqrt(3).
    for (const CElementCentre& c : centres) {
        int nZeros = 0;
        for (double d : c.m_d) {
            if (std::fabs(d) < 1e-7)
                ++nZeros;
            else
                EXPECT_NEAR(std::fabs(d), 1.0 / std::sqrt(3.0), 1e-7);
        }
        EXPECT_EQ(nZeros, 1);
    }
    // Its cells are the eight cubes centred on the axes.
    ASSERT_TRUE(ElementCentres(elements, EElementKind::Cell, &centres));
    EXPECT_EQ(centres.size(), 8u);
    for (const CElementCentre& c : centres) {
        int nOnes = 0;
        for (double d : c.m_d)
            nOnes += std::fabs(std::fabs(d) - 1.0) < 1e-6;
        EXPECT_EQ(nOnes, 1);
    }
    ASSERT_TRUE(ElementCentres(elements, EElementKind::Face, &centres));
    EXPECT_EQ(centres.size(), 24u);
}

TEST(ElementCentres, KindsReadBackAndFiguresWithoutFacesSaySo)
{
    for (int k = 0; k < kElementKinds; ++k) {
        EElementKind eKind = EElementKind::Vertex;
        ASSERT_TRUE(ParseElementKind(ElementKindName(static_cast<EElementKind>(k)), &eKind));
        EXPECT_EQ(static_cast<int>(eKind), k);
    }
    EElementKind eKind;
    EXPECT_FALSE(ParseElementKind("cells", &eKind));
    EXPECT_FALSE(ParseElementKind("", &eKind));

    // Two linked great circles have no 2-faces and no cells.
    const std::unique_ptr<CFigure> pFigure(kFigureTable[7].m_pfnBuild());
    const CFigureElements elements = ElementsOf(7, *pFigure);
    std::vector<CElementCentre> centres;
    EXPECT_FALSE(ElementCentres(elements, EElementKind::Face, &centres));
    EXPECT_TRUE(centres.empty());
    EXPECT_FALSE(ElementCentres(elements, EElementKind::Cell, &centres));
    CElementFirst first;
    std::string strNote;
    EXPECT_FALSE(first.Press(EElementKind::Face, false, elements, 7, SomeOrientation(1), &strNote));
    EXPECT_NE(strNote.find("no 2-faces"), std::string::npos) << strNote;
    EXPECT_FALSE(first.Turning());
}

TEST(CanonicalOrientation, DoesNotDependOnTheStart)
{
    const double c[4] = {0.5, 0.5, 0.5, 0.5}, n1[4] = {0.5, 0.5, 0.5, -0.5}, n2[4] = {0.5, 0.5, -0.5, 0.5};
    for (bool bFar : {false, true}) {
        const COrientation4 a = CanonicalOrientation(c, n1, n2, bFar, SomeOrientation(2));
        const COrientation4 b = CanonicalOrientation(c, n1, n2, bFar, SomeOrientation(3));
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(a.m_d[r][k], b.m_d[r][k], 1e-15);
        double v[4];
        Apply(c, a, v);
        EXPECT_NEAR(v[3], bFar ? -1.0 : 1.0, 1e-15);
        // The first neighbour up the screen (3-D y is down), the second to
        // its right.
        Apply(n1, a, v);
        EXPECT_NEAR(v[0], 0.0, 1e-15);
        EXPECT_LT(v[1], 0.0);
        EXPECT_NEAR(v[2], 0.0, 1e-15);
        Apply(n2, a, v);
        EXPECT_GT(v[0], 0.0);
        EXPECT_NEAR(v[2], 0.0, 1e-15);
    }
}

// Every figure of the twelve with each kind its mesh gives, and the far
// side: a press turns over kFrames frames to an orientation that puts the
// chosen centre on the axis within 1e-12 in double, a rotation (det +1),
// and its float rounding stays within the drift bound.
TEST(ElementFirst, EveryFigureAndKindEndsOnTheAxis)
{
    for (int nSlot = 0; nSlot < kFigureSlots; ++nSlot) {
        const std::unique_ptr<CFigure> pFigure(kFigureTable[nSlot].m_pfnBuild());
        const CFigureElements elements = ElementsOf(nSlot, *pFigure);
        for (int k = 0; k < kElementKinds; ++k)
            for (bool bFar : {false, true}) {
                const EElementKind eKind = static_cast<EElementKind>(k);
                // The circle arrangements have no faces or cells.
                if (eKind >= EElementKind::Face && !elements.m_bHasFaces)
                    continue;
                SCOPED_TRACE(std::string(kFigureTable[nSlot].m_pszName) + " " + ElementKindName(eKind) +
                             (bFar ? " far" : ""));
                CElementFirst first;
                std::string strNote;
                const CMatrix5 mStart = SomeOrientation(static_cast<unsigned>(nSlot * 7 + 1));
                ASSERT_TRUE(first.Press(eKind, bFar, elements, nSlot, mStart, &strNote)) << strNote;
                CMatrix5 m = mStart;
                int nFrames = 0;
                while (first.Frame(&m))
                    ++nFrames;
                EXPECT_EQ(nFrames, CElementTurn::kFrames);

                const double* c = first.Centres()[static_cast<size_t>(first.ChosenElement())].m_d;
                double v[4];
                COrientation4 reached;
                for (int r = 0; r < 4; ++r)
                    for (int k = 0; k < 4; ++k)
                        reached.m_d[r][k] = m.m_fCell[r][k];
                EXPECT_LT(RotationDrift(m), kRotationDriftBound);
                Apply(c, reached, v);
                EXPECT_NEAR(v[3], bFar ? -1.0 : 1.0, 1e-6);
                EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 0.0, 1e-3);
            }
    }
}

TEST(ElementTurn, FinalOrientationIsExactInDouble)
{
    for (int nSlot = 0; nSlot < kFigureSlots; ++nSlot) {
        const std::unique_ptr<CFigure> pFigure(kFigureTable[nSlot].m_pfnBuild());
        const CFigureElements elements = ElementsOf(nSlot, *pFigure);
        for (int k = 0; k < kElementKinds; ++k) {
            const EElementKind eKind = static_cast<EElementKind>(k);
            std::vector<CElementCentre> centres;
            if (!ElementCentres(elements, eKind, &centres)) {
                EXPECT_TRUE(eKind >= EElementKind::Face && !elements.m_bHasFaces);
                continue;
            }
            for (bool bFar : {false, true}) {
                SCOPED_TRACE(kFigureTable[nSlot].m_pszName);
                const double* c = centres.front().m_d;
                const double* n1 = centres.size() > 1 ? centres[1].m_d : nullptr;
                const double* n2 = centres.size() > 2 ? centres[2].m_d : nullptr;
                CElementTurn turn;
                turn.Start(SomeOrientation(static_cast<unsigned>(nSlot + 40)), c, n1, n2, bFar);
                const COrientation4& o = turn.Final();
                double v[4];
                Apply(c, o, v);
                EXPECT_NEAR(v[0], 0.0, 1e-12);
                EXPECT_NEAR(v[1], 0.0, 1e-12);
                EXPECT_NEAR(v[2], 0.0, 1e-12);
                EXPECT_NEAR(v[3], bFar ? -1.0 : 1.0, 1e-12);
                EXPECT_LT(OrthogonalityError(o), 1e-12);
                EXPECT_NEAR(Det4(o), 1.0, 1e-12);
            }
        }
    }
}

TEST(ElementTurn, TurnsTowardsTheAxisAndStopsExactlyAtTheEnd)
{
    const double c[4] = {0.6, 0.0, 0.8, 0.0};
    CElementTurn turn;
    CMatrix5 mStart;
    mStart.Identity(1.0f);
    turn.Start(mStart, c, nullptr, nullptr, false);
    CMatrix5 m = mStart;
    double dLastW = -2.0;
    for (int i = 0; i < CElementTurn::kTurnFrames; ++i) {
        ASSERT_TRUE(turn.NextFrame(&m));
        const double dW = c[0] * m.m_fCell[0][3] + c[2] * m.m_fCell[2][3];
        EXPECT_GE(dW, dLastW - 1e-7) << "frame " << i;
        dLastW = dW;
    }
    EXPECT_NEAR(dLastW, 1.0, 1e-6);
    while (turn.NextFrame(&m)) {
    }
    CMatrix5 mFinal;
    ToMatrix(turn.Final(), &mFinal);
    EXPECT_EQ(std::memcmp(m.m_fCell, mFinal.m_fCell, sizeof m.m_fCell), 0);
    EXPECT_FALSE(turn.Running());
    EXPECT_FALSE(turn.NextFrame(&m));
}

TEST(ElementFirst, PressedAgainTakesTheNextNearestElement)
{
    const std::unique_ptr<CFigure> pFigure(kFigureTable[3].m_pfnBuild()); // 24-cell
    const CFigureElements elements = ElementsOf(3, *pFigure);
    const CMatrix5 mStart = SomeOrientation(11);
    CElementFirst first;
    std::string strNote;
    std::vector<int> chosen;
    std::vector<double> nearness;
    for (int i = 0; i < 5; ++i) {
        // Every press orders by the orientation of the first: pass it each time.
        ASSERT_TRUE(first.Press(EElementKind::Vertex, false, elements, 3, mStart, &strNote));
        chosen.push_back(first.ChosenElement());
        const double* c = first.Centres()[static_cast<size_t>(first.ChosenElement())].m_d;
        double dW = 0.0;
        for (int k = 0; k < 4; ++k)
            dW += c[k] * mStart.m_fCell[k][3];
        nearness.push_back(dW);
    }
    for (size_t i = 1; i < chosen.size(); ++i) {
        EXPECT_NE(chosen[i], chosen[i - 1]);
        EXPECT_LE(nearness[i], nearness[i - 1] + 1e-9);
    }
    // The first is the nearest of all.
    for (const CElementCentre& c : first.Centres()) {
        double dW = 0.0;
        for (int k = 0; k < 4; ++k)
            dW += c.m_d[k] * mStart.m_fCell[k][3];
        EXPECT_LE(dW, nearness[0] + 1e-9);
    }
    // Another kind starts its own order.
    ASSERT_TRUE(first.Press(EElementKind::Edge, false, elements, 3, mStart, &strNote));
    EXPECT_EQ(first.Centres().size(), 96u);
    ASSERT_TRUE(first.Press(EElementKind::Cell, true, elements, 3, mStart, &strNote));
    EXPECT_EQ(first.Centres().size(), 24u);
}

constexpr int W = 320;
constexpr int H = 240;

class ViewerElementFirst : public ::testing::Test
{
public:
    ViewerElementFirst() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerElementFirst() override { theCamera = CCamera(); }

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
    uint32_t Pixel(int x, int y) const { return m_screen.Screen()->PixelAt(x, y); }
    bool Lit(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H && Pixel(x, y) != 0; }
    // Lit within a pixel of (x, y): rasterising is not mirror-exact to the
    // pixel, but the picture of a symmetric figure is within one.
    bool LitNear(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Lit(x + dx, y + dy))
                    return true;
        return false;
    }
    // The share of lit pixels whose image under f is lit within a pixel.
    template <class F>
    double SymmetricShare(F f) const
    {
        int nLit = 0, nMatched = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (Lit(x, y)) {
                    ++nLit;
                    int u, v;
                    f(x, y, &u, &v);
                    nMatched += LitNear(u, v);
                }
        return nLit == 0 ? 0.0 : static_cast<double>(nMatched) / nLit;
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(ViewerElementFirst, KeyTurnsOverTheFramesAndLeavesTheSpeedsAtZero)
{
    m_screen.PostMouseMove(0, W / 3, H / 5);
    m_screen.RunUntilIdle();
    m_screen.RunFrames(3);
    Key('V');
    EXPECT_TRUE(m_pWnd->ElementTurning());
    EXPECT_EQ(m_pWnd->m_dRateX, 0.0);
    EXPECT_EQ(m_pWnd->m_dRateY, 0.0);
    EXPECT_EQ(m_pWnd->m_dRateZW, 0.0);
    EXPECT_EQ(m_screen.RunFrames(CElementTurn::kFrames - 1), CElementTurn::kFrames - 1);
    EXPECT_TRUE(m_pWnd->ElementTurning());
    m_screen.RunFrames(1);
    EXPECT_FALSE(m_pWnd->ElementTurning());
    // Standing still: the next frames show the same orientation.
    const CMatrix5 mReached = theCamera.m_mOrientation;
    m_screen.RunFrames(5);
    EXPECT_EQ(std::memcmp(mReached.m_fCell, theCamera.m_mOrientation.m_fCell, sizeof mReached.m_fCell), 0);
    // The 16-cell's vertex on the axis: the view's w column names it.
    double dMax = 0.0;
    for (int k = 0; k < 4; ++k)
        dMax = std::fmax(dMax, std::fabs(theCamera.m_mOrientation.m_fCell[k][3]));
    EXPECT_NEAR(dMax, 1.0, 1e-6);
}

TEST_F(ViewerElementFirst, ViewTakenAfterTheTurnReopensItExactly)
{
    Key('2');
    Key('B', KF_SHIFT);
    m_screen.RunFrames(CElementTurn::kFrames);
    const std::vector<uint32_t> picture(m_screen.Screen()->Pixels(), m_screen.Screen()->Pixels() + W * H);
    const std::string strView = FormatViewString(m_pWnd->ShownView());
    // Somewhere else, then the view back.
    Key(VK_HOME);
    Key('5');
    m_screen.RunFrames(2);
    CViewState view;
    std::string strError;
    ASSERT_TRUE(ParseViewString(strView, &view, &strError)) << strError;
    m_pWnd->ApplyView(view);
    m_screen.RunFrames(1);
    const std::vector<uint32_t> again(m_screen.Screen()->Pixels(), m_screen.Screen()->Pixels() + W * H);
    EXPECT_EQ(picture, again);
    EXPECT_EQ(FormatViewString(m_pWnd->ShownView()), strView);
}

TEST_F(ViewerElementFirst, CtrlCStillCopiesAndCWithoutCtrlTurns)
{
    Key('C', KF_CONTROL);
    EXPECT_FALSE(m_pWnd->ElementTurning());
    Key('2');
    Key('C');
    EXPECT_TRUE(m_pWnd->ElementTurning());
}

// The tesseract cell-first: a cube in a cube, seen face on. The picture
// has the square's symmetry: mirrored left to right, top to bottom and
// turned a quarter about the centre it is itself. The vertex-first
// picture, whose symmetry is three-fold, is not, which shows the check
// can fail.
TEST_F(ViewerElementFirst, CellFirstTesseractIsACubeInACube)
{
    const int cx = W / 2, cy = H / 2;
    auto mirrorX = [&](int x, int y, int* u, int* v) { *u = 2 * cx - x, *v = y; };
    auto mirrorY = [&](int x, int y, int* u, int* v) { *u = x, *v = 2 * cy - y; };
    auto quarter = [&](int x, int y, int* u, int* v) { *u = cx - (y - cy), *v = cy + (x - cx); };
    Key('2');
    for (bool bFar : {false, true}) {
        SCOPED_TRACE(bFar ? "far" : "near");
        Key('C', bFar ? KF_SHIFT : 0);
        m_screen.RunFrames(CElementTurn::kFrames);
        EXPECT_GT(SymmetricShare(mirrorX), 0.99);
        EXPECT_GT(SymmetricShare(mirrorY), 0.99);
        EXPECT_GT(SymmetricShare(quarter), 0.99);
        // Two squares: along the middle row, lit columns right of the
        // centre fall in two runs apart (the inner and the outer cube's
        // sides facing the eye), and the centre itself is dark.
        EXPECT_FALSE(LitNear(cx, cy));
        int nRuns = 0;
        bool bInRun = false;
        for (int x = cx; x < W; ++x) {
            const bool bLit = Lit(x, cy);
            nRuns += bLit && !bInRun;
            bInRun = bLit;
        }
        EXPECT_GE(nRuns, 2);
    }
    Key('V');
    m_screen.RunFrames(CElementTurn::kFrames);
    EXPECT_LT(SymmetricShare(quarter), 0.9);
}

TEST_F(ViewerElementFirst, FacesOfAFigureWithoutThemGiveANoteAndNoTurn)
{
    Key('8'); // two linked great circles
    const CMatrix5 mBefore = theCamera.m_mOrientation;
    Key('F');
    EXPECT_FALSE(m_pWnd->ElementTurning());
    m_screen.RunFrames(3);
    EXPECT_EQ(std::memcmp(mBefore.m_fCell, theCamera.m_mOrientation.m_fCell, sizeof mBefore.m_fCell), 0);
}

} // namespace

namespace {

TEST_F(ViewerElementFirst, FiguresOfTheFamilyTurnTheirCellsFirst)
{
    CFigureChoice figure;
    std::string strWhy;
    ASSERT_TRUE(ResolveFigureName("rectified 5-cell", &figure, &strWhy)) << strWhy;
    ASSERT_TRUE(m_pWnd->ShowUniformFigure(figure.m_uniform, &strWhy)) << strWhy;
    m_screen.RunFrames(1);
    Key('C', KF_SHIFT);
    EXPECT_TRUE(m_pWnd->ElementTurning());
    m_screen.RunFrames(CElementTurn::kFrames);
    EXPECT_FALSE(m_pWnd->ElementTurning());
    // A cell's centre on the far side of the axis: some cell centre of the
    // figure is shown at w = -1.
    bool bOnAxis = false;
    for (int i = 0; i < m_pWnd->m_shownElements.Cells(); ++i) {
        const double* c = m_pWnd->m_shownElements.CellCentre(i);
        double dW = 0.0;
        for (int k = 0; k < 4; ++k)
            dW += c[k] * theCamera.m_mOrientation.m_fCell[k][3];
        bOnAxis = bOnAxis || dW < -1.0 + 1e-6;
    }
    EXPECT_TRUE(bOnAxis);
}

} // namespace
