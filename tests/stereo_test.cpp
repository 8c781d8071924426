// Stereo pairs: each eye's picture, the pairs side by side, the red-cyan
// picture, the parallax, and in the viewer the key, the separation keys,
// --stereo and the view string's sections.

#include "render/stereo_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/view_string.h"
#include "app/viewer/stereo.h"
#include "app/viewer/viewer_app.h"
#include "app/viewer/viewer_wnd.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "gfx/gdi.h"
#include "platform/headless/headless.h"
#include "render/band_pool.h"
#include "render/camera.h"
#include "render/draw_list.h"
#include "render/figure_list.h"
#include "render/frame.h"
#include "render/frame_bands.h"
#include "render/pens.h"

namespace {

// The right half is always read from column W - W / 2, so it is the last W / 2 columns even for an
// odd width; with 360 both halves are 180 wide and start at columns 0 and 180.
constexpr int W = 360;
constexpr int H = 200;

// Copies Width() * Height() pixels from Pixels(); the cast to size_t forms the product outside
// int.
std::vector<uint32_t> PixelsOf(const CBitmap& bitmap)
{
    return std::vector<uint32_t>(bitmap.Pixels(),
                                 bitmap.Pixels() + static_cast<size_t>(bitmap.Width()) * bitmap.Height());
}

// The block of a bitmap from column nLeft, nWidth wide.
std::vector<uint32_t> Columns(const CBitmap& bitmap, int nLeft, int nWidth)
{
    // Reads row by row, left to right, so the block holds nWidth * Height() values in the order
    // the tests compare against PixelsOf of a bitmap nWidth wide.
    std::vector<uint32_t> block;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = nLeft; x < nLeft + nWidth; ++x)
            block.push_back(bitmap.PixelAt(x, y));
    return block;
}

class Stereo : public ::testing::Test
{
public:
    // theCamera is global and shared by every test in the program, so it is reset on the way in
    // and again on the way out; the orientation SetUp gives it must not leak into other tests.
    Stereo() { theCamera = CCamera(); }
    ~Stereo() override { theCamera = CCamera(); }

    void SetUp() override
    {
        // A turned figure standing still: every frame shows the same
        // orientation.
        CMatrix5 a, b;
        a.SetPlaneRotation(0, 3, 0.4);
        b.SetPlaneRotation(1, 2, 0.3);
        theCamera.m_mOrientation.Multiply(a);
        theCamera.m_mOrientation.Multiply(b);
        CMatrix5 c;
        c.SetPlaneRotation(2, 3, 0.25);
        theCamera.m_mOrientation.Multiply(c);
        // An identity step leaves the orientation unchanged from frame to frame, so pictures drawn
        // at different times can be compared pixel for pixel.
        theCamera.m_mStep.Identity(1.0f);
    }

    // The plain frame of the figure in slot nSlot at nWidth x nHeight.
    std::vector<uint32_t> Mono(int nSlot, int nWidth, int nHeight)
    {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight);
        // The camera's centre follows the target size, and Mono is called at both W / 2 and W, so
        // every helper sets the centre and recomputes before drawing; otherwise the previous
        // call's size would still apply.
        theCamera.SetCenter(nWidth, nHeight);
        theCamera.Recompute();
        DrawFigureFrame(nullptr, bitmap, CRect(0, 0, nWidth, nHeight), m_figures.m_apFigures[nSlot]);
        return PixelsOf(bitmap);
    }

    // One eye's picture at the full size, drawn on its own.
    std::vector<uint32_t> Eye(int nSlot, int nEye, float fSeparation)
    {
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(nullptr, W, H);
        theCamera.SetCenter(W, H);
        theCamera.Recompute();
        CFigure* pFigure = m_figures.m_apFigures[nSlot];
        // Builds the draw list as seen from one eye, offset by EyeX and shifted by EyeShift, then
        // renders that list alone through the frame bands, without CStereoFrame.
        BuildEyeDrawList(*pFigure, CStereoFrame::EyeX(nEye, fSeparation), CStereoFrame::EyeShift(nEye, fSeparation));
        DrawInBands(theFrameBands(), bitmap, CRect(0, 0, W, H), pFigure, theLastPenKey, nullptr);
        return PixelsOf(bitmap);
    }

    // The returned reference is always m_frame, created once at W x H on first use (Width() is 0
    // until then). A later Pair call overwrites what an earlier reference shows, so callers copy
    // what they need first.
    const CBitmap& Pair(int nSlot, EStereoMode eMode, float fSeparation)
    {
        if (m_frame.Width() == 0)
            m_frame.CreateCompatibleBitmap(nullptr, W, H);
        theCamera.SetCenter(W, H);
        theCamera.Recompute();
        m_stereo.Draw(nullptr, m_frame, CRect(0, 0, W, H), m_figures.m_apFigures[nSlot], eMode, fSeparation);
        return m_frame;
    }

    CFigureList m_figures;
    CStereoFrame m_stereo;
    CBitmap m_frame;
};

