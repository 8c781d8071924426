#include "render/camera.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/rotation_step.h"
#include "float_bits.h"
#include "geometry/truncate.h"

namespace {

// Puts the global camera in its start state on a 1024 x 768 client area.
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theCamera = CCamera();
        theCamera.SetCenter(1024, 768);
        theCamera.Recompute();
    }
    void TearDown() override { theCamera = CCamera(); }

    static CVertex At(float x, float y, float z, float w)
    {
        CVertex v{};
        v.SetModel(x, y, z, w);
        return v;
    }
};

TEST_F(CameraTest, WorkedExampleOnA1024By768Client)
{
    const CCamera& c = theCamera;
    EXPECT_EQ(c.m_ptCenter.x, 512);
    EXPECT_EQ(c.m_ptCenter.y, 384);
    // The derived values as float bits: 0.01 - 2, 0.9 x 6 and its three
    // quarters, each rounded to float, and 512 x 6 over that half width.
    EXPECT_EQ(Bits(c.m_fNear), 0xbffeb852u); // -1.99000001
    EXPECT_NEAR(c.m_fNear, -1.99, 1e-6);
    EXPECT_EQ(c.m_fFar, 4.0f);
    EXPECT_EQ(Bits(c.m_fHalfWidth), 0x40acccccu); // 5.39999962
    EXPECT_NEAR(c.m_fHalfWidth, 5.3999996, 1e-7);
    EXPECT_EQ(Bits(c.m_fHalfHeight), 0x40819999u); // 4.04999971
    EXPECT_NEAR(c.m_fHalfHeight, 4.0499997, 1e-7);
    EXPECT_EQ(Bits(c.m_fScale), 0x440e38e4u); // 568.888916
    EXPECT_NEAR(c.m_fScale, 568.88892, 1e-4);

    CVertex v = At(0.5f, 0.5f, 0.5f, 0.5f);
    v.Project();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(v.m_fView[k], 0.5f);
    EXPECT_EQ(v.m_fSpace[0], 1.0f);
    EXPECT_EQ(v.m_fSpace[2], 1.0f);
    EXPECT_EQ(v.m_ptScreen.x, 189);
    EXPECT_EQ(v.m_ptScreen.y, 189);
    EXPECT_EQ(v.m_nFlags, VF_PROJECTED | VF_ON_SCREEN);
    const CScreenPos p = v.ScreenPoint();
    EXPECT_EQ(p.x, 701);
    EXPECT_EQ(p.y, 573);
}

TEST_F(CameraTest, SetCenterTruncates)
{
    theCamera.SetCenter(1023, 767);
    EXPECT_EQ(theCamera.m_ptCenter.x, 511);
    EXPECT_EQ(theCamera.m_ptCenter.y, 383);
}

// Each case puts the turned point's 3-D image exactly on a clip limit.
TEST_F(CameraTest, ClipLimitsAreExclusive)
{
    const CCamera& c = theCamera;
    struct
    {
        const char* what;
        float space[3];
        uint8_t flags;
    } cases[] = {
        {"z at near", {0, 0, c.m_fNear}, VF_TOO_NEAR},
        {"z below near", {0, 0, -3.0f}, VF_TOO_NEAR},
        {"z at far", {0, 0, c.m_fFar}, 0},
        {"|x| at half width", {-c.m_fHalfWidth, 0, 1}, 0},
        {"|y| at half height", {0, c.m_fHalfHeight, 1}, 0},
        {"inside", {0.5f, -0.5f, 1}, VF_PROJECTED | VF_ON_SCREEN},
    };
    for (const auto& k : cases) {
        CVertex v{};
        for (int i = 0; i < 3; ++i)
            v.m_fSpace[i] = k.space[i];
        v.ToScreen();
        EXPECT_EQ(v.m_nFlags, k.flags) << k.what;
    }
}

TEST_F(CameraTest, PointAtTheFourDimensionalEyeIsBehindIt)
{
    CVertex pole = At(0, 0, 0, 1);
    pole.Project();
    EXPECT_EQ(pole.m_nFlags, VF_BEHIND_EYE);

    theCamera.SetEyeW(1.5f);
    CVertex v = At(0, 0, 0.6f, 0.8f);
    v.Project();
    EXPECT_EQ(v.TestFlags(VF_BEHIND_EYE), 0);
    // z scaled by 1.5 / (1.5 - 0.8): 9 / 7 as a float.
    EXPECT_EQ(Bits(v.m_fSpace[2]), 0x3fa49249u); // 1.28571427
}

