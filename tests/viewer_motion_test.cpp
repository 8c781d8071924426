// What moves the figure without a user: the starting speeds (--turn, and a
// screen saver's own) and the tour (--tour), which counts frames so that
// every run is the same.

#include "app/tour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/figure_index.h"
#include "app/options.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

// The twelve's places in the whole list.
std::vector<int> Twelve()
{
    std::vector<int> an;
    for (int i = 0; i < CFigureList::kSlots; ++i)
        an.push_back(i);
    return an;
}

// What a tour does over nFrames frames from rest on figure 0, a frame
// every nFrameMs of the clock: the figure and the three speeds after every
// frame.
struct CTourRun
{
    std::vector<int> figures;
    std::vector<CTurnRates> rates;
};

CTourRun RunTour(int nMsPerStop, int nFrames, uint32_t nSeed = 1, int nFrameMs = 5,
                 const std::vector<int>& anFigures = Twelve())
{
    CTour tour(nMsPerStop, anFigures, nSeed, 1000);
    CTourRun run;
    CTurnRates rates{0.0, 0.0, 0.0, 2};
    int nFigure = 0;
    for (int n = 0; n < nFrames; ++n) {
        tour.Frame(1000 + static_cast<uint64_t>(n + 1) * nFrameMs, nFigure, &rates, &nFigure);
        run.figures.push_back(nFigure);
        run.rates.push_back(rates);
    }
    return run;
}

TEST(Tour, CutsToAnotherFigureAtEveryStopAndEasesTheSpeeds)
{
    constexpr int kStop = 400;
    const CTourRun run = RunTour(kStop * 5, 20 * kStop);
    for (size_t n = 1; n < run.figures.size(); ++n) {
        const bool bStop = (n + 1) % kStop == 0;
        if (bStop)
            EXPECT_NE(run.figures[n], run.figures[n - 1]) << n;
        else
            EXPECT_EQ(run.figures[n], run.figures[n - 1]) << n;
        EXPECT_GE(run.figures[n], 0);
        EXPECT_LT(run.figures[n], CFigureList::kSlots);
        // No jump in speed: a frame changes each by far less than the
        // difference between two tours' speeds.
        EXPECT_LT(std::fabs(run.rates[n].m_dX - run.rates[n - 1].m_dX), 1e-4) << n;
        EXPECT_LT(std::fabs(run.rates[n].m_dY - run.rates[n - 1].m_dY), 1e-4) << n;
        EXPECT_LT(std::fabs(run.rates[n].m_dZW - run.rates[n - 1].m_dZW), 1e-4) << n;
        // Gentle speeds, well within what the controls reach.
        EXPECT_LE(std::fabs(run.rates[n].m_dX), 0.005);
        EXPECT_LE(std::fabs(run.rates[n].m_dY), 0.005);
        EXPECT_LE(std::fabs(run.rates[n].m_dZW), 0.003);
    }
    // The speeds settle after the easing and stay until the next stop.
    const size_t nSettled = kStop - 1 + CTour::kEaseFrames;
    for (size_t n = nSettled; n < 2 * kStop - 1; ++n) {
        EXPECT_EQ(run.rates[n].m_dX, run.rates[nSettled].m_dX);
        EXPECT_EQ(run.rates[n].m_dZW, run.rates[nSettled].m_dZW);
    }
    EXPECT_GT(std::fabs(run.rates[nSettled].m_dX), 0.0015 - 1e-12);
}

// A stop is seconds of the clock: frames that come slowly (a loaded
// machine) make fewer frames a stop, not a longer stop.
TEST(Tour, StopsFollowTheClockNotTheFrames)
{
    const CTourRun fast = RunTour(2000, 2000, 1, 5);
    const CTourRun slow = RunTour(2000, 500, 1, 20);
    auto Cuts = [](const CTourRun& run) {
        std::vector<size_t> an;
        for (size_t n = 1; n < run.figures.size(); ++n)
            if (run.figures[n] != run.figures[n - 1])
                an.push_back(n);
        return an;
    };
    EXPECT_EQ(Cuts(fast), (std::vector<size_t>{399, 799, 1199, 1599, 1999}));
    EXPECT_EQ(Cuts(slow), (std::vector<size_t>{99, 199, 299, 399, 499}));
    // The same figures in the same order, at the same moments of the clock.
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(fast.figures[Cuts(fast)[k]], slow.figures[Cuts(slow)[k]]);
}

