/*
 * Replaced operator new forms share one malloc wrapper, which adds to a per-thread tally while
 * CountAllocations runs its callable; the matching deletes call free.
 */
#include "tests/app/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;

void* Allocate(std::size_t size) noexcept {
    if (t_counting) ++t_allocations;
    // malloc(0) may return null, which the throwing form would report as bad_alloc, so an empty
    // request asks for one byte.
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace bv::test {

long CountAllocations(const std::function<void()>& fn) {
    // Calls must not be nested: an inner one clears this tally and switches counting off for the
    // outer.
    t_allocations = 0;
    t_counting = true;
    fn();
    t_counting = false;
    return t_allocations;
}

}  // namespace bv::test
