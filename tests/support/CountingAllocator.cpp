/*
 * Replaces the program's global new and delete with malloc and free, adding one to a per-thread
 * counter at each allocation, so that a measurement is the difference between two readings.
 */
#include "tests/support/CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long t_allocations = 0;

// Out of line, so the compiler cannot pair the library's new with free and drop both.
[[gnu::noinline]] void* Allocate(std::size_t size) noexcept {
    ++t_allocations;
    // malloc(0) may return null, which operator new would report as out of memory, so an empty
    // request takes one byte.
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

namespace bv::test {

long AllocationsOnThisThread() { return t_allocations; }

long CountAllocations(const std::function<void()>& fn) {
    // Only allocations move the counter: a block made and freed again inside fn still counts as
    // one.
    const long before = t_allocations;
    fn();
    return t_allocations - before;
}

}  // namespace bv::test