// One seed, one tour; another seed, another order. Every figure of the
// list comes once before any comes again.
TEST(Tour, ASeedGivesOneTourAndEveryFigureComesOnceARound)
{
    const CTourRun a = RunTour(50, 2000, 7);
    const CTourRun b = RunTour(50, 2000, 7);
    EXPECT_EQ(a.figures, b.figures);
    for (size_t n = 0; n < a.rates.size(); ++n)
        ASSERT_EQ(a.rates[n].m_dX, b.rates[n].m_dX) << n;
    // A stop of 50 ms is 10 frames of 5 ms: the figures the cuts bring.
    std::vector<int> order;
    for (size_t n = 9; n < a.figures.size(); n += 10)
        order.push_back(a.figures[n]);
    ASSERT_GE(order.size(), 24u);
    std::vector<int> first(order.begin(), order.begin() + 12);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, Twelve());

    // Other seeds, other orders.
    int nDiffering = 0;
    for (uint32_t nSeed = 8; nSeed < 12; ++nSeed)
        nDiffering += RunTour(50, 2000, nSeed).figures != a.figures;
    EXPECT_EQ(nDiffering, 4);
}

TEST(Tour, ShowsTheFiguresOfItsList)
{
    std::vector<int> anFigures;
    std::string strError;
    ASSERT_TRUE(ParseTourFigures("prisms,gap", &anFigures, &strError)) << strError;
    const CTourRun run = RunTour(50, 20000, 3, 5, anFigures);
    std::vector<int> seen;
    for (int nFigure : run.figures)
        if (nFigure != 0 && std::find(seen.begin(), seen.end(), nFigure) == seen.end())
            seen.push_back(nFigure);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, anFigures);
}

TEST(Tour, NoneChangesNothing)
{
    CTour tour(0, Twelve());
    CTurnRates rates{0.01, 0.02, 0.03, 3};
    int nFigure = 4;
    for (int n = 0; n < 1000; ++n)
        EXPECT_EQ(tour.Frame(static_cast<uint64_t>(n) * 5, nFigure, &rates, &nFigure), 0u);
    EXPECT_EQ(nFigure, 4);
    EXPECT_EQ(rates.m_dX, 0.01);
    EXPECT_EQ(rates.m_nPlane, 3);
}

struct CTourFiguresCase
{
    const char* pszText;
    int nCount;          // figures, or -1 for a refusal
    const char* pszWhat; // a figure the list holds; for a refusal, the error's start
};

TEST(Tour, FiguresAreRead)
{
    const CTourFiguresCase kCases[] = {
        {"twelve", 12, "600-cell"},
        {"polychora", 47, "grand antiprism"},
        {"twelve,polychora,prisms", 76, "snub dodecahedron prism"},
        {"all", 581, "32,32-duoprism"},
        {"B4,H4", 28, "omnitruncated 120-cell"},
        {"600-cell,gap,5,8-duoprism", 3, "5,8-duoprism"},
        {"duoprisms", 465, "3,3-duoprism"},
        {"antiprisms", 30, "7-gonal antiprismatic prism"},
        {"twelve,twelve,5", 12, "tesseract"},
        {"cubes", -1, "'cubes' is no figure and no group"},
        {"twelve,,prisms", -1, "'' is no figure and no group"},
        {"x3o x40o", -1, "'x3o x40o' is not in the list"},
        {"omnitrunc 120-cell", -1, "'omnitrunc 120-cell' is no figure and no group"},
    };
    for (const CTourFiguresCase& c : kCases) {
        std::vector<int> anFigures;
        std::string strError;
        const bool bRead = ParseTourFigures(c.pszText, &anFigures, &strError);
        ASSERT_EQ(bRead, c.nCount >= 0) << c.pszText << ": " << strError;
        if (!bRead) {
            EXPECT_EQ(strError.rfind(c.pszWhat, 0), 0u) << strError;
            continue;
        }
        EXPECT_EQ(static_cast<int>(anFigures.size()), c.nCount) << c.pszText;
        CFigureChoice choice;
        ASSERT_TRUE(ResolveFigureName(c.pszWhat, &choice, &strError));
        EXPECT_NE(std::find(anFigures.begin(), anFigures.end(), FigureIndexOf(choice)), anFigures.end()) << c.pszText;
    }
    // A name a close spelling away is offered.
    std::vector<int> anFigures;
    std::string strError;
    ASSERT_FALSE(ParseTourFigures("twelve,omnitrunc 120-cell", &anFigures, &strError));
    EXPECT_NE(strError.find("did you mean 'omnitruncated 120-cell'?"), std::string::npos) << strError;
}

struct CMotionCase
{
    const char* pszName;
    std::vector<const char*> args;
    const char* pszScreenSaverWindow;
    bool bTurn;
    double dX, dY, dZW;
    int nTourSeconds;
};

