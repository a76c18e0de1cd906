#pragma once

// Callgrind's client requests, which cost a few instructions outside valgrind; without
// valgrind's headers they do nothing and the benchmark counts nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(szText)
#endif
