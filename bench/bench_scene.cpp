/*
 * Holds the state the benchmarks share: one catalogue built on demand and kept until dropped, the
 * camera reset and set turning for a screen size, and a frame target whose window bitmap has a
 * device context. TimeDrawList starts the camera turning first, then times only the drawing of
 * each freshly rebuilt list.
 */
#include "bench_scene.h"

#include <memory>

#include "app/rotation_step.h"
#include "figures/mesh.h"
#include "geometry/matrix5.h"
#include "render/camera.h"
#include "render/frame.h"

const CScreenSize kScreenSize[kScreenSizes] = {
    {1920, 1080, "1920x1080"},
    {3840, 2160, "3840x2160"},
};

namespace {

std::unique_ptr<CFigureList> thePointerToShared;

} // namespace

CFigureList& SharedCatalogue()
{
    // Built only on the first call after start-up or after DropSharedCatalogue; later calls return
    // the same list.
    if (!thePointerToShared)
        thePointerToShared.reset(new CFigureList);
    return *thePointerToShared;
}

void DropSharedCatalogue()
{
    thePointerToShared.reset();
}

void StartTurning(int nWidth, int nHeight)
{
    theCamera = CCamera();
    theCamera.SetCenter(nWidth, nHeight);

    // The mouse handler's rates, in its integer-then-double order.
    const double dRateScale = 0.2;
    // At 1920x1080, x = 1280 and y = 720, so dRateX = 640 * 0.2 / 1920 ≈ 0.0667 and dRateY = 360 *
    // 0.2 / 1920 = 0.0375; both rates divide by the width.
    const int x = nWidth / 2 + nWidth / 6;
    const int y = nHeight / 2 + nHeight / 6;
    const double dRateX = (2 * x - nWidth) * dRateScale / nWidth;
    const double dRateY = (2 * y - nHeight) * dRateScale / nWidth;
    const double dRateZW = 0.02 * dRateScale * (40 - 39) + 0.0;

    // The first frame's rebuild of the rotations, plane pair (., 2).
    CMatrix5 mRotX, mRotY, mRotZW;
    RebuildStep(RD_POINTER_PAIR | RD_ZW_PLANE, 2, dRateX, dRateY, dRateZW, mRotX, mRotY, mRotZW);
    theCamera.Recompute();
}

CFrameTarget::CFrameTarget(int nWidth, int nHeight) : m_rcClient(0, 0, nWidth, nHeight)
{
    m_bitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight);
    m_windowBitmap.CreateCompatibleBitmap(nullptr, nWidth, nHeight);
    m_windowDC.CreateCompatibleDC(nullptr);
    // The window bitmap stays selected into m_windowDC for the target's whole life; the destructor
    // deletes only the DC.
    m_windowDC.SelectObject(&m_windowBitmap);
}

CFrameTarget::~CFrameTarget()
{
    m_windowDC.DeleteDC();
}

void CFrameTarget::Compose(CFigureList* pFigures)
{
    DrawFrame(&m_windowDC, m_bitmap, m_rcClient, pFigures);
}

void TimeDrawList(benchmark::State& state, CFigure& figure, const CScreenSize& size)
{
    StartTurning(size.m_nWidth, size.m_nHeight);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, size.m_nWidth, size.m_nHeight);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    for (auto _ : state) {
        state.PauseTiming();
        figure.BuildDrawList();
        state.ResumeTiming();
        figure.DrawList(dc);
        benchmark::ClobberMemory();
    }
    dc.DeleteDC();
}
