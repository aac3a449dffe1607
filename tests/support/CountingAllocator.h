#pragma once
// Counts every heap allocation made on the thread that asks, whoever makes it: our code's
// operator new, and SDL's and the system libraries' malloc alike (pictures decoded on a worker
// thread are not the frame's allocations). It takes over the allocator of the whole program
// that links it, so only the app tests and the combat benchmark do.
#include <functional>

namespace bv::test {

/// Heap allocations (malloc, calloc, realloc, the aligned ones, and operator new through them)
/// made on this thread since it started.
long AllocationsOnThisThread();

/// Heap allocations made on this thread while `fn` runs.
long CountAllocations(const std::function<void()>& fn);

/// What `fn` allocated on this thread: everything, and the part made through operator new
/// (C++ code's, ours among it, rather than the C libraries').
struct Allocations {
    long all = 0;
    long operatorNew = 0;
};
Allocations CountAllocationsBySource(const std::function<void()>& fn);

}  // namespace bv::test
