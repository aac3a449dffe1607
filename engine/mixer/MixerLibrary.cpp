/*
 * Fills the table of mixer functions once per run and gives every caller the same result. The
 * first call to need it stores a shared future in the one State, under its mutex: fed by a thread
 * when loading ahead, already fulfilled when loaded in place. Later calls copy that future and
 * wait on it outside the lock.
 */
#include "engine/mixer/MixerLibrary.h"

#include <chrono>
#include <future>
#include <mutex>
#include <type_traits>

#include "engine/core/Threads.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace bv {

namespace {

struct Loaded {
    MixerLibrary functions;
    bool ok = false;
    std::string fault;
};

Loaded Load() {
    Loaded out;
#if defined(__EMSCRIPTEN__)
#define BV_MIXER_LINKED(name) out.functions.name = &Mix_##name;
    BV_MIXER_FUNCTIONS(BV_MIXER_LINKED)
#undef BV_MIXER_LINKED
    out.ok = true;
#else
    // The soname of every SDL2_mixer 2.x; held for the rest of the run.
    constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. The handle is
    // never closed, since the table points into the library.
    void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        out.fault = std::string("cannot load ") + kSoname + " (" + (why ? why : "no reason given") + ")";
        return out;
    }
    auto bind = [&](auto& field, const char* name) {
        field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(dlsym(library, name));
        // Only the first missing name is kept, but one is enough to leave `ok` false and make Get
        // return null.
        if (!field && out.fault.empty()) out.fault = std::string(kSoname) + " has no " + name;
    };
#define BV_MIXER_BIND(name) bind(out.functions.name, "Mix_" #name);
    BV_MIXER_FUNCTIONS(BV_MIXER_BIND)
#undef BV_MIXER_BIND
    out.ok = out.fault.empty();
#endif
    return out;
}

struct State {
    std::mutex mutex;
    std::shared_future<Loaded> loading;
};

State& TheState() {
    static State state;
    return state;
}

/// The load, begun on a thread (`ahead`) or in place when nobody began it.
std::shared_future<Loaded> Loading(bool ahead) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (!s.loading.valid()) {
        if (ahead && kOwnThreads) {
            s.loading = std::async(std::launch::async, Load).share();
        } else {
            // Loads while holding the mutex, so a second caller waits there instead of loading
            // again.
            std::promise<Loaded> done;
            done.set_value(Load());
            s.loading = done.get_future().share();
        }
    }
    return s.loading;
}

}  // namespace

void MixerLibrary::LoadAhead() {
    if constexpr (kOwnThreads) Loading(true);
}

bool MixerLibrary::Ready() {
    State& s = TheState();
    std::shared_future<Loaded> loading;
    {
        std::lock_guard lock(s.mutex);
        loading = s.loading;
    }
    return loading.valid() && loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const MixerLibrary* MixerLibrary::Get() {
    // The reference outlives this temporary future because the static State keeps a copy that
    // shares the result.
    const Loaded& loaded = Loading(false).get();
    return loaded.ok ? &loaded.functions : nullptr;
}

const std::string& MixerLibrary::Fault() { return Loading(false).get().fault; }

}  // namespace bv
