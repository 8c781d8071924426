// A frame allocates nothing: the figures, the pens and the bitmaps are all
// made before the first frame, and the draw list lives in the edges.

#include <gtest/gtest.h>

#include "alloc_probe.h"
#include "app/rotation_step.h"
#include "figures/mesh.h"
#include "geometry/matrix5.h"
#include "platform/gdi.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// The camera of a viewer whose pointer rests off centre and whose (z, w)
// rotation runs, so that every frame turns the figure.
void StartTurning()
{
    theCamera = CCamera();
    theCamera.SetCenter(kWidth, kHeight);
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, 0.0666, 0.05, 0.004, mRotX, mRotY, mRotZW);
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

    // The viewer's frame, into a second bitmap standing for the window.
    void Frame() { DrawFrame(&m_windowDC, m_bitmap, CRect(0, 0, kWidth, kHeight), &m_figures); }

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