TEST_F(CameraTest, OffsetEqualToTheCentreIsProjectedButOffScreen)
{
    // At z = 1 the offset is x scale / 3: this x lands half a pixel past
    // 512.
    CVertex v{};
    v.m_fSpace[0] = FromBits(0x402cf7ffu); // 2.70263648
    v.m_fSpace[2] = 1.0f;
    v.ToScreen();
    EXPECT_EQ(v.m_ptScreen.x, 512);
    EXPECT_EQ(v.m_nFlags, VF_PROJECTED);
}

TEST_F(CameraTest, OffsetsTruncateTowardZero)
{
    // -0.9 and 1.9 of a pixel at z = 1: trunc gives 0 and 1, not -1 and 1.
    CVertex v{};
    v.m_fSpace[0] = FromBits(0xbb9b851eu); // -0.00474609388
    v.m_fSpace[1] = FromBits(0x3c2428f5u); // 0.0100195305
    v.m_fSpace[2] = 1.0f;
    v.ToScreen();
    EXPECT_EQ(v.m_ptScreen.x, 0);
    EXPECT_EQ(v.m_ptScreen.y, 1);
}

TEST(Truncate, SaturatesAndMapsNaNToZero)
{
    struct
    {
        double in;
        int out;
    } cases[] = {
        {-0.9, 0},
        {0.9, 0},
        {-1.5, -1},
        {2147483647.9, INT_MAX},
        {3e9, INT_MAX},
        {-2147483648.9, INT_MIN},
        {-3e9, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncateToInt(c.in), c.out) << c.in;
}

TEST_F(CameraTest, ScreenPointSaturatesInsteadOfOverflowing)
{
    CVertex v{};
    v.m_ptScreen = CScreenPos{INT_MAX - 10, INT_MIN + 10};
    const CScreenPos p = v.ScreenPoint();
    EXPECT_EQ(p.x, INT_MAX);
    EXPECT_EQ(p.y, INT_MIN + 10 + 384);
}

TEST_F(CameraTest, SettersWaitForRecompute)
{
    theCamera.SetEye(4.0f, 10.0f);
    theCamera.SetAperture(0.5f);
    EXPECT_EQ(theCamera.m_fFar, 4.0f);
    EXPECT_EQ(Bits(theCamera.m_fHalfWidth), 0x40acccccu); // 0.9 x 6 as before
    theCamera.Recompute();
    EXPECT_EQ(theCamera.m_fFar, 6.0f);
    EXPECT_EQ(Bits(theCamera.m_fNear), 0xc07f5c29u); // 0.01 - 4: -3.99000001
    EXPECT_EQ(theCamera.m_fHalfWidth, 5.0f);
    EXPECT_EQ(theCamera.m_fHalfHeight, 3.75f);
}

TEST_F(CameraTest, DegenerateRangeOrApertureProjectsNothing)
{
    const float points[][4] = {{0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, -1, 0}, {0.1f, 0, 0, -0.9f}};
    for (int mode = 0; mode < 2; ++mode) {
        SetUp();
        if (mode == 0)
            theCamera.SetEye(0.0f, 0.0f);
        else
            theCamera.SetAperture(0.0f);
        theCamera.Recompute();
        for (const auto& p : points) {
            CVertex v = At(p[0], p[1], p[2], p[3]);
            v.Project();
            EXPECT_EQ(v.TestFlags(VF_PROJECTED), 0) << mode;
        }
    }
}

TEST_F(CameraTest, AccumulateTable)
{
    // The identity step leaves the orientation as it is, bit for bit.
    theCamera.m_mOrientation.SetPlaneRotation(0, 3, 0.7);
    const CMatrix5 before = theCamera.m_mOrientation;
    theCamera.Accumulate();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Bits(theCamera.m_mOrientation.m_fCell[r][c]), Bits(before.m_fCell[r][c]));

    // Rows become rows of O x S-transposed.
    theCamera.ResetOrientation();
    CMatrix5 step;
    step.SetPlaneRotation(0, 1, 0.25);
    theCamera.SetStep(step, CMatrix5().Identity(1.0f));
    theCamera.Accumulate();
    EXPECT_EQ(theCamera.m_mOrientation.m_fCell[0][1], step.m_fCell[1][0]);
    EXPECT_EQ(theCamera.m_mOrientation.m_fCell[1][0], step.m_fCell[0][1]);

    // A row whose fifth cell becomes 2 is halved, fifth cell included. The
    // fifth row is not combined at all: given a cell the step would double
    // and then halve, it keeps its value rather than becoming 0.25.
    theCamera.ResetOrientation();
    theCamera.m_mOrientation.m_fCell[2][4] = 1.0f;
    theCamera.m_mOrientation.m_fCell[4][0] = 0.5f;
    CMatrix5 doubling;
    doubling.Identity(1.0f);
    doubling.m_fCell[4][4] = 2.0f;
    doubling.m_fCell[2][2] = 3.0f;
    theCamera.SetStep(doubling, CMatrix5().Identity(1.0f));
    theCamera.Accumulate();
    EXPECT_EQ(theCamera.m_mOrientation.m_fCell[2][2], 1.5f);
    EXPECT_EQ(theCamera.m_mOrientation.m_fCell[2][4], 1.0f);
    EXPECT_EQ(theCamera.m_mOrientation.m_fCell[4][0], 0.5f);
    // A row whose fifth cell is 0 is never divided.
    EXPECT_EQ(theCamera.m_mOrientation.m_fCell[0][0], 1.0f);
}

