// The per-frame costs of every figure at every screen size: the pipeline
// alone, the drawing alone, the whole frame, and two floors no frame can go
// below: the machine's (one memset and one memcpy of the whole screen) and
// our own frame's with nothing drawn (its clear and copy of every pixel).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
    TimeDrawList(state, *SharedCatalogue().m_apFigures[nSlot], kScreenSize[nSize]);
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

// The machine's floor for a frame: one memset of the whole screen's 32-bit
// pixels and one memcpy of them into a second screen, on one thread, with
// the C library's own wide stores. A frame that clears a screen and copies
// it once cannot be cheaper on this memory.
void RawFloor(benchmark::State& state, int nSize)
{
    const CScreenSize& size = kScreenSize[nSize];
    const size_t nBytes = static_cast<size_t>(size.m_nWidth) * static_cast<size_t>(size.m_nHeight) * sizeof(uint32_t);
    // Written once here, so that the pages exist before the first timing.
    std::vector<uint32_t> anFrom(nBytes / sizeof(uint32_t), 1);
    std::vector<uint32_t> anTo(nBytes / sizeof(uint32_t), 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(anFrom.data());
        std::memset(anFrom.data(), 0, nBytes);
        benchmark::ClobberMemory();
        std::memcpy(anTo.data(), anFrom.data(), nBytes);
        benchmark::DoNotOptimize(anTo.data());
        benchmark::ClobberMemory();
    }
}

} // namespace

void RegisterFrameBenchmarks()
{
    for (int nSize = 0; nSize < kScreenSizes; ++nSize) {
        const std::string sSize = kScreenSize[nSize].m_pszName;
        benchmark::RegisterBenchmark(("rawfloor/" + sSize).c_str(), RawFloor, nSize)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("floor/" + sSize).c_str(), Floor, nSize)->Unit(benchmark::kMicrosecond);
        for (int nSlot = 0; nSlot < CFigureList::kSlots; ++nSlot) {
            const std::string sCase = sSize + "/" + kFigureTable[nSlot].m_pszFileName;
            benchmark::RegisterBenchmark(("pipeline/" + sCase).c_str(), Pipeline, nSize, nSlot)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("draw/" + sCase).c_str(), Draw, nSize, nSlot)->Unit(benchmark::kMicrosecond);
            // Process CPU time: the helper threads' work counts too.
            for (int nThreads = 1; nThreads <= 2; ++nThreads)
                benchmark::RegisterBenchmark(("frame" + std::to_string(nThreads) + "t/" + sCase).c_str(), Frame, nSize,
                                             nSlot, nThreads)
                    ->Unit(benchmark::kMicrosecond)
                    ->MeasureProcessCPUTime();
        }
    }
}
