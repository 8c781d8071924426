/*
 * Registers the start-up, frame, uniform and stereo cases in run order, runs those the command
 * line selects, then frees the shared catalogue.
 */
#include <benchmark/benchmark.h>

#include "bench_benchmarks.h"
#include "bench_scene.h"

int main(int argc, char** argv)
{
    RegisterStartupBenchmarks();
    RegisterFrameBenchmarks();
    RegisterUniformBenchmarks();
    RegisterStereoBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DropSharedCatalogue();
    return 0;
}
