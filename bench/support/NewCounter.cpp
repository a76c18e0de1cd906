/*
 * Replaces the global operator new and delete with malloc and free plus a running tally, which
 * runCountingNew reads before and after each step.
 */
#include "bench/support/NewCounter.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t allocationCount = 0;
}

std::size_t newCount() {
    return allocationCount;
}

void* operator new(std::size_t size) {
    ++allocationCount;
    // A zero size becomes 1, since malloc(0) may return null and would then throw.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Counted once, inside the call.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