// The fastest turning the controls give: the pointer in a corner of a 4:3
// screen and the (z, w) plane after a hundred presses of Up.
void SetFastStep()
{
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, -0.2, -0.15, -0.4, mRotX, mRotY, mRotZW);
}

TEST_F(CameraTest, ManyFastStepsKeepTheOrientationARotation)
{
    // Unmended, these steps carry the orientation about 1e-2 from a
    // rotation; mended after each step it never passes the bound.
    SetFastStep();
    double dWorst = 0.0;
    int nMended = 0;
    for (int n = 0; n < 300000; ++n) {
        theCamera.Accumulate();
        nMended += theCamera.KeepRotation();
        dWorst = std::fmax(dWorst, RotationDrift(theCamera.m_mOrientation));
    }
    EXPECT_LE(dWorst, kRotationDriftBound);
    EXPECT_GT(nMended, 0);
    // The mend touches only the 4x4 block: the fifth row and column stay.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(theCamera.m_mOrientation.m_fCell[i][4], 0.0f);
        EXPECT_EQ(theCamera.m_mOrientation.m_fCell[4][i], 0.0f);
    }
    EXPECT_EQ(theCamera.m_mOrientation.m_fCell[4][4], 1.0f);
}

TEST_F(CameraTest, KeepRotationLeavesAnOrientationBelowTheBoundBitForBit)
{
    // A few hundred fast steps: rounding has moved the orientation off a
    // rotation, but not as far as the bound.
    SetFastStep();
    for (int n = 0; n < 200; ++n)
        theCamera.Accumulate();
    const double dDrift = RotationDrift(theCamera.m_mOrientation);
    ASSERT_GT(dDrift, 0.0);
    ASSERT_LE(dDrift, kRotationDriftBound);
    const CMatrix5 before = theCamera.m_mOrientation;
    EXPECT_FALSE(theCamera.KeepRotation());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(Bits(theCamera.m_mOrientation.m_fCell[r][c]), Bits(before.m_fCell[r][c])) << r << c;
}

TEST_F(CameraTest, KeepRotationMendsAnOrientationPastTheBound)
{
    struct CCase
    {
        float fScale; // of row 1, which then strays from unit length
        bool bMended;
    };
    // Far beyond what rounding gives, a row of length 0.98, 2 or infinite is
    // no orientation to mend: it is left as it is.
    const CCase cases[] = {{1.0f + 4e-6f, false}, {1.0f + 2e-5f, true}, {1.0f + 1e-3f, true},
                           {0.98f, false},        {2.0f, false},        {INFINITY, false}};
    for (const CCase& c : cases) {
        theCamera.m_mOrientation.SetPlaneRotation(0, 3, 0.7);
        for (int k = 0; k < 4; ++k)
            theCamera.m_mOrientation.m_fCell[1][k] *= c.fScale;
        const CMatrix5 before = theCamera.m_mOrientation;
        EXPECT_EQ(theCamera.KeepRotation(), c.bMended) << c.fScale;
        if (c.bMended) {
            EXPECT_LT(RotationDrift(theCamera.m_mOrientation), 1e-6) << c.fScale;
        } else {
            EXPECT_EQ(std::memcmp(&before, &theCamera.m_mOrientation, sizeof before), 0) << c.fScale;
        }
    }
}

} // namespace
