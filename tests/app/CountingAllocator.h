#pragma once
// A global operator new that counts its calls on the thread that asks (pictures decoded on a
// worker thread are not the frame's allocations). It replaces the allocator of the whole app
// test binary, so it lives here and in no other test binary.
#include <functional>

namespace bv::test {

/// Heap allocations (operator new) made on this thread while `fn` runs.
long CountAllocations(const std::function<void()>& fn);

}  // namespace bv::test
