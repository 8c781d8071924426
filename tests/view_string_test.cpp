// The view string: its round trip, the texts it refuses, and a view put
// back into a fresh viewer drawing exactly the picture it was saved from,
// then turning on as the saved viewer did.

#include "app/view_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/view_limits.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "platform/headless/headless.h"
#include "render/camera.h"
#include "render/figure_list.h"

namespace {

CViewState SampleView()
{
    CViewState view;
    view.m_nFigure = 4;
    // A turn in the (x, z) and (y, w) planes, its cells a bit off as
    // rounding leaves them: a rotation within the drift a view may have.
    view.m_mOrientation.SetPlaneRotation(0, 2, 0.7);
    CMatrix5 mOther;
    mOther.SetPlaneRotation(1, 3, -2.1);
    view.m_mOrientation.Multiply(mOther);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            view.m_mOrientation.m_fCell[r][c] = std::nextafter(view.m_mOrientation.m_fCell[r][c], 9.0f);
    view.m_dRateX = -0.2;
    view.m_dRateY = 0.1 / 3.0;
    view.m_dRateZW = 0.004 * 3;
    view.m_nStepPlane = 3;
    view.m_nPlane = 2;
    view.m_fEyeW = 1.3f;
    view.m_fEyeDist = 2.0f;
    view.m_fRange = 6.0f;
    view.m_fAperture = 0.9f;
    view.m_bPaused = true;
    return view;
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr size_t kRecordBytes = 107;

// The view string strView with byte nIndex of its record set to nValue:
// the record decoded, changed and encoded again, as a hand-made view.
std::string WithRecordByte(const std::string& strView, size_t nIndex, uint8_t nValue)
{
    const size_t nData = strView.find('.', 3) + 1;
    std::vector<uint8_t> record;
    uint32_t nBits = 0;
    int nHeld = 0;
    for (size_t i = nData; i < strView.size(); ++i) {
        nBits = nBits << 6 | static_cast<uint32_t>(std::string(kAlphabet).find(strView[i]));
        nHeld += 6;
        if (nHeld >= 8) {
            nHeld -= 8;
            record.push_back(static_cast<uint8_t>(nBits >> nHeld));
        }
    }
    EXPECT_EQ(record.size(), kRecordBytes);
    record.at(nIndex) = nValue;
    std::string strOut = strView.substr(0, nData);
    nBits = 0;
    nHeld = 0;
    for (uint8_t b : record) {
        nBits = nBits << 8 | b;
        nHeld += 8;
        while (nHeld >= 6) {
            nHeld -= 6;
            strOut += kAlphabet[nBits >> nHeld & 63];
        }
    }
    if (nHeld > 0)
        strOut += kAlphabet[nBits << (6 - nHeld) & 63];
    return strOut;
}

TEST(ViewString, RoundTripKeepsEveryBitOfEveryField)
{
    struct CCase
    {
        const char* pszName;
        void (*pfnChange)(CViewState*);
    };
    const CCase kCases[] = {
        {"sample", [](CViewState*) {}},
        {"every figure's last slot", [](CViewState* p) { p->m_nFigure = CFigureList::kSlots - 1; }},
        {"negative zero and a subnormal",
         [](CViewState* p) {
             p->m_dRateX = -0.0;
             p->m_fEyeDist = std::numeric_limits<float>::denorm_min();
             p->m_mOrientation.m_fCell[2][3] = -0.0f;
         }},
        {"running, planes the other way",
         [](CViewState* p) {
             p->m_bPaused = false;
             p->m_nStepPlane = 2;
             p->m_nPlane = 3;
         }},
        {"the farthest values the controls reach",
         [](CViewState* p) {
             p->m_dRateX = kMaxRate;
             p->m_dRateY = -kMaxRate;
             p->m_dRateZW = kMaxRate;
             p->m_fEyeW = static_cast<float>(kMinEyeW);
             p->m_fEyeDist = static_cast<float>(-kMaxEyeDist);
             p->m_fRange = static_cast<float>(kMaxRange);
             p->m_fAperture = static_cast<float>(-kMaxAperture);
         }},
        {"a figure of the uniform family",
         [](CViewState* p) {
             std::string strError;
             p->m_nFigure = -1;
             EXPECT_TRUE(FindUniformFigure("x5o x8o", &p->m_uniform, &strError)) << strError;
         }},
    };
    for (const CCase& c : kCases) {
        CViewState view = SampleView();
        c.pfnChange(&view);
        const std::string strText = FormatViewString(view);
        CViewState back;
        std::string strError;
        ASSERT_TRUE(ParseViewString(strText, &back, &strError)) << c.pszName << ": " << strError;
        EXPECT_TRUE(SameView(view, back)) << c.pszName;
        EXPECT_EQ(FormatViewString(back), strText) << c.pszName;
        // Safe in an address as it stands: no character needs escaping.
        EXPECT_EQ(strText.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_."),
                  std::string::npos)
            << c.pszName << ": " << strText;
        EXPECT_EQ(strText.compare(0, 3, "v1."), 0) << strText;
    }
}

TEST(ViewString, NamesTheFigureByTheNameFigureOptionTakes)
{
    CViewState view = SampleView();
    view.m_nFigure = 2;
    EXPECT_EQ(FormatViewString(view).compare(0, 12, "v1.compound."), 0) << FormatViewString(view);
}

// A figure of the uniform family goes by its file name, which --figure
// takes too; views of two figures of the family differ.
TEST(ViewString, NamesAFigureOfTheFamilyByItsFileName)
{
    CViewState view = SampleView();
    std::string strError;
    view.m_nFigure = -1;
    ASSERT_TRUE(FindUniformFigure("snub 24-cell", &view.m_uniform, &strError)) << strError;
    const std::string strText = FormatViewString(view);
    EXPECT_EQ(strText.compare(0, 16, "v1.snub-24-cell."), 0) << strText;
    CViewState back;
    ASSERT_TRUE(ParseViewString(strText, &back, &strError)) << strError;
    EXPECT_EQ(back.m_nFigure, -1);
    EXPECT_EQ(back.m_uniform.m_strDiagram, "s3s4o3o");
    CViewState other = view;
    ASSERT_TRUE(FindUniformFigure("grand antiprism", &other.m_uniform, &strError)) << strError;
    EXPECT_FALSE(SameView(view, other));

    // The family's tesseract is not the twelve's: its view names it by
    // its diagram.
    ASSERT_TRUE(FindUniformFigure("x4o3o3o", &view.m_uniform, &strError)) << strError;
    ASSERT_EQ(view.m_uniform.m_strName, "tesseract");
    const std::string strTesseract = FormatViewString(view);
    EXPECT_EQ(strTesseract.compare(0, 11, "v1.x4o3o3o."), 0) << strTesseract;
    ASSERT_TRUE(ParseViewString(strTesseract, &back, &strError)) << strError;
    EXPECT_EQ(back.m_nFigure, -1);
    EXPECT_EQ(back.m_uniform.m_strName, "tesseract");
}

TEST(ViewString, RefusesMalformedTextWithAReason)
{
    const std::string strGood = FormatViewString(SampleView());
    const size_t nData = strGood.find('.', 3) + 1;
    // The plane pairs are the two bytes before the flags.
    const std::string strBadStepPlane = WithRecordByte(strGood, kRecordBytes - 3, 7);
    const std::string strBadPlane = WithRecordByte(strGood, kRecordBytes - 2, 0);
    // The record's last byte is the flags: 0x81 is paused and a bit no
    // view has.
    const std::string strBadFlags = WithRecordByte(strGood, kRecordBytes - 1, 0x81);
    CViewState nan = SampleView();
    nan.m_fAperture = std::numeric_limits<float>::quiet_NaN();
    CViewState inf = SampleView();
    inf.m_mOrientation.m_fCell[1][1] = std::numeric_limits<float>::infinity();
    std::string strLastBits = strGood;
    strLastBits.back() = 'B'; // the final character's unused bits must be 0

    struct CBad
    {
        std::string strText;
        const char* pszReason;
    };
    const CBad kBad[] = {
        {"", "empty"},
        {"hello", "begins with v1."},
        {"v2." + strGood.substr(3), "version"},
        {"v1", "begins with v1."},
        {"v1x.600-cell." + strGood.substr(nData), "begins with v1."},
        {"v12." + strGood.substr(3), "version"},
        {"V1." + strGood.substr(3), "begins with v1."},
        {"v1.", "no data"},
        {"v1.600-cell", "no data"},
        {"v1.tesseract-ish." + strGood.substr(nData), "no figure"},
        {"v1.." + strGood.substr(nData), "no figure"},
        // A figure's name in another case or form names it, but a view
        // writes it one way only.
        {"v1.600-Cell." + strGood.substr(nData), "writes its figure '600-cell'"},
        {"v1.5." + strGood.substr(nData), "writes its figure '600-cell'"},
        {"v1.600-cell.", "0 characters long"},
        {strGood.substr(0, strGood.size() - 1), "cut short"},
        {strGood + "A", "cut short"},
        {strGood.substr(0, nData) + "=" + strGood.substr(nData + 1), "'='"},
        {strGood.substr(0, nData) + "+" + strGood.substr(nData + 1), "'+'"},
        {strGood.substr(0, nData) + std::string(1, '\0') + strGood.substr(nData + 1), "byte 0x00"},
        {strGood.substr(0, nData) + "\xc3" + strGood.substr(nData + 1), "byte 0xC3"},
        {strLastBits, "last character"},
        {strBadStepPlane, "must be 2 or 3"},
        {strBadPlane, "must be 2 or 3"},
        {WithRecordByte(strGood, kRecordBytes - 1, 1), nullptr}, // paused: good
        {WithRecordByte(strGood, kRecordBytes - 2, 3), nullptr}, // the other plane: good
        {strBadFlags, "flags"},
        {FormatViewString(nan), "finite"},
        {FormatViewString(inf), "finite"},
        {std::string(kMaxViewStringLength + 1, 'v'), "characters long"},
    };
    for (const CBad& bad : kBad) {
        if (bad.pszReason == nullptr) {
            // The hand-made record itself is sound: only the change counts.
            CViewState view;
            std::string strError;
            EXPECT_TRUE(ParseViewString(bad.strText, &view, &strError)) << strError;
            continue;
        }
        CViewState view = SampleView();
        view.m_nFigure = 9;
        const CViewState before = view;
        std::string strError;
        EXPECT_FALSE(ParseViewString(bad.strText, &view, &strError)) << bad.pszReason;
        EXPECT_NE(strError.find(bad.pszReason), std::string::npos) << "'" << strError << "' for " << bad.pszReason;
        EXPECT_TRUE(SameView(view, before)) << "a refused view changed the state: " << bad.pszReason;
    }
}

// A view is read only where the controls could have brought the viewer:
// each value within the controls' reach, the orientation a rotation within
// the drift the viewer lets it have. The bounds themselves are taken.
TEST(ViewString, RefusesWhatNoControlReaches)
{
    struct CCase
    {
        const char* pszName;
        void (*pfnChange)(CViewState*);
        const char* pszReason; // null: read
    };
    const CCase kCases[] = {
        {"the identity", [](CViewState* p) { p->m_mOrientation.Identity(1.0f); }, nullptr},
        {"x rate at the bound", [](CViewState* p) { p->m_dRateX = -kMaxRate; }, nullptr},
        {"x rate past it", [](CViewState* p) { p->m_dRateX = std::nextafter(kMaxRate, 1e300); }, "x rate"},
        {"y rate past it", [](CViewState* p) { p->m_dRateY = -1e10; }, "y rate"},
        {"(z, w) rate past it", [](CViewState* p) { p->m_dRateZW = 1e300; }, "(z, w) rate"},
        {"4-D eye past it", [](CViewState* p) { p->m_fEyeW = 40000.0f; }, "4-D eye"},
        {"4-D eye at its low bound", [](CViewState* p) { p->m_fEyeW = static_cast<float>(kMinEyeW); }, nullptr},
        {"4-D eye below it", [](CViewState* p) { p->m_fEyeW = static_cast<float>(kMinEyeW) - 1.0f; }, "4-D eye"},
        {"eye distance past it", [](CViewState* p) { p->m_fEyeDist = 3e38f; }, "eye distance"},
        {"range past it", [](CViewState* p) { p->m_fRange = -1e7f; }, "range"},
        {"aperture past it", [](CViewState* p) { p->m_fAperture = 1e5f; }, "aperture"},
        {"every cell 3e38",
         [](CViewState* p) {
             for (auto& row : p->m_mOrientation.m_fCell)
                 for (int c = 0; c < 4; ++c)
                     row[c] = 3e38f;
         },
         "no rotation"},
        {"a rotation scaled by 1.001",
         [](CViewState* p) {
             for (int r = 0; r < 4; ++r)
                 for (int c = 0; c < 4; ++c)
                     p->m_mOrientation.m_fCell[r][c] *= 1.001f;
         },
         "no rotation"},
        {"a rotation scaled by 1 + 4e-5 (within the drift)",
         [](CViewState* p) {
             for (int r = 0; r < 4; ++r)
                 for (int c = 0; c < 4; ++c)
                     p->m_mOrientation.m_fCell[r][c] *= 1.00004f;
         },
         nullptr},
        {"all zero",
         [](CViewState* p) {
             for (int r = 0; r < 4; ++r)
                 for (int c = 0; c < 4; ++c)
                     p->m_mOrientation.m_fCell[r][c] = 0.0f;
         },
         "no rotation"},
        {"a mirror image",
         [](CViewState* p) {
             p->m_mOrientation.Identity(1.0f);
             p->m_mOrientation.m_fCell[3][3] = -1.0f;
         },
         "mirror image"},
    };
    for (const CCase& c : kCases) {
        CViewState view = SampleView();
        c.pfnChange(&view);
        CViewState back;
        std::string strError;
        const bool bRead = ParseViewString(FormatViewString(view), &back, &strError);
        if (c.pszReason == nullptr) {
            EXPECT_TRUE(bRead) << c.pszName << ": " << strError;
            continue;
        }
        EXPECT_FALSE(bRead) << c.pszName;
        EXPECT_NE(strError.find(c.pszReason), std::string::npos) << c.pszName << ": " << strError;
        EXPECT_EQ(strError.find('\n'), std::string::npos) << strError;
    }
}

// A viewer on a headless screen of its own; one at a time, as the camera
// is a global.
class CViewerRun
{
public:
    static constexpr int W = 240;
    static constexpr int H = 180;

    CViewerRun() : m_screen(W, H)
    {
        theCamera = CCamera();
        EXPECT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        m_screen.RunUntilIdle();
    }
    ~CViewerRun() { theCamera = CCamera(); }

    void Move(UINT nFlags, int x, int y)
    {
        m_screen.PostMouseMove(nFlags, x, y);
        m_screen.RunUntilIdle();
    }
    void Key(UINT nChar, UINT nFlags = 0)
    {
        m_screen.PostKeyDown(nChar, 1, nFlags);
        m_screen.RunUntilIdle();
    }
    void Frames(int n) { EXPECT_EQ(m_screen.RunFrames(n), n); }
    std::vector<uint32_t> Pixels() const
    {
        const CBitmap* pScreen = m_screen.Screen();
        return std::vector<uint32_t>(pScreen->Pixels(), pScreen->Pixels() + W * H);
    }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

constexpr int kLaterFrames = 7;

struct CScene
{
    const char* pszName;
    void (*pfnPlay)(CViewerRun&);
};

const CScene kScenes[] = {
    {"turning 600-cell, eye moved",
     [](CViewerRun& run) {
         run.Key('5');
         run.Move(MK_LBUTTON, 150, 40);
         run.Move(MK_SHIFT, 0, 30);
         run.Move(0, 170, 60);
         run.Key(VK_DOWN);
         run.Frames(13);
     }},
    {"paused after turning",
     [](CViewerRun& run) {
         run.Move(0, 30, 150);
         run.Frames(5);
         run.Key('P');
         run.Frames(2);
     }},
    // Insert after the last move: the step keeps turning in the (x, z) and
    // (y, z) planes until the next move takes up the (x, w), (y, w) pair.
    {"planes switched, not yet taken up",
     [](CViewerRun& run) {
         run.Key('2');
         run.Move(0, 200, 100);
         run.Frames(4);
         run.Key(VK_INSERT);
         run.Frames(3);
     }},
    // A move after the last frame: the picture is the last frame's, the
    // turning the new rates'.
    {"rates changed after the last frame",
     [](CViewerRun& run) {
         run.Key('7');
         run.Move(0, 100, 30);
         run.Frames(6);
         run.Move(0, 10, 170);
     }},
};

// What a viewer showed when its view was taken, the view, and what it
// showed kLaterFrames frames after the picture on the screen.
struct CSaved
{
    std::string strView;
    std::vector<uint32_t> onScreen;
    std::vector<uint32_t> later;
};

CSaved PlayAndSave(const CScene& scene)
{
    CViewerRun run;
    scene.pfnPlay(run);
    CSaved saved;
    saved.onScreen = run.Pixels();
    saved.strView = FormatViewString(run.m_pWnd->ShownView());
    run.Frames(kLaterFrames);
    saved.later = run.Pixels();
    return saved;
}

TEST(ViewStringInViewer, RestoredViewDrawsThePictureShownThenTurnsOnAsSaved)
{
    for (const CScene& scene : kScenes) {
        const CSaved saved = PlayAndSave(scene);
        CViewerRun restored;
        CViewState view;
        std::string strError;
        ASSERT_TRUE(ParseViewString(saved.strView, &view, &strError)) << scene.pszName << ": " << strError;
        restored.m_pWnd->ApplyView(view);
        // The frame that shows the view turns nothing: the orientation
        // saved is the one its picture was drawn with.
        restored.Frames(1);
        EXPECT_TRUE(restored.Pixels() == saved.onScreen) << scene.pszName << ": the first picture differs";
        EXPECT_EQ(FormatViewString(restored.m_pWnd->ShownView()), saved.strView) << scene.pszName;
        restored.Frames(kLaterFrames);
        EXPECT_TRUE(restored.Pixels() == saved.later) << scene.pszName << ": the pictures after it differ";
    }
}

// Whatever the controls do, the view the viewer writes reads back: the
// pointer far off the window with each button, Down held for longer than
// anyone would, and the fastest turning for long enough that rounding has
// carried the orientation well off a rotation.
TEST(ViewStringInViewer, EveryViewTheControlsGiveReadsBack)
{
    struct CCase
    {
        const char* pszName;
        void (*pfnPlay)(CViewerRun&);
    };
    const CCase kCases[] = {
        {"left button far off", [](CViewerRun& run) { run.Move(MK_LBUTTON, INT_MIN, INT_MAX); }},
        {"right button far off", [](CViewerRun& run) { run.Move(MK_RBUTTON, 5, INT_MIN); }},
        {"shift far off", [](CViewerRun& run) { run.Move(MK_SHIFT, 0, INT_MAX); }},
        {"pointer far off", [](CViewerRun& run) { run.Move(0, INT_MAX, INT_MIN); }},
        {"Down held",
         [](CViewerRun& run) {
             for (int i = 0; i < 40; ++i)
                 run.m_screen.PostKeyDown(VK_DOWN, 1, 0);
             run.m_pWnd->m_dRateZW = kMaxRate - 0.01;
             run.Key(VK_DOWN);
             run.Key(VK_DOWN);
         }},
    };
    for (const CCase& c : kCases) {
        CViewerRun run;
        c.pfnPlay(run);
        run.Frames(2);
        CViewState view;
        std::string strError;
        EXPECT_TRUE(ParseViewString(FormatViewString(run.m_pWnd->ShownView()), &view, &strError))
            << c.pszName << ": " << strError;
    }

    CViewerRun run;
    run.Key('2');
    run.Move(0, 0, CViewerRun::H - 1);
    for (int i = 0; i < 100; ++i)
        run.Key(VK_DOWN);
    int nDrifted = 0;
    for (int nRound = 0; nRound < 60; ++nRound) {
        run.Frames(50);
        nDrifted += RotationDrift(theCamera.m_mOrientation) > 1e-6;
        CViewState view;
        std::string strError;
        ASSERT_TRUE(ParseViewString(FormatViewString(run.m_pWnd->ShownView()), &view, &strError))
            << "after " << (nRound + 1) * 50 << " frames: " << strError;
    }
    // The run went where it means to: rounding carried the orientation off
    // a rotation.
    EXPECT_GT(nDrifted, 0);
}

TEST(ViewStringInViewer, PausedViewResumesAtTheSavedSpeeds)
{
    const CScene& paused = kScenes[1];
    std::string strView;
    std::vector<uint32_t> resumed;
    {
        CViewerRun run;
        paused.pfnPlay(run);
        strView = FormatViewString(run.m_pWnd->ShownView());
        run.Key('P');
        run.Frames(4);
        resumed = run.Pixels();
    }
    CViewerRun restored;
    CViewState view;
    std::string strError;
    ASSERT_TRUE(ParseViewString(strView, &view, &strError)) << strError;
    ASSERT_TRUE(view.m_bPaused);
    restored.m_pWnd->ApplyView(view);
    restored.Frames(3);
    const std::vector<uint32_t> still = restored.Pixels();
    restored.Key('P');
    restored.Frames(4);
    EXPECT_FALSE(restored.Pixels() == still);
    EXPECT_TRUE(restored.Pixels() == resumed);
}

// Space or Home right after a view was put in start from their own
// orientation, which the next frame turns as it always does.
TEST(ViewStringInViewer, SpaceOrHomeBeforeTheViewIsShownTurnAsUsual)
{
    const CSaved saved = PlayAndSave(kScenes[0]);
    CViewState view;
    std::string strError;
    ASSERT_TRUE(ParseViewString(saved.strView, &view, &strError)) << strError;
    for (UINT nKey : {VK_SPACE, VK_HOME}) {
        std::vector<uint32_t> expected;
        {
            CViewerRun run;
            run.m_pWnd->ApplyView(view);
            run.Frames(1);
            run.Key(nKey);
            run.Frames(1);
            expected = run.Pixels();
        }
        CViewerRun run;
        run.m_pWnd->ApplyView(view);
        run.Key(nKey);
        run.Frames(1);
        EXPECT_TRUE(run.Pixels() == expected) << nKey;
    }
}

TEST(ViewStringInViewer, CtrlCCopiesTheViewAndCAloneDoesNothing)
{
    CViewerRun run;
    run.Move(0, 70, 20);
    run.Frames(3);
    run.Key('C');
    EXPECT_EQ(run.m_screen.Clipboard(), "");
    run.Key('C', KF_CONTROL | KF_REPEAT);
    EXPECT_EQ(run.m_screen.Clipboard(), "");
    run.Key('C', KF_CONTROL);
    EXPECT_EQ(run.m_screen.Clipboard(), FormatViewString(run.m_pWnd->ShownView()));
    CViewState view;
    std::string strError;
    EXPECT_TRUE(ParseViewString(run.m_screen.Clipboard(), &view, &strError)) << strError;
}

} // namespace
