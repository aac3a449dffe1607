#pragma once
// A global operator new that counts its calls on the thread that asks (pictures decoded on a
// worker thread are not the frame's allocations). It replaces the allocator of the whole
// program that links it, so only the app tests and the combat benchmark do.
#include <functional>

namespace bv::test {

/// Heap allocations (operator new) made on this thread since it started.
long AllocationsOnThisThread();

/// Heap allocations made on this thread while `fn` runs.
long CountAllocations(const std::function<void()>& fn);

}  // namespace bv::test
