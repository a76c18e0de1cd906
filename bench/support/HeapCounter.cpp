/*
 * Puts counting wrappers around the program's heap calls, then hands each request unchanged to
 * glibc's own __libc_ entry points. operator new calls __libc_malloc and not malloc, so one
 * allocation never shows in both tallies. The tallies only grow, so a caller takes the difference
 * of two readings.
 */
#include "bench/support/HeapCounter.h"

#include <new>

#include "bench/support/NewCounter.h"

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* p, std::size_t size);
extern "C" void __libc_free(void* p);

namespace {
std::size_t g_uNewCount = 0;
std::size_t g_uMallocCount = 0;
}  // namespace

std::size_t newCount() {
    return g_uNewCount;
}

std::size_t cAllocCount() {
    return g_uMallocCount;
}

extern "C" void* malloc(std::size_t size) {
    ++g_uMallocCount;
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    ++g_uMallocCount;
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
    // Counts every call, whether or not the block moves.
    ++g_uMallocCount;
    return __libc_realloc(p, size);
}
extern "C" void free(void* p) {
    __libc_free(p);
}

void* operator new(std::size_t size) {
    ++g_uNewCount;
    // malloc(0) may return null, which would read as failure here, so an empty request asks for
    // one byte.
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // The single-object form does the counting; adding here would count arrays twice.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_uNewCount;
    return __libc_malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
