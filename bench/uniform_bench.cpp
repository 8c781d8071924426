// The uniform family's largest figures: building one (the construction and
// the mesh, as the viewer does when one is first shown), its pipeline, its
// drawing and its frame, as the twelve's are timed.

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
#include "render/depth_cap.h"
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

// A way of thinning a figure (K, D): the classes of edges drawn and the
// depth cap.
struct CThinning
{
    const char* m_pszSuffix; // after the figure's file name in the case's name
    unsigned m_nClassMask;
    bool m_bCap;
    float m_fCap;
};

const CThinning kWhole = {"", kAllEdgeClasses, false, 0.0f};
// The omnitruncated 120-cell thinned as a user would: its first class of
// edges alone (a quarter of them), and the depth cap at the sphere's
// centre (the near half).
const CThinning kThinnings[] = {
    {"~edges-1", 1u, false, 0.0f},
    {"~cap-1", kAllEdgeClasses, true, 1.0f},
};

// A figure of the family held as the viewer holds it, with the pens the
// viewer makes for it (as wide as its edges allow), thinned as asked; the
// twelve's pens are put back, and the cap taken away, when it goes.
class CHeldFigure
{
public:
    explicit CHeldFigure(const char* pszName, const CThinning& thinning = kWhole)
    {
        SharedCatalogue(); // the twelve's pens, to be replaced
        std::string strError;
        m_holder.Hold(Choice(pszName), &strError, thinning.m_nClassMask);
        DestroyPens();
        BuildPens(m_holder.PenWidth());
        theDepthCap.m_bOn = thinning.m_bCap;
        theDepthCap.m_fDistance = thinning.m_bCap ? thinning.m_fCap : CDepthCap::kDefault;
    }
    ~CHeldFigure()
    {
        theDepthCap = CDepthCap();
        DestroyPens();
        BuildPens(thePenWidth);
    }
    CHeldFigure(const CHeldFigure&) = delete;
    CHeldFigure& operator=(const CHeldFigure&) = delete;

    CFigure& Figure() { return *m_holder.m_pFigure; }

private:
    CUniformHolder m_holder;
};

void Pipeline(benchmark::State& state, const char* pszName, int nSize, const CThinning* pThinning)
{
    CHeldFigure held(pszName, *pThinning);
    CFigure& figure = held.Figure();
    const CScreenSize& size = kScreenSize[nSize];
    StartTurning(size.m_nWidth, size.m_nHeight);
    for (auto _ : state) {
        figure.BuildDrawList();
        benchmark::DoNotOptimize(figure.m_pDrawList);
        benchmark::ClobberMemory();
    }
}

// The pen selections and the lines of each turning frame's list, into the
// off-screen bitmap; the list is built outside the timed part.
void Draw(benchmark::State& state, const char* pszName, int nSize, const CThinning* pThinning)
{
    CHeldFigure held(pszName, *pThinning);
    TimeDrawList(state, held.Figure(), kScreenSize[nSize]);
}

// What the viewer's timer does for one frame of the figure, with the
// frame's bands on nThreads threads.
void Frame(benchmark::State& state, const char* pszName, int nSize, int nThreads, const CThinning* pThinning)
{
    CHeldFigure held(pszName, *pThinning);
    CFigure& figure = held.Figure();
    const CScreenSize& size = kScreenSize[nSize];
    theFrameBands().SetThreads(nThreads);
    StartTurning(size.m_nWidth, size.m_nHeight);
    CFrameTarget target(size.m_nWidth, size.m_nHeight);
    for (auto _ : state) {
        DrawFigureFrame(&target.m_windowDC, target.m_bitmap, target.m_rcClient, &figure);
        benchmark::ClobberMemory();
    }
    theFrameBands().SetThreads(CBandPool::DefaultThreads());
}

// The pipeline, the drawing and the frames of a figure, thinned or whole.
void RegisterFigureCases(const char* pszName, const CThinning* pThinning)
{
    const std::string strFile = Choice(pszName).m_strFileName + pThinning->m_pszSuffix;
    for (int nSize = 0; nSize < kScreenSizes; ++nSize) {
        const std::string strCase = std::string(kScreenSize[nSize].m_pszName) + "/" + strFile;
        benchmark::RegisterBenchmark(("uniform-pipeline/" + strCase).c_str(), Pipeline, pszName, nSize, pThinning)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("uniform-draw/" + strCase).c_str(), Draw, pszName, nSize, pThinning)
            ->Unit(benchmark::kMicrosecond);
        // Process CPU time: the helper threads' work counts too.
        for (int nThreads = 1; nThreads <= 2; ++nThreads)
            benchmark::RegisterBenchmark(("uniform-frame" + std::to_string(nThreads) + "t/" + strCase).c_str(), Frame,
                                         pszName, nSize, nThreads, pThinning)
                ->Unit(benchmark::kMicrosecond)
                ->MeasureProcessCPUTime();
    }
}

} // namespace

void RegisterUniformBenchmarks()
{
    for (const char* pszName : kLargest) {
        const std::string strFile = Choice(pszName).m_strFileName;
        benchmark::RegisterBenchmark(("uniform-build/" + strFile).c_str(), Build, pszName)
            ->Unit(benchmark::kMillisecond);
        RegisterFigureCases(pszName, &kWhole);
    }
    for (const CThinning& thinning : kThinnings)
        RegisterFigureCases(kLargest[0], &thinning);
}
