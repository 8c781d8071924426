// A frame allocates nothing: the figures, the pens and the bitmaps are all
// made before the first frame, the draw list lives in the edges, and the
// room where a frame bins its list by band is made by the first frame of a
// figure at a size, for the twelve and for the uniform family alike.

#include <gtest/gtest.h>

#include "alloc_probe.h"
#include "app/rotation_step.h"
#include "figures/mesh.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_holder.h"
#include "geometry/matrix5.h"
#include "gfx/gdi.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"
#include "render/pens.h"

#include <string>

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

// The largest figure of the family, with the pens the viewer makes for it,
// after one of the twelve has been drawn at the same size.
TEST(FamilyFrameAllocations, NoneAfterTheFirstFrame)
{
    StartTurning();
    CFigureList figures;
    CBitmap bitmap, windowBitmap;
    bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    windowBitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight);
    CDC windowDC;
    windowDC.CreateCompatibleDC(nullptr);
    windowDC.SelectObject(&windowBitmap);
    const CRect rc(0, 0, kWidth, kHeight);
    DrawFrame(&windowDC, bitmap, rc, &figures);

    CUniformHolder holder;
    CUniformChoice choice;
    std::string strError;
    ASSERT_TRUE(FindUniformFigure("omnitruncated 120-cell", &choice, &strError)) << strError;
    ASSERT_TRUE(holder.Hold(choice, &strError)) << strError;
    DestroyPens();
    BuildPens(holder.PenWidth());
    DrawFigureFrame(&windowDC, bitmap, rc, holder.m_pFigure);
    ASSERT_NE(holder.m_pFigure->m_pDrawList, nullptr) << "the frame must draw something to prove anything";
    {
        CAllocProbe probe;
        for (int i = 0; i < 5; ++i)
            DrawFigureFrame(&windowDC, bitmap, rc, holder.m_pFigure);
        EXPECT_EQ(probe.Allocations(), 0);
    }
    windowDC.DeleteDC();
    DestroyPens();
    BuildPens(thePenWidth);
    theCamera = CCamera();
}

INSTANTIATE_TEST_SUITE_P(EverySlot, FrameAllocations, ::testing::Range(0, CFigureList::kSlots));

} // namespace
