#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

// Every operator new of the program, counted: a benchmark linking the counter (target
// cryptrail_bench_new_counter, or cryptrail_bench_heap_counter for the C allocator's calls as
// well) has the global operator new and delete replaced.
std::size_t newCount();

// The benchmark's loop over step(), with the counter "allocs_per_step": the operator new calls
// of an average step.
template <typename Step>
void runCountingNew(benchmark::State& state, Step&& step) {
    std::size_t allocations = 0;
    for (auto _ : state) {
        std::size_t before = newCount();
        step();
        allocations += newCount() - before;
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