TEST_F(Stereo, ModesReadBack)
{
    // Every mode's name must parse back to the same mode, from index 0 up to kStereoModes.
    for (int k = 0; k < kStereoModes; ++k) {
        EStereoMode eMode = EStereoMode::Off;
        ASSERT_TRUE(ParseStereoMode(StereoModeName(static_cast<EStereoMode>(k)), &eMode));
        EXPECT_EQ(static_cast<int>(eMode), k);
    }
    EStereoMode eMode;
    // A name differing only in case is refused, and so is the empty string.
    EXPECT_FALSE(ParseStereoMode("Cross", &eMode));
    EXPECT_FALSE(ParseStereoMode("", &eMode));
}

// At zero separation each eye sees the plain picture: the halves of a pair
// are the plain frame at half the width, to the bit, and the red-cyan
// picture is the plain frame.
TEST_F(Stereo, ZeroSeparationGivesThePlainPictureInEachEye)
{
    for (int nSlot = 0; nSlot < kFigureSlots; ++nSlot) {
        SCOPED_TRACE(kFigureTable[nSlot].m_pszName);
        const std::vector<uint32_t> half = Mono(nSlot, W / 2, H);
        const std::vector<uint32_t> whole = Mono(nSlot, W, H);
        ASSERT_NE(half, std::vector<uint32_t>(half.size(), 0u)) << "nothing drawn: the test would prove nothing";
        // Both side-by-side modes must split into two untouched half-width eye pictures when the
        // separation is zero.
        for (EStereoMode eMode : {EStereoMode::Cross, EStereoMode::Parallel}) {
            const CBitmap& pair = Pair(nSlot, eMode, 0.0f);
            EXPECT_EQ(PixelsOf(m_stereo.EyePicture(0)), half);
            EXPECT_EQ(PixelsOf(m_stereo.EyePicture(1)), half);
            EXPECT_EQ(Columns(pair, 0, W / 2), half);
            EXPECT_EQ(Columns(pair, W - W / 2, W / 2), half);
        }
        // The red-cyan mode uses the whole width, so at zero separation it must equal the
        // full-width plain frame; so must each eye drawn alone.
        EXPECT_EQ(PixelsOf(Pair(nSlot, EStereoMode::Anaglyph, 0.0f)), whole);
        EXPECT_EQ(Eye(nSlot, 0, 0.0f), whole);
        EXPECT_EQ(Eye(nSlot, 1, 0.0f), whole);
    }
}

// Cross-eyed viewing puts the right eye's picture on the left, parallel
// viewing the left eye's: the halves trade places.
TEST_F(Stereo, CrossAndParallelTradeTheHalves)
{
    const CBitmap& cross = Pair(3, EStereoMode::Cross, 0.1f);
    const std::vector<uint32_t> crossLeft = Columns(cross, 0, W / 2), crossRight = Columns(cross, W - W / 2, W / 2);
    EXPECT_EQ(crossLeft, PixelsOf(m_stereo.EyePicture(1)));
    EXPECT_EQ(crossRight, PixelsOf(m_stereo.EyePicture(0)));
    EXPECT_NE(crossLeft, crossRight) << "the eyes must differ for the test to mean something";
    // Pair reuses m_frame, so from here on cross shows the parallel pair too; this is why its
    // halves were copied into vectors first.
    const CBitmap& parallel = Pair(3, EStereoMode::Parallel, 0.1f);
    EXPECT_EQ(Columns(parallel, 0, W / 2), crossRight);
    EXPECT_EQ(Columns(parallel, W - W / 2, W / 2), crossLeft);
}

