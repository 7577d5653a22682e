#pragma once
// The start of every benchmark program: the command line read, the
// benchmarks it names run; each program then prints its own ratio.

#include <benchmark/benchmark.h>

#include <functional>

namespace zandrel::bench {

// Runs the benchmarks the command line names, once `prepare` (the untimed
// building of what they share) has run. False, after saying so, when the
// command line holds a flag the library does not know.
inline bool runBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    if (prepare) prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

}  // namespace zandrel::bench
