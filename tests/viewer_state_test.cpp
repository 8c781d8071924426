// What the viewer shows about its state on the headless screen: the title
// and the note that name the figure, the status line, the hint for a
// picture left empty, the keys every keyboard has, and the one table of
// keys that the help, --help and the README list.

#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "alloc_probe.h"
#include "app/viewer/controls_help.h"
#include "app/viewer/viewer_status.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

constexpr int W = 320;
constexpr int H = 240;

class ViewerState : public ::testing::Test
{
public: // the cases of a table reach the helpers through a pointer
    ViewerState() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerState() override { theCamera = CCamera(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        ASSERT_NE(m_pWnd, nullptr);
        Frames(1);
    }

    void Move(UINT nFlags, int x, int y)
    {
        m_screen.PostMouseMove(nFlags, x, y);
        m_screen.RunUntilIdle();
    }
    void Key(UINT nChar)
    {
        m_screen.PostKeyDown(nChar);
        m_screen.RunUntilIdle();
    }
    void Frames(int n) { ASSERT_EQ(m_screen.RunFrames(n), n); }

    const CWndOverlay& Overlay() const { return m_screen.TopWindow()->m_overlay; }
    // The note over the picture now, or "" when none shows.
    std::string Note() const { return Overlay().NoteShown(m_screen.Now()) ? Overlay().strNote : std::string(); }
    std::vector<uint32_t> Pixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(), pScreen->Pixels() + W * H);
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

// The title says where the figure stands in the whole list.
TEST_F(ViewerState, TheTitleNamesTheFigureAndANewFigureIsNamedForAMoment)
{
    EXPECT_EQ(m_pWnd->GetWindowText(), "Vexlor \xe2\x80\x94 1/581 \xc2\xb7 the twelve \xc2\xb7 16-cell");
    // The start names its figure in the title only; its note is the hint.
    EXPECT_EQ(Note().find("16-cell"), std::string::npos);

    Key('5');
    Frames(1);
    EXPECT_EQ(m_pWnd->GetWindowText(), "Vexlor \xe2\x80\x94 5/581 \xc2\xb7 the twelve \xc2\xb7 600-cell");
    EXPECT_EQ(Note(), "600-cell");
    Frames(static_cast<int>(CViewerWnd::kNameMs / CViewerWnd::kFramePeriodMs));
    EXPECT_EQ(Note(), "");
    EXPECT_EQ(m_pWnd->GetWindowText(), "Vexlor \xe2\x80\x94 5/581 \xc2\xb7 the twelve \xc2\xb7 600-cell");
}

TEST_F(ViewerState, TheStatusLineShowsTheStateOverThePictureNeverInIt)
{
    Move(0, W / 2 + 40, H / 2); // turning in (x, z) only
    Frames(1);
    EXPECT_EQ(Overlay().strStatus, "");
    const std::vector<uint32_t> before = Pixels();
    Key('P'); // still pictures: with and without the line they must be alike
    Frames(1);
    Key('I');
    Frames(1);
    EXPECT_EQ(Pixels(), before);
    const std::string strPaused = Overlay().strStatus;
    const CViewerStatus status{0.05, 0.0, 0.0, 2, 2.0f, 6.0f, 0.9f, 1.0f, true};
    // The line says where the figure stands in the whole list.
    EXPECT_EQ(strPaused, ViewerStatusLine("1/581 \xc2\xb7 the twelve \xc2\xb7 16-cell", status));

    Key('P');
    Key(VK_DOWN);
    Key(VK_INSERT);
    // The new planes are taken with the next move; until then the line
    // names those that turn.
    Frames(1);
    EXPECT_NE(Overlay().strStatus.find("turning xz"), std::string::npos) << Overlay().strStatus;
    Move(0, W / 2, H / 2 - 60);
    Frames(1);
    const CViewerStatus turning{0.0, -0.075, 0.004, 3, 2.0f, 6.0f, 0.9f, 1.0f, false};
    EXPECT_EQ(Overlay().strStatus, ViewerStatusLine("1/581 \xc2\xb7 the twelve \xc2\xb7 16-cell", turning));

    Key('I');
    Frames(1);
    EXPECT_EQ(Overlay().strStatus, "");
}

TEST(ViewerStatusLine, WordsEveryValue)
{
    const CViewerStatus status{-0.2, 0.0125, 0.004, 3, 2.5f, 6.0f, 0.9f, 1.25f, true};
    EXPECT_EQ(ViewerStatusLine("600-cell", status),
              "600-cell \xc2\xb7 turning xw -0.2000, yw +0.0125, zw +0.0040 rad/frame \xc2\xb7 paused\n"
              "eye 2.50 \xc2\xb7 range 6.00 \xc2\xb7 aperture 0.900 \xc2\xb7 4-D eye w 1.25");
    const CViewerStatus still{0.0, 0.0, 0.0, 2, 0.0f, 0.0f, 0.0f, 1.0f, false};
    EXPECT_EQ(ViewerStatusLine("5-cell", still),
              "5-cell \xc2\xb7 turning xz +0.0000, yz +0.0000, zw +0.0000 rad/frame\n"
              "eye 0.00 \xc2\xb7 range 0.00 \xc2\xb7 aperture 0.000 \xc2\xb7 4-D eye w 1.00");
    EXPECT_EQ(ViewerTitle("torus grid"), "Vexlor \xe2\x80\x94 torus grid");
}

TEST_F(ViewerState, AnEmptyPictureForTwoSecondsTellsHowToGetTheFigureBack)
{
    Move(MK_LBUTTON, 0, 0); // eye distance and range 0: nothing is drawn
    Frames(CViewerWnd::kEmptyHintTicks - 1);
    EXPECT_NE(Note(), CViewerWnd::kEmptyHint);
    Frames(1);
    EXPECT_EQ(Note(), CViewerWnd::kEmptyHint);
    // It stays while the picture stays empty.
    Frames(2 * CViewerWnd::kEmptyHintTicks);
    EXPECT_EQ(Note(), CViewerWnd::kEmptyHint);

    Key(VK_BACK);
    Frames(1);
    EXPECT_EQ(Note(), "");
    EXPECT_FALSE(m_pWnd->m_bPictureEmpty);
}

TEST_F(ViewerState, AScreenSaverShowsNoHintOfKeys)
{
    m_pWnd->m_bScreenSaver = true;
    Move(MK_LBUTTON, 0, 0);
    Frames(2 * CViewerWnd::kEmptyHintTicks);
    EXPECT_TRUE(m_pWnd->m_bPictureEmpty);
    EXPECT_NE(Note(), CViewerWnd::kEmptyHint);
}

TEST_F(ViewerState, WordingTheStateAndNamingFiguresTakesNoMemory)
{
    Key('I');
    Frames(1);
    CAllocProbe probe;
    // Every frame words other speeds; the figures' names, the longest
    // included, go to the title and the note.
    for (UINT nKey : {'3', 'E', '1', '3'}) {
        Move(0, W / 2 + 7, H / 2 - 3);
        Key(nKey);
        Frames(2);
    }
    Key('P');
    Frames(1);
    EXPECT_EQ(probe.Allocations(), 0);
    EXPECT_NE(Overlay().strStatus.find("paused"), std::string::npos);
}

TEST_F(ViewerState, AFigureOnTheScreenNeverShowsTheHint)
{
    Frames(3 * CViewerWnd::kEmptyHintTicks);
    EXPECT_FALSE(m_pWnd->m_bPictureEmpty);
    EXPECT_NE(Note(), CViewerWnd::kEmptyHint);
}

// The keys laptops have without Fn do what Home and Insert do.
struct CKeyPair
{
    const char* pszName;
    UINT nKey;
    UINT nSameAs;
};

const CKeyPair kKeyPairs[] = {{"BackspaceIsHome", VK_BACK, VK_HOME}, {"TabIsInsert", VK_TAB, VK_INSERT}};

class ViewerKeyPairs : public ViewerState, public ::testing::WithParamInterface<CKeyPair>
{
public:
    // Turns the view away from every start value, presses nKey, and gives
    // the state that results.
    std::vector<double> StateAfter(UINT nKey)
    {
        Key(VK_HOME);
        Move(MK_LBUTTON, W / 3, H / 4);
        Move(MK_RBUTTON, 0, H / 2);
        Move(MK_SHIFT, 0, H / 3);
        Move(0, W / 5, H / 7);
        Key(VK_UP);
        Frames(5);
        Key(nKey);
        Frames(1);
        const CMatrix5& o = theCamera.m_mOrientation;
        return {m_pWnd->m_dRateX,     m_pWnd->m_dRateY,   m_pWnd->m_dRateZW,     double(m_pWnd->m_nPlane),
                theCamera.m_fEyeDist, theCamera.m_fRange, theCamera.m_fAperture, theCamera.m_fEyeW,
                o.m_fCell[0][0],      o.m_fCell[1][2],    o.m_fCell[3][3]};
    }
};

TEST_P(ViewerKeyPairs, DoTheSame)
{
    const std::vector<double> same = StateAfter(GetParam().nSameAs);
    const std::vector<double> key = StateAfter(GetParam().nKey);
    EXPECT_EQ(key, same);
    // And the key did something: the state is not what nothing gives.
    EXPECT_NE(StateAfter(0), same);
}

INSTANTIATE_TEST_SUITE_P(Table, ViewerKeyPairs, ::testing::ValuesIn(kKeyPairs),
                         [](const ::testing::TestParamInfo<CKeyPair>& info) { return info.param.pszName; });

// The inputs of the README's table of controls: the first cell of each row
// under "## Controls".
std::set<std::string> ReadmeControls()
{
    std::ifstream readme(VEXLOR_SOURCE_DIR "/README.md");
    std::set<std::string> inputs;
    std::string strLine;
    bool bInSection = false;
    while (std::getline(readme, strLine)) {
        if (strLine.rfind("## ", 0) == 0)
            bInSection = strLine == "## Controls";
        else if (bInSection && strLine.rfind("| ", 0) == 0) {
            const size_t nEnd = strLine.find(" |", 2);
            if (nEnd != std::string::npos)
                inputs.insert(strLine.substr(2, nEnd - 2));
        }
    }
    return inputs;
}

TEST(ControlsTable, EveryRowIsInTheReadme)
{
    const std::set<std::string> readme = ReadmeControls();
    ASSERT_FALSE(readme.empty()) << "no table of controls in " VEXLOR_SOURCE_DIR "/README.md";
    for (int i = 0; i < kControlHelpRows; ++i)
        EXPECT_EQ(readme.count(kControlHelp[i].m_pszInput), 1u) << kControlHelp[i].m_pszInput;
}

TEST(ControlsTable, NamesTheKeysEveryKeyboardHas)
{
    std::set<std::string> inputs;
    for (int i = 0; i < kControlHelpRows; ++i)
        inputs.insert(kControlHelp[i].m_pszInput);
    for (const char* psz : {"Home, Backspace", "Insert, Tab", "I"})
        EXPECT_EQ(inputs.count(psz), 1u) << psz;
}

} // namespace
