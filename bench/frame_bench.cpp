// The per-frame costs of every figure at every screen size: the pipeline
// alone, the drawing alone, the whole frame, and the frame's fixed cost
// (clear and copy) that no figure can go below.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_benchmarks.h"
#include "bench_scene.h"
#include "figures/figure_table.h"
#include "figures/mesh.h"
#include "render/band_pool.h"

namespace {

// Accumulate, Project of every vertex, queueing and ordering the draw list.
void Pipeline(benchmark::State& state, int nSize, int nSlot)
{
    const CScreenSize& size = kScreenSize[nSize];
    CFigure& figure = *SharedCatalogue().m_apFigures[nSlot];
    StartTurning(size.m_nWidth, size.m_nHeight);
    for (auto _ : state) {
        figure.BuildDrawList();
        benchmark::DoNotOptimize(figure.m_pDrawList);
        benchmark::ClobberMemory();
    }
}

// The pen selections and the lines of each turning frame's list, into the
// off-screen bitmap; the list is built outside the timed part.
void Draw(benchmark::State& state, int nSize, int nSlot)
{
    const CScreenSize& size = kScreenSize[nSize];
    CFigure& figure = *SharedCatalogue().m_apFigures[nSlot];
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

// What the viewer's timer does for one frame, with the frame's bands on
// nThreads threads.
void Frame(benchmark::State& state, int nSize, int nSlot, int nThreads)
{
    const CScreenSize& size = kScreenSize[nSize];
    CFigureList& figures = SharedCatalogue();
    figures.m_nCurrent = nSlot;
    theFrameBands().SetThreads(nThreads);
    StartTurning(size.m_nWidth, size.m_nHeight);
    CFrameTarget target(size.m_nWidth, size.m_nHeight);
    for (auto _ : state) {
        target.Compose(&figures);
        benchmark::ClobberMemory();
    }
    theFrameBands().SetThreads(CBandPool::DefaultThreads());
}

// A whole-screen frame with nothing drawn, on one thread: the clear blacks
// every pixel and the copy moves every one, as when both bitmaps count all
// their pixels as drawn. What a frame cost whatever it showed, before the
// clear and the copy followed what was drawn.
void Floor(benchmark::State& state, int nSize)
{
    const CScreenSize& size = kScreenSize[nSize];
    theFrameBands().SetThreads(1);
    CFrameTarget target(size.m_nWidth, size.m_nHeight);
    for (auto _ : state) {
        target.m_bitmap.MarkAllDrawn();
        target.m_windowBitmap.MarkAllDrawn();
        target.Compose(nullptr);
        benchmark::ClobberMemory();
    }
    theFrameBands().SetThreads(CBandPool::DefaultThreads());
}

} // namespace

void RegisterFrameBenchmarks()
{
    for (int nSize = 0; nSize < kScreenSizes; ++nSize) {
        const std::string sSize = kScreenSize[nSize].m_pszName;
        benchmark::RegisterBenchmark(("floor/" + sSize).c_str(), Floor, nSize)->Unit(benchmark::kMicrosecond);
        for (int nSlot = 0; nSlot < CFigureList::kSlots; ++nSlot) {
            const std::string sCase = sSize + "/" + kFigureTable[nSlot].m_pszFileName;
            benchmark::RegisterBenchmark(("pipeline/" + sCase).c_str(), Pipeline, nSize, nSlot)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("draw/" + sCase).c_str(), Draw, nSize, nSlot)->Unit(benchmark::kMicrosecond);
            // Process CPU time: the helper threads' work counts too.
            for (int nThreads = 1; nThreads <= 2; ++nThreads)
                benchmark::RegisterBenchmark(("frame" + std::to_string(nThreads) + "t/" + sCase).c_str(), Frame,
                                             nSize, nSlot, nThreads)
                    ->Unit(benchmark::kMicrosecond)
                    ->MeasureProcessCPUTime();
        }
    }
}
