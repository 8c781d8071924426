// A stereo frame of each of the twelve: the viewer's frame with the pair
// side by side (cross-eyed; parallel differs only in which half each eye
// takes) and as a red-cyan picture, on one thread and on two, at every
// screen size. A frame must stay well inside the 5 ms tick.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_benchmarks.h"
#include "bench_scene.h"
#include "figures/figure_table.h"
#include "render/band_pool.h"
#include "render/stereo_frame.h"

namespace {

void StereoFrame(benchmark::State& state, int nSize, int nSlot, EStereoMode eMode, int nThreads)
{
    const CScreenSize& size = kScreenSize[nSize];
    theFrameBands().SetThreads(nThreads);
    CFigureList& figures = SharedCatalogue();
    StartTurning(size.m_nWidth, size.m_nHeight);
    CFrameTarget target(size.m_nWidth, size.m_nHeight);
    CStereoFrame stereo;
    for (auto _ : state) {
        stereo.Draw(&target.m_windowDC, target.m_bitmap, target.m_rcClient, figures.m_apFigures[nSlot], eMode,
                    kDefaultSeparation);
        benchmark::ClobberMemory();
    }
    theFrameBands().SetThreads(CBandPool::DefaultThreads());
}

} // namespace

void RegisterStereoBenchmarks()
{
    for (int nSize = 0; nSize < kScreenSizes; ++nSize)
        for (EStereoMode eMode : {EStereoMode::Cross, EStereoMode::Anaglyph})
            for (int nThreads = 1; nThreads <= 2; ++nThreads)
                for (int nSlot = 0; nSlot < kFigureSlots; ++nSlot) {
                    const std::string sCase = std::string("stereo-") + StereoModeName(eMode) +
                                              std::to_string(nThreads) + "t/" + kScreenSize[nSize].m_pszName + "/" +
                                              kFigureTable[nSlot].m_pszFileName;
                    benchmark::RegisterBenchmark(sCase.c_str(), StereoFrame, nSize, nSlot, eMode, nThreads)
                        ->Unit(benchmark::kMicrosecond)
                        ->MeasureProcessCPUTime()
                        ->UseRealTime();
                }
}