// The red-cyan picture: red from the left eye's picture, green and blue
// from the right eye's, each exactly.
TEST_F(Stereo, AnaglyphTakesEachChannelFromOneEye)
{
    for (int nSlot : {1, 3, 4}) {
        SCOPED_TRACE(kFigureTable[nSlot].m_pszName);
        const std::vector<uint32_t> left = Eye(nSlot, 0, 0.08f);
        const std::vector<uint32_t> right = Eye(nSlot, 1, 0.08f);
        ASSERT_NE(left, right);
        const std::vector<uint32_t> picture = PixelsOf(Pair(nSlot, EStereoMode::Anaglyph, 0.08f));
        int nRed = 0, nCyan = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            // With 0x00RRGGBB pixels, 0xFF0000 selects red and 0x00FFFF green and blue. Red must
            // match the left eye and green and blue the right, pixel by pixel.
            ASSERT_EQ(picture[i] & 0xFF0000u, left[i] & 0xFF0000u) << "pixel " << i;
            ASSERT_EQ(picture[i] & 0x00FFFFu, right[i] & 0x00FFFFu) << "pixel " << i;
            // A pixel with red but no green or blue, such as 0x00FF0000, counts as red-only, and
            // the reverse counts as cyan-only. Both counts must be nonzero, so each eye
            // contributes a part the other lacks.
            nRed += (picture[i] & 0xFF0000u) != 0 && (picture[i] & 0xFFFFu) == 0;
            nCyan += (picture[i] & 0xFF0000u) == 0 && (picture[i] & 0xFFFFu) != 0;
        }
        EXPECT_GT(nRed, 0);
        EXPECT_GT(nCyan, 0);
    }
}

// The eyes look from either side without toe-in: a point of the plane
// z = 0 stays put, one in front of it moves right for the left eye and
// left for the right eye, one behind it the other way, and the two eyes'
// shifts mirror each other (to the pixel a truncation can take).
TEST_F(Stereo, EyesMirrorTheParallax)
{
    theCamera.SetCenter(W, H);
    theCamera.Recompute();
    CFigure* pFigure = m_figures.m_apFigures[4]; // 600-cell
    const int n = pFigure->m_nVertices;
    std::vector<int> mono(static_cast<size_t>(n)), left(mono), right(mono), flags(mono);
    std::vector<float> depth(static_cast<size_t>(n));
    // The plain projection fills each vertex's screen point, flags and space coordinates. Its x,
    // flags and depth are saved before the eye projections overwrite the screen points.
    ProjectVertices(pFigure->m_pVertices, n);
    for (int i = 0; i < n; ++i) {
        mono[i] = pFigure->m_pVertices[i].m_ptScreen.x;
        flags[i] = pFigure->m_pVertices[i].m_nFlags;
        depth[i] = pFigure->m_pVertices[i].m_fSpace[2];
    }
    const float fSeparation = 0.1f;
    ProjectVerticesFromEye(pFigure->m_pVertices, n, CStereoFrame::EyeX(0, fSeparation),
                           CStereoFrame::EyeShift(0, fSeparation));
    for (int i = 0; i < n; ++i) {
        left[i] = pFigure->m_pVertices[i].m_ptScreen.x;
        // Looking from an eye must not change a vertex's depth; only its screen x moves.
        EXPECT_EQ(pFigure->m_pVertices[i].m_fSpace[2], depth[i]);
    }
    ProjectVerticesFromEye(pFigure->m_pVertices, n, CStereoFrame::EyeX(1, fSeparation),
                           CStereoFrame::EyeShift(1, fSeparation));
    for (int i = 0; i < n; ++i)
        right[i] = pFigure->m_pVertices[i].m_ptScreen.x;
    int nFront = 0, nBehind = 0;
    for (int i = 0; i < n; ++i) {
        // Only vertices the plain projection marked VF_PROJECTED are compared.
        if (!(flags[i] & VF_PROJECTED))
            continue;
        // The two shifts must cancel to within 2 pixels. For example, left +5 and right -4 sum to
        // 1 and pass.
        EXPECT_LE(std::abs((left[i] - mono[i]) + (right[i] - mono[i])), 2) << "vertex " << i;
        // Negative depth counts as in front. The ±0.5 thresholds leave the band between them
        // unchecked, apart from points within 1e-3 of the plane, which must stay within 2 pixels
        // in both eyes.
        if (depth[i] < -0.5f) {
            ++nFront;
            EXPECT_GT(left[i], right[i]) << "vertex " << i;
        } else if (depth[i] > 0.5f) {
            ++nBehind;
            EXPECT_LT(left[i], right[i]) << "vertex " << i;
        } else if (std::fabs(depth[i]) < 1e-3f) {
            EXPECT_LE(std::abs(left[i] - right[i]), 2) << "vertex " << i;
        }
    }
    // More than ten vertices on each side, so both branches really ran.
    EXPECT_GT(nFront, 10);
    EXPECT_GT(nBehind, 10);
}

