#pragma once

// Each benchmark file registers its cases; the order of the calls is the
// order in which they run and are reported.
void RegisterStartupBenchmarks();
void RegisterFrameBenchmarks();
void RegisterUniformBenchmarks();
void RegisterStereoBenchmarks();