const CMotionCase kMotionCases[] = {
    {"FullScreenStandsStill", {}, nullptr, false, 0, 0, 0, 0},
    {"WindowStandsStill", {"--window"}, nullptr, false, 0, 0, 0, 0},
    {"RootTurnsAndTours", {"--root"}, "0x1e00007", true, 0.004, 0.0025, 0.001, 30},
    {"WindowIdTurnsAndTours", {"--window-id=77"}, nullptr, true, 0.004, 0.0025, 0.001, 30},
    {"TurnInAWindow", {"--window", "--turn=0.01,-0.02"}, nullptr, true, 0.01, -0.02, 0, 0},
    {"TurnAsScreenSaver", {"--root", "--turn=0.01,0.02,-0.2"}, "5", true, 0.01, 0.02, -0.2, 30},
    {"TourInAWindow", {"--window", "--tour", "12"}, nullptr, false, 0, 0, 0, 12},
    {"NoTourAsScreenSaver", {"--root", "--tour=0"}, "5", true, 0.004, 0.0025, 0.001, 0},
};

class StartMotion : public ::testing::TestWithParam<CMotionCase>
{};

TEST_P(StartMotion, FollowsTheOptionsAndTheDisplay)
{
    const CMotionCase& c = GetParam();
    CViewerOptions options;
    std::string strError;
    ASSERT_TRUE(
        ParseViewerOptions(static_cast<int>(c.args.size()), c.args.data(), c.pszScreenSaverWindow, &options, &strError))
        << strError;
    const CStartMotion motion = StartMotionFor(options, 1234);
    EXPECT_EQ(motion.m_bTurn, c.bTurn);
    if (c.bTurn) {
        EXPECT_EQ(motion.m_rates.m_dX, c.dX);
        EXPECT_EQ(motion.m_rates.m_dY, c.dY);
        EXPECT_EQ(motion.m_rates.m_dZW, c.dZW);
    }
    EXPECT_EQ(motion.m_nTourSeconds, c.nTourSeconds);
}

INSTANTIATE_TEST_SUITE_P(Table, StartMotion, ::testing::ValuesIn(kMotionCases),
                         [](const ::testing::TestParamInfo<CMotionCase>& info) { return info.param.pszName; });

struct CBadMotion
{
    std::vector<const char*> args;
    const char* pszError;
};

const char kBadTurn[] =
    "' for '--turn': give RX,RY or RX,RY,RZW, each from -0.2 to 0.2 radians a frame, e.g. 0.01,-0.005";
const char kBadTour[] = "' for '--tour': give whole seconds from 1 to 86400, or 0 for no tour";

TEST(MotionOptions, MistakesAreNamed)
{
    const CBadMotion cases[] = {
        {{"--turn=0.01"}, "bad speeds '0.01"},
        {{"--turn=0.3,0"}, "bad speeds '0.3,0"},
        {{"--turn=0.1,0.1,0.1,0.1"}, "bad speeds '0.1,0.1,0.1,0.1"},
        {{"--turn=nan,0"}, "bad speeds 'nan,0"},
        {{"--turn=0.1,"}, "bad speeds '0.1,"},
        {{"--turn=a,b"}, "bad speeds 'a,b"},
        {{"--turn= 0.1,0"}, "bad speeds ' 0.1,0"},
        {{"--tour=-1"}, "bad time '-1"},
        {{"--tour=86401"}, "bad time '86401"},
        {{"--tour=1.5"}, "bad time '1.5"},
        {{"--tour="}, "bad time '"},
    };
    for (const CBadMotion& c : cases) {
        CViewerOptions options;
        std::string strError;
        EXPECT_FALSE(ParseViewerOptions(static_cast<int>(c.args.size()), c.args.data(), nullptr, &options, &strError))
            << c.args[0];
        const bool bTurn = std::string(c.args[0]).rfind("--turn", 0) == 0;
        EXPECT_EQ(strError, c.pszError + std::string(bTurn ? kBadTurn : kBadTour)) << c.args[0];
    }
}

// The viewer itself on the headless screen with the options a user gives.
class ViewerMotion : public ::testing::Test
{
protected:
    ViewerMotion() : m_screen(320, 240) { theCamera = CCamera(); }
    ~ViewerMotion() override { theCamera = CCamera(); }

    void Start(std::vector<const char*> args)
    {
        std::string strError;
        ASSERT_TRUE(
            ParseViewerOptions(static_cast<int>(args.size()), args.data(), nullptr, &m_app.m_options, &strError))
            << strError;
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
    }
    void Frames(int n) { ASSERT_EQ(m_screen.RunFrames(n), n); }
    std::vector<uint32_t> Pixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(), pScreen->Pixels() + 320 * 240);
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(ViewerMotion, TurnSetsTheStartingSpeedsAndTheFigureTurnsFromTheFirstFrame)
{
    Start({"--turn=0.01,-0.02,0.004"});
    Frames(1);
    EXPECT_EQ(m_pWnd->m_dRateX, 0.01);
    EXPECT_EQ(m_pWnd->m_dRateY, -0.02);
    EXPECT_EQ(m_pWnd->m_dRateZW, 0.004);
    const std::vector<uint32_t> first = Pixels();
    Frames(1);
    EXPECT_NE(Pixels(), first);
}

