#include <gtest/gtest.h>

#include <cmath>

#include "figures/tesseract.h"
#include "gfx/gdi.h"
#include "render/camera.h"
#include "render/draw_list.h"
#include "render/figure_list.h"
#include "render/pens.h"

namespace {

// One frame of the tesseract at the default camera and the identity
// orientation, drawn into a 1024 x 768 memory bitmap.
class TesseractFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theCamera = CCamera();
        theCamera.SetCenter(1024, 768);
        BuildPens(thePenWidth);
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(nullptr, 1024, 768));
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        m_dc.SelectObject(&m_bitmap);
    }
    void TearDown() override
    {
        m_dc.DeleteDC();
        DestroyPens();
        theCamera = CCamera();
    }

    void Draw()
    {
        theCamera.Recompute();
        m_tesseract.Render(m_dc);
    }

    int LitPixels() const
    {
        int n = 0;
        for (int i = 0; i < 1024 * 768; ++i)
            n += m_bitmap.Pixels()[i] != 0;
        return n;
    }

    CTesseract m_tesseract;
    CBitmap m_bitmap;
    CDC m_dc;
};

TEST_F(TesseractFrame, NearestSegmentIsDrawnLastWithItsWidePen)
{
    Draw();
    ASSERT_NE(m_tesseract.m_pDrawList, nullptr);
    const CEdge* pLast = m_tesseract.m_pDrawList;
    int nQueued = 1;
    for (; pLast->m_pNext; pLast = pLast->m_pNext, ++nQueued)
        EXPECT_GE(pLast->m_fDepth, pLast->m_pNext->m_fDepth);

    // Every queued edge qualifies: one end on the screen, the other projected.
    for (const CEdge* e = m_tesseract.m_pDrawList; e; e = e->m_pNext) {
        EXPECT_TRUE(e->TestFlags(EF_QUEUED));
        EXPECT_TRUE(e->m_pFrom->TestFlags(VF_PROJECTED) && e->m_pTo->TestFlags(VF_PROJECTED));
        EXPECT_TRUE(e->m_pFrom->TestFlags(VF_ON_SCREEN) || e->m_pTo->TestFlags(VF_ON_SCREEN));
    }

    // At the identity the tesseract's nearest corners (w = +1/2, z = -1/2)
    // project past the screen's sides, so the nearest drawn segment lies at
    // depth step 8: the red scheme's pen (220, 192, 192), 14 pixels wide,
    // drawn last, with nothing drawn over its start.
    const int nKey = PenKey(pLast->m_fDepth, pLast->m_nColor);
    EXPECT_EQ(theLastPenKey, nKey);
    EXPECT_EQ(nKey, 256 + 8);
    const CPen* pen = thePenTable[nKey >> 8][nKey & 0xFF];
    EXPECT_EQ(pen->Width(), 14);
    EXPECT_EQ(pen->Pixel(), 0xDCC0C0u);
    const CScreenPos p = pLast->FromPoint();
    EXPECT_EQ(m_bitmap.PixelAt(p.x, p.y), pen->Pixel());
    EXPECT_EQ(m_bitmap.PixelAt(p.x + pen->Width() / 2 - 1, p.y), pen->Pixel());
    EXPECT_GT(nQueued, 100);
}

TEST_F(TesseractFrame, BlackWhereNoEdgeRuns)
{
    Draw();
    // The corners of the screen lie far outside every projected arc.
    for (const auto& pt : {CPoint(0, 0), CPoint(1023, 0), CPoint(0, 767), CPoint(1023, 767), CPoint(5, 380)})
        EXPECT_EQ(m_bitmap.PixelAt(pt.x, pt.y), 0u) << pt.x << "," << pt.y;
    EXPECT_GT(LitPixels(), 1000);
}

TEST_F(TesseractFrame, DegenerateCameraDrawsNothingAndSelectsNoPen)
{
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 0)
            theCamera.SetAperture(0.0f);
        else
            theCamera.SetEye(2.0f, 0.0f);
        CPen* pDefault = static_cast<CPen*>(m_dc.GetCurrentObject(OBJ_PEN));
        Draw();
        EXPECT_EQ(m_tesseract.m_pDrawList, nullptr) << mode;
        EXPECT_EQ(theLastPenKey, -1) << mode;
        EXPECT_EQ(m_dc.GetCurrentObject(OBJ_PEN), pDefault) << mode;
        EXPECT_EQ(LitPixels(), 0) << mode;
        theCamera = CCamera();
        theCamera.SetCenter(1024, 768);
    }
}

// A rotation that is no longer finite gives the points NaN coordinates: a
// NaN w puts a point behind the 4-D eye, a NaN x, y or z outside the view
// box. The frame is empty, never a heap of points drawn at the centre.
TEST_F(TesseractFrame, NonFiniteRotationDrawsNothing)
{
    const float aValues[] = {INFINITY, -INFINITY, NAN};
    for (int nMatrix = 0; nMatrix < 2; ++nMatrix)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                for (float fValue : aValues) {
                    // Row 4 of the orientation is never read nor written.
                    if (nMatrix == 0 && r == 4)
                        continue;
                    theCamera = CCamera();
                    theCamera.SetCenter(1024, 768);
                    CMatrix5& m = nMatrix == 0 ? theCamera.m_mOrientation : theCamera.m_mStep;
                    m.m_fCell[r][c] = fValue;
                    Draw();
                    EXPECT_EQ(m_tesseract.m_pDrawList, nullptr) << nMatrix << " " << r << "," << c << " " << fValue;
                    EXPECT_EQ(theLastPenKey, -1);
                }
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(TesseractFrame, EachFrameTakesOneOrientationStep)
{
    CMatrix5 step;
    step.SetPlaneRotation(0, 3, 0.1);
    theCamera.SetStep(step, CMatrix5().Identity(1.0f));
    Draw();
    Draw();
    CMatrix5 twice;
    twice.Identity(1.0f);
    twice.Multiply(step);
    twice.Multiply(step);
    // Two accumulations of a rotation in (0, 3) turn by the angle twice;
    // Accumulate multiplies by the step's transpose.
    EXPECT_NEAR(theCamera.m_mOrientation.m_fCell[0][3], twice.m_fCell[3][0], 1e-6);
}

TEST(DrawCurrent, LeavesTheDevicePenAsItWas)
{
    theCamera = CCamera();
    theCamera.SetCenter(320, 240);
    theCamera.Recompute();
    CFigureList list;
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 320, 240);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    CPen mine;
    mine.CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    dc.SelectObject(&mine);
    for (int slot : {0, 4, 11}) {
        list.m_nCurrent = slot;
        list.DrawCurrent(dc);
        EXPECT_NE(list.m_apFigures[slot]->m_pDrawList, nullptr) << slot;
        EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), &mine) << slot;
    }
    dc.DeleteDC();
    theCamera = CCamera();
}

} // namespace
