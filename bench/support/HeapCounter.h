#pragma once

#include <cstddef>

// The C allocator's calls made besides operator new (Chipmunk's own, for one), counted: a
// benchmark linking the counter (target cryptrail_bench_heap_counter) has malloc, calloc,
// realloc and free replaced, and operator new and delete too, which go straight to the C
// library and are counted apart (newCount in NewCounter.h).
std::size_t cAllocCount();