TEST_F(ViewerMotion, TurnStandsUntilThePointerMoves)
{
    Start({"--turn=0.01,-0.02"});
    Frames(1);
    // Where the pointer rests as it enters the window, told twice.
    for (int n = 0; n < 2; ++n) {
        m_screen.PostMouseMove(0, 160, 120);
        Frames(1);
        EXPECT_EQ(m_pWnd->m_dRateX, 0.01);
        EXPECT_EQ(m_pWnd->m_dRateY, -0.02);
    }
    // A button's move is no turning move: the speeds stand.
    m_screen.PostMouseMove(MK_RBUTTON, 100, 100);
    Frames(1);
    EXPECT_EQ(m_pWnd->m_dRateX, 0.01);
    // The user moves it: the pointer sets the speeds as ever.
    m_screen.PostMouseMove(0, 200, 120);
    Frames(1);
    EXPECT_EQ(m_pWnd->m_dRateX, 80 * 0.2 / 320);
    EXPECT_EQ(m_pWnd->m_dRateY, 0.0);
    m_screen.PostMouseMove(0, 160, 120);
    Frames(1);
    EXPECT_EQ(m_pWnd->m_dRateX, 0.0);
}

TEST_F(ViewerMotion, WithoutTurnTheFigureStandsStill)
{
    Start({});
    Frames(1);
    const std::vector<uint32_t> first = Pixels();
    Frames(50);
    EXPECT_EQ(Pixels(), first);
    EXPECT_EQ(m_pWnd->m_pFigures->m_nCurrent, 0);
}

TEST_F(ViewerMotion, TourMovesOnAfterItsSecondsAndNamesTheFigure)
{
    Start({"--tour=2", "--figure=5", "--seed=3"});
    const int nStop = 2 * 1000 / static_cast<int>(CViewerWnd::kFramePeriodMs);
    Frames(nStop - 1);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 4);
    EXPECT_EQ(m_pWnd->m_dRateX, 0.0);
    Frames(1);
    const int nFigure = m_pWnd->ShownFigureIndex();
    EXPECT_NE(nFigure, 4);
    const CNativeWindow* pWindow = m_screen.TopWindow();
    EXPECT_EQ(pWindow->m_strText, std::string("Vexlor \xe2\x80\x94 ") + FigurePlaceText(FigureAt(nFigure)));
    EXPECT_EQ(pWindow->m_overlay.strNote, FigureNameAt(nFigure));
    EXPECT_TRUE(pWindow->m_overlay.NoteShown(m_screen.Now()));
    // The speeds ease in: a little after the cut, all the way later.
    const double dEarly = std::fabs(m_pWnd->m_dRateX);
    Frames(CTour::kEaseFrames);
    EXPECT_LT(dEarly, 0.0015);
    EXPECT_GE(std::fabs(m_pWnd->m_dRateX), 0.0015);
    const std::vector<uint32_t> a = Pixels();
    Frames(1);
    EXPECT_NE(Pixels(), a);
}

TEST_F(ViewerMotion, PauseHoldsTheTour)
{
    Start({"--tour=1"});
    Frames(100);
    m_screen.PostKeyDown('P');
    Frames(1000);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 0);
    // The stop's clock stood while paused: the half second left runs on.
    m_screen.PostKeyDown('P');
    Frames(99);
    EXPECT_EQ(m_pWnd->ShownFigureIndex(), 0);
    Frames(1);
    EXPECT_NE(m_pWnd->ShownFigureIndex(), 0);
}

// Without --seed the tour's order comes from the clock: two runs differ.
TEST(StartMotionSeed, TheClockSeedsATourWithoutSeed)
{
    CViewerOptions options;
    std::string strError;
    const char* const args[] = {"--root"};
    ASSERT_TRUE(ParseViewerOptions(1, args, "5", &options, &strError)) << strError;
    EXPECT_EQ(StartMotionFor(options, 11).m_nTourSeed, 11u);
    EXPECT_EQ(StartMotionFor(options, 12).m_nTourSeed, 12u);
    EXPECT_EQ(StartMotionFor(options, 12).m_anTourFigures.size(), 76u);
    const char* const seeded[] = {"--root", "--seed=99", "--tour-figures=twelve"};
    ASSERT_TRUE(ParseViewerOptions(3, seeded, "5", &options, &strError)) << strError;
    EXPECT_EQ(StartMotionFor(options, 11).m_nTourSeed, 99u);
    EXPECT_EQ(StartMotionFor(options, 11).m_anTourFigures, Twelve());
}

} // namespace
