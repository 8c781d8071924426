// The viewer's start-up work: the twelve figures and the pen table built,
// then freed again, as the window's creation and destruction do.

#include <benchmark/benchmark.h>

#include "bench_benchmarks.h"
#include "bench_scene.h"

namespace {

void Startup(benchmark::State& state)
{
    DropSharedCatalogue();
    for (auto _ : state) {
        CFigureList figures;
        benchmark::DoNotOptimize(figures.m_apFigures);
    }
}

} // namespace

void RegisterStartupBenchmarks()
{
    benchmark::RegisterBenchmark("startup/catalogue-and-pens", Startup)->Unit(benchmark::kMillisecond);
}
