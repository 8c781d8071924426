// A frame allocates nothing: the figures, the pens and the bitmaps are all
// made before the first frame, and the draw list lives in the edges.

#include <gtest/gtest.h>

#include "alloc_probe.h"
#include "figures/figure_list.h"
#include "figures/mesh.h"
#include "geometry/matrix5.h"
#include "platform/gdi.h"
#include "render/camera.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// The camera of a viewer whose pointer rests off centre and whose (z, w)
// rotation runs, so that every frame turns the figure.
void StartTurning()
{
    theCamera = CCamera();
    theCamera.SetCenter(kWidth, kHeight);
    CMatrix5 mRotX, mRotY, mRotZW;
    mRotX.SetPlaneRotation(0, 2, 0.0666);
    mRotY.SetPlaneRotation(1, 2, 0.05);
    mRotY.Multiply(mRotX);
    mRotZW.SetPlaneRotation(2, 3, 0.004);
    theCamera.SetStep(mRotY, mRotZW);
    theCamera.Recompute();
}

class FrameAllocations : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        StartTurning();
        m_figures.m_nCurrent = GetParam();
        m_bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
        m_windowBitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
        m_windowDC.CreateCompatibleDC(nullptr);
        m_windowDC.SelectObject(&m_windowBitmap);
    }
    void TearDown() override
    {
        m_windowDC.DeleteDC();
        theCamera = CCamera();
    }

    // The viewer's frame: memory DC, clear, the current figure, the copy.
    void Frame()
    {
        CDC memDC;
        memDC.CreateCompatibleDC(&m_windowDC);
        CBitmap* pOld = memDC.SelectObject(&m_bitmap);
        memDC.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(0, 0, 0));
        m_figures.DrawCurrent(memDC);
        m_windowDC.BitBlt(0, 0, kWidth, kHeight, &memDC, 0, 0, SRCCOPY);
        if (pOld)
            memDC.SelectObject(pOld);
        memDC.DeleteDC();
    }

    CFigureList m_figures;
    CBitmap m_bitmap;
    CBitmap m_windowBitmap;
    CDC m_windowDC;
};

TEST_P(FrameAllocations, NoneAfterTheFirstFrame)
{
    Frame();
    CFigure* pFigure = m_figures.m_apFigures[GetParam()];
    ASSERT_NE(pFigure->m_pDrawList, nullptr) << "the frame must draw something to prove anything";
    {
        CAllocProbe probe;
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_EQ(probe.Allocations(), 0);
    }
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&m_bitmap);
        CAllocProbe probe;
        for (int i = 0; i < 5; ++i)
            pFigure->Render(dc);
        EXPECT_EQ(probe.Allocations(), 0);
        dc.DeleteDC();
    }
}

INSTANTIATE_TEST_SUITE_P(EverySlot, FrameAllocations, ::testing::Range(0, CFigureList::kSlots));

} // namespace
