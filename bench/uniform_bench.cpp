// The uniform family's largest figures: building one (the construction and
// the mesh, as the viewer does when one is first shown), and its frame.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_benchmarks.h"
#include "bench_scene.h"
#include "figures/mesh.h"
#include "figures/uniform/uniform_family.h"
#include "figures/uniform/uniform_figure.h"
#include "figures/uniform/uniform_holder.h"
#include "figures/uniform/uniform_shape.h"
#include "render/band_pool.h"
#include "render/frame.h"
#include "render/pens.h"

namespace {

// The five figures of the family with the most edges.
const char* const kLargest[] = {"omnitruncated 120-cell", "runcitruncated 120-cell", "runcitruncated 600-cell",
                                "cantitruncated 120-cell", "cantitruncated 600-cell"};

CUniformChoice Choice(const char* pszName)
{
    CUniformChoice choice;
    std::string strError;
    FindUniformFigure(pszName, &choice, &strError);
    return choice;
}

void Build(benchmark::State& state, const char* pszName)
{
    const CUniformChoice choice = Choice(pszName);
    for (auto _ : state) {
        CUniformShape shape;
        std::string strError;
        BuildUniformShape(choice, &shape, &strError);
        CUniformFigure figure(shape);
        benchmark::DoNotOptimize(figure.m_pVertices);
    }
}

void Pipeline(benchmark::State& state, const char* pszName, int nSize)
{
    SharedCatalogue(); // the pens
    CUniformShape shape;
    std::string strError;
    BuildUniformShape(Choice(pszName), &shape, &strError);
    CUniformFigure figure(shape);
    const CScreenSize& size = kScreenSize[nSize];
    StartTurning(size.m_nWidth, size.m_nHeight);
    for (auto _ : state) {
        figure.BuildDrawList();
        benchmark::DoNotOptimize(figure.m_pDrawList);
        benchmark::ClobberMemory();
    }
}

// With the pens the viewer makes for the figure, as wide as its edges
// allow; the twelve's are put back afterwards.
void Frame(benchmark::State& state, const char* pszName, int nSize, int nThreads)
{
    SharedCatalogue();
    CUniformHolder holder;
    std::string strError;
    holder.Hold(Choice(pszName), &strError);
    CFigure& figure = *holder.m_pFigure;
    DestroyPens();
    BuildPens(holder.PenWidth());
    const CScreenSize& size = kScreenSize[nSize];
    theFrameBands().SetThreads(nThreads);
    StartTurning(size.m_nWidth, size.m_nHeight);
    CFrameTarget target(size.m_nWidth, size.m_nHeight);
    for (auto _ : state) {
        DrawFigureFrame(&target.m_windowDC, target.m_bitmap, target.m_rcClient, &figure);
        benchmark::ClobberMemory();
    }
    theFrameBands().SetThreads(CBandPool::DefaultThreads());
    DestroyPens();
    BuildPens(thePenWidth);
}

} // namespace

void RegisterUniformBenchmarks()
{
    for (const char* pszName : kLargest) {
        const std::string strFile = Choice(pszName).m_strFileName;
        benchmark::RegisterBenchmark(("uniform-build/" + strFile).c_str(), Build, pszName)
            ->Unit(benchmark::kMillisecond);
        for (int nSize = 0; nSize < kScreenSizes; ++nSize) {
            const std::string strCase = std::string(kScreenSize[nSize].m_pszName) + "/" + strFile;
            benchmark::RegisterBenchmark(("uniform-pipeline/" + strCase).c_str(), Pipeline, pszName, nSize)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("uniform-frame2t/" + strCase).c_str(), Frame, pszName, nSize, 2)
                ->Unit(benchmark::kMicrosecond)
                ->MeasureProcessCPUTime();
        }
    }
}
