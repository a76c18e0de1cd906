#pragma once

#include <cstddef>

// Every operator new of the program, counted: a benchmark linking the counter (target
// cryptrail_bench_new_counter) has the global operator new and delete replaced.
std::size_t newCount();
