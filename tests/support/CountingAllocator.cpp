#include "tests/support/CountingAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// operator new (replaced below, to tell C++ code's allocations apart) ends in malloc, so
// counting the C allocator counts both. Under AddressSanitizer
// the sanitizer owns malloc and tells its hooks of every allocation; elsewhere this binary
// puts its own malloc family in front of the C library's, which the shared libraries (SDL's
// SDL_malloc among them) call too, since the program's own symbols come first.
#if defined(__SANITIZE_ADDRESS__)
#define BV_COUNT_WITH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BV_COUNT_WITH_SANITIZER 1
#endif
#endif

namespace {
// Plain thread-local data in the executable: reading it allocates nothing, even in a malloc.
thread_local long t_allocations = 0;
thread_local long t_operatorNew = 0;

// Out of line, so the compiler cannot pair the library's new with free and drop both. The
// malloc below it is counted as every other.
[[gnu::noinline]] void* Allocate(std::size_t size) noexcept {
    ++t_operatorNew;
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

#ifdef BV_COUNT_WITH_SANITIZER

// The sanitizer's own entry point, declared here as its header has it: GCC's sanitizer
// library exports it but GCC ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) { ++t_allocations; }
void OnFree(const volatile void*) {}
// Before main, so that the tests' fixtures are counted like the rest.
const int kHooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

#include <cerrno>
#include <cstring>

extern "C" {
// The C library's own allocator, under the names it keeps for those that replace malloc.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t size) noexcept {
    ++t_allocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_calloc(n, size);
}
// A realloc may move the block: an allocation whenever it is asked for memory.
void* realloc(void* p, std::size_t size) noexcept {
    if (size) ++t_allocations;
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    ++t_allocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    ++t_allocations;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}

#endif

namespace bv::test {

long AllocationsOnThisThread() { return t_allocations; }

long CountAllocations(const std::function<void()>& fn) {
    // Only allocations move the counter: a block made and freed again inside fn still counts as
    // one.
    const long before = t_allocations;
    fn();
    return t_allocations - before;
}

Allocations CountAllocationsBySource(const std::function<void()>& fn) {
    const long all = t_allocations, operatorNew = t_operatorNew;
    fn();
    return {t_allocations - all, t_operatorNew - operatorNew};
}

}  // namespace bv::test