TEST(StereoKeys, SeparationStepsInHundredthsWithinItsBounds)
{
    CStereo stereo;
    EXPECT_EQ(stereo.m_fSeparation, kDefaultSeparation);
    // One step up from the default gives exactly 0.06f and one step down returns exactly to the
    // default, so exact float equality is expected.
    EXPECT_TRUE(stereo.Widen(1));
    EXPECT_EQ(stereo.m_fSeparation, 0.06f);
    EXPECT_TRUE(stereo.Widen(-1));
    EXPECT_EQ(stereo.m_fSeparation, kDefaultSeparation);
    // A large step clamps to 0 and still reports a change. A step that cannot move the value
    // returns false, at either bound.
    EXPECT_TRUE(stereo.Widen(-100));
    EXPECT_EQ(stereo.m_fSeparation, 0.0f);
    EXPECT_FALSE(stereo.Widen(-1));
    EXPECT_TRUE(stereo.Widen(100));
    EXPECT_EQ(stereo.m_fSeparation, kMaxSeparation);
    EXPECT_FALSE(stereo.Widen(1));
    // The cycle: off, cross, parallel, anaglyph, off.
    const EStereoMode aCycle[] = {EStereoMode::Cross, EStereoMode::Parallel, EStereoMode::Anaglyph, EStereoMode::Off};
    // Starts from the mode a fresh CStereo has, and four presses return to Off.
    for (EStereoMode eMode : aCycle) {
        stereo.Cycle();
        EXPECT_EQ(stereo.m_eMode, eMode);
    }
}

TEST(StereoOption, ReadsTheModesAndRefusesOthers)
{
    for (const char* pszMode : {"cross", "parallel", "anaglyph", "off"}) {
        const std::string strArg = std::string("--stereo=") + pszMode;
        // argc is 1 and the option is argv[0]: no program name precedes it.
        const char* argv[] = {strArg.c_str()};
        CViewerOptions options;
        std::string strError;
        ASSERT_TRUE(ParseViewerOptions(1, argv, nullptr, &options, &strError)) << strError;
        // Even "off" sets m_bStereo, so the option is recorded as given.
        EXPECT_TRUE(options.m_bStereo);
        EXPECT_STREQ(StereoModeName(options.m_eStereo), pszMode);
    }
    const char* argv[] = {"--stereo=red"};
    CViewerOptions options;
    std::string strError;
    EXPECT_FALSE(ParseViewerOptions(1, argv, nullptr, &options, &strError));
    // The refusal names every accepted mode and stays on one line.
    EXPECT_NE(strError.find("cross, parallel, anaglyph or off"), std::string::npos) << strError;
    EXPECT_EQ(strError.find('\n'), std::string::npos);
}

class ViewerStereo : public ::testing::Test
{
public:
    // m_screen is declared before m_app, so the headless screen is built before the app and
    // destroyed after it.
    ViewerStereo() : m_screen(W, H) { theCamera = CCamera(); }
    ~ViewerStereo() override { theCamera = CCamera(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_app.InitInstance());
        m_pWnd = m_app.m_pViewerWnd;
        // One frame is run so the screen holds the first picture before any key.
        m_screen.RunFrames(1);
    }
    void Key(UINT nChar)
    {
        // RunUntilIdle lets the key be handled fully; the tests then run a frame before reading
        // the screen.
        m_screen.PostKeyDown(nChar);
        m_screen.RunUntilIdle();
    }
    std::vector<uint32_t> Screen() const { return PixelsOf(*m_screen.Screen()); }

    CHeadlessScreen m_screen;
    CViewerApp m_app;
    CViewerWnd* m_pWnd = nullptr;
};

