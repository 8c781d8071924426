// A frame of a large figure of the uniform family: drawn in the bands the
// screen's rows give, as the twelve are (each band draws only the edges
// binned to it), with exactly the pixels of the plain frame on one thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/rotation_step.h"
#include "figures/mesh.h"
#include "figures/uniform/uniform_holder.h"
#include "gfx/gdi.h"
#include "render/band_pool.h"
#include "render/camera.h"
#include "render/figure_list.h"
#include "render/frame.h"
#include "render/frame_bands.h"
#include "render/pens.h"

namespace {

TEST(UniformFrame, BandsFollowTheScreenAlone)
{
    for (int nThreads = 1; nThreads <= 2; ++nThreads) {
        // Bands of about a megabyte: 136 rows of 1920 pixels, 68 of 3840.
        EXPECT_EQ(BandsFor(1920, 1080, nThreads), 8);
        EXPECT_EQ(BandsFor(3840, 2160, nThreads), 32);
        // At least one per thread, none without a row.
        EXPECT_EQ(BandsFor(64, 64, nThreads), nThreads);
        EXPECT_EQ(BandsFor(640, 1, nThreads), 1);
    }
}

TEST(UniformFrame, TheBandedFrameIsThePlainFrame)
{
    // The pens of the catalogue, at the family's width.
    CFigureList figures;
    CUniformHolder holder;
    CUniformChoice choice;
    std::string strError;
    ASSERT_TRUE(FindUniformFigure("omnitruncated 120-cell", &choice, &strError)) << strError;
    ASSERT_TRUE(holder.Hold(choice, &strError)) << strError;
    DestroyPens();
    BuildPens(holder.PenWidth());

    constexpr int W = 640, H = 480;
    theCamera = CCamera();
    theCamera.SetCenter(W, H);
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, 0.0666, 0.05, 0.004, mRotX, mRotY, mRotZW);
    theCamera.Recompute();

    CBitmap bitmap, window, plain;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, W, H));
    ASSERT_TRUE(window.CreateCompatibleBitmap(nullptr, W, H));
    ASSERT_TRUE(plain.CreateCompatibleBitmap(nullptr, W, H));
    CDC windowDC;
    windowDC.CreateCompatibleDC(nullptr);
    windowDC.SelectObject(&window);
    theFrameBands().SetThreads(2);
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        DrawFigureFrame(&windowDC, bitmap, CRect(0, 0, W, H), holder.m_pFigure);
        std::memset(plain.Pixels(), 0, sizeof(uint32_t) * W * H);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&plain);
        int nLastPenKey = -1;
        holder.m_pFigure->DrawList(dc, nLastPenKey);
        dc.DeleteDC();
        EXPECT_EQ(std::memcmp(static_cast<const CBitmap&>(window).Pixels(), plain.Pixels(), sizeof(uint32_t) * W * H),
                  0)
            << "frame " << nFrame;
    }
    windowDC.DeleteDC();
    theFrameBands().SetThreads(CBandPool::DefaultThreads());
    theCamera = CCamera();
    DestroyPens();
    BuildPens(thePenWidth);
}

} // namespace
