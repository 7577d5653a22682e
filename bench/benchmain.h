#pragma once
// The frame of every benchmark program. A benchmark times its operation and
// the floor it names in turns, within one loop, so that both meet the same
// load of a shared machine, and the program prints the ratio of their
// medians. With --small a program builds a small data folder and runs each
// benchmark once: the test suite runs every program so, and a benchmark that
// breaks fails the suite; no time is judged there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zandrel::bench {

struct RunState {
    bool small = false;
    bool failed = false;
};

inline RunState& runState() {
    static RunState state;
    return state;
}

// The size of a benchmark's data: `full`, or `small` under --small.
template <class T>
T sized(T full, T small) {
    return runState().small ? small : full;
}

// The turns a benchmark takes: `full`, or one under --small.
inline benchmark::IterationCount turns(benchmark::IterationCount full) {
    return sized<benchmark::IterationCount>(full, 1);
}

// Stops the benchmark with `message`; the program then ends with 1.
inline void fail(benchmark::State& state, const std::string& message) {
    runState().failed = true;
    state.SkipWithError(message.c_str());
}

// Unless `ok`, names `what` and has the program end with 1.
inline void failUnless(bool ok, const char* what) {
    if (ok) return;
    runState().failed = true;
    std::fprintf(stderr, "failed: %s\n", what);
}

template <class Work>
double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The times of an operation and of its floor, one of each a turn.
struct Pairing {
    std::vector<double> operation;
    std::vector<double> floor;

    // Times `work` as the operation's turn and returns its seconds.
    template <class Work>
    double timeOperation(Work&& work) {
        operation.push_back(secondsOf(work));
        return operation.back();
    }
    template <class Work>
    double timeFloor(Work&& work) {
        floor.push_back(secondsOf(work));
        return floor.back();
    }
    // Prints "what / floorName: ratio (medians)"; false when either side has
    // no time.
    bool report(const char* what, const char* floorName) const {
        const double a = median(operation);
        const double b = median(floor);
        if (a <= 0 || b <= 0) {
            std::fprintf(stderr, "no times for %s\n", what);
            return false;
        }
        const bool micro = b < 1e-3;
        const double unit = micro ? 1e6 : 1e3;
        std::printf("%s / %s: %.2f (medians of %zu turns: %.1f %s / %.1f %s)\n", what, floorName, a / b,
                    operation.size(), a * unit, micro ? "us" : "ms", b * unit, micro ? "us" : "ms");
        return true;
    }
};

// Registers `run`, which times its operation and its floor itself, for `full` turns (one under --small).
inline benchmark::internal::Benchmark* registerTimed(const char* name, void (*run)(benchmark::State&),
                                                     benchmark::IterationCount full, benchmark::TimeUnit unit) {
    return benchmark::RegisterBenchmark(name, run)->UseManualTime()->Iterations(turns(full))->Unit(unit);
}

// Runs a benchmark program: reads --small, then the library's own flags;
// `setUp` builds what the benchmarks share (untimed) and registers them; they
// run; `report` prints the ratios. Returns the program's exit code: 1 when a
// flag is unknown, a benchmark failed or a ratio could not be printed.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                         const std::function<bool()>& report) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--small") == 0)
            runState().small = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const bool reported = report();
    return reported && !runState().failed ? 0 : 1;
}

}  // namespace zandrel::bench