TEST_F(ViewerStereo, KeysCycleTheModesAndTheViewCarriesThem)
{
    const std::vector<uint32_t> mono = Screen();
    const std::string strMonoView = FormatViewString(m_pWnd->ShownView());
    EXPECT_EQ(strMonoView.find(".stereo-"), std::string::npos);
    Key('S');
    m_screen.RunFrames(1);
    EXPECT_EQ(m_pWnd->m_stereo.m_eMode, EStereoMode::Cross);
    EXPECT_NE(Screen(), mono);
    // One separation step moves it off the default, so the view gains a sep section after the
    // stereo one.
    Key(VK_OEM_PLUS);
    m_screen.RunFrames(1);
    const std::string strView = FormatViewString(m_pWnd->ShownView());
    EXPECT_NE(strView.find(".stereo-cross.sep-"), std::string::npos) << strView;
    const std::vector<uint32_t> pair = Screen();

    // Off again through the other modes; the view brings the pair back.
    Key('S');
    Key('S');
    Key('S');
    m_screen.RunFrames(1);
    EXPECT_EQ(m_pWnd->m_stereo.m_eMode, EStereoMode::Off);
    EXPECT_EQ(Screen(), mono);
    CViewState view;
    std::string strError;
    ASSERT_TRUE(ParseViewString(strView, &view, &strError)) << strError;
    EXPECT_EQ(view.m_eStereo, EStereoMode::Cross);
    EXPECT_EQ(view.m_fSeparation, 0.06f);
    // Applying the parsed view must restore the exact pair picture and format back to the same
    // string.
    m_pWnd->ApplyView(view);
    m_screen.RunFrames(1);
    EXPECT_EQ(Screen(), pair);
    EXPECT_EQ(FormatViewString(m_pWnd->ShownView()), strView);
    // A view of today, without sections, opens mono.
    ASSERT_TRUE(ParseViewString(strMonoView, &view, &strError)) << strError;
    m_pWnd->ApplyView(view);
    m_screen.RunFrames(1);
    EXPECT_EQ(Screen(), mono);
}

TEST(ViewSections, WrittenOnlyOffTheirDefaultsAndReadInOrder)
{
    CViewState view;
    view.m_mOrientation.Identity(1.0f);
    view.m_fEyeW = 1.0f;
    view.m_fEyeDist = 2.0f;
    view.m_fRange = 6.0f;
    view.m_fAperture = 0.9f;
    const std::string strPlain = FormatViewString(view);
    // The plain view has exactly two dots, so no optional section is written.
    EXPECT_EQ(std::count(strPlain.begin(), strPlain.end(), '.'), 2);
    for (EStereoMode eMode : {EStereoMode::Cross, EStereoMode::Parallel, EStereoMode::Anaglyph})
        for (float fSeparation : {kDefaultSeparation, 0.0f, 0.13f}) {
            CViewState with = view;
            with.m_eStereo = eMode;
            with.m_fSeparation = fSeparation;
            const std::string strText = FormatViewString(with);
            CViewState back;
            std::string strError;
            ASSERT_TRUE(ParseViewString(strText, &back, &strError)) << strText << ": " << strError;
            EXPECT_TRUE(SameView(back, with)) << strText;
            EXPECT_EQ(FormatViewString(back), strText);
        }
    CViewState sep = view;
    sep.m_fSeparation = 0.1f;
    const std::string strSep = FormatViewString(sep);
    // From the last '.', this is the sep section alone, so it can be put in front of a stereo
    // section.
    const std::string strSepSection = strSep.substr(strSep.rfind('.'));
    struct CBad
    {
        std::string strText;
        const char* pszWhy;
    };
    // Each bad text is paired with a piece of the error it must give, so every refusal is checked
    // for its reason, not only for failing.
    const CBad aBad[] = {
        {strPlain + ".stereo-off", "none of cross"},
        {strPlain + ".stereo-red", "none of cross"},
        {strPlain + ".stereo-", "no value"},
        {strPlain + ".colour-red", "does not know"},
        {strPlain + ".", "does not know"},
        {strPlain + strSepSection + ".stereo-cross", "out of order"},
        {strPlain + ".stereo-cross.stereo-cross", "out of order"},
        {strPlain + ".sep-AAAA", "6"},
        {strPlain + ".sep-AAAAPw", "from 0"},     // 0.5, beyond the widest
        {strPlain + ".sep-zcxMPQ", "without it"}, // the default's bits
    };
    for (const CBad& bad : aBad) {
        CViewState back;
        std::string strError;
        EXPECT_FALSE(ParseViewString(bad.strText, &back, &strError)) << bad.strText;
        EXPECT_NE(strError.find(bad.pszWhy), std::string::npos) << bad.strText << ": " << strError;
    }
}

} // namespace
