#pragma once

namespace bv {

/// Whether this build may start threads of its own. The browser edition has the page's one
/// thread only: threads there need shared memory, which a page gets only when it is served
/// cross-origin isolated, and a plain static host cannot promise the headers for that. Work
/// meant for a helper thread is then done by whoever needs its result, when it is needed.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kOwnThreads = false;
#else
inline constexpr bool kOwnThreads = true;
#endif

}  // namespace bv
